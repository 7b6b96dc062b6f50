// The referee against a device's own simulation of the same shots (the game's physics on
// a board scene of its own, as the game and carrom-shot play them), and a referee room's
// verdict on turn reports: an honest one counts, forged ones are refused and change
// nothing; and the coins a match books.
#include "server/game/referee.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "physics/board_scene.h"
#include "physics/fixed_digest.h"
#include "physics/shot_aim.h"
#include "server/game/room.h"

namespace server::game {
namespace {

using nlohmann::json;
using physics::DiscType;

// A failed load is recorded with the loader's error text, but EXPECT_NE does not stop the test, so
// null can still reach the caller.
std::shared_ptr<const physics::BoardDefinition> StandardBoard() {
  std::string error;
  auto board = Referee::LoadBoard("", error);
  EXPECT_NE(board, nullptr) << error;
  return board;
}

// Writes the raw fixed-point numbers rather than board units. PlayOnDevice reads the same three
// keys back through FixVector3::FromRaw, so both directions must keep to the raw form.
json Raw(const physics::FixVector3& v) {
  const engine::Vec3 raw = v.ToVector3Raw();
  return {{"x", raw.x}, {"y", raw.y}, {"z", raw.z}};
}

// A shot as a device sends it: aimed on `board` from the striker's spot `at` millimetres
// along seat 0's baseline, and what the device's own simulation of it ends with.
struct DeviceShot {
  // The three arguments of Referee::PlayStrike, all in raw form. The discs are those the shot
  // starts from, not those it ends with.
  json discs, force, collisionPoint;
  std::uint64_t digest = 0;  // of the device's final board, as Referee::Digest counts
  bool strikerPotted = false, queenPotted = false, otherPotted = false;
};

// Plays one strike on a scene built for this call alone: the discs are laid out from `start`, the
// shot is aimed and written down as JSON, then it runs to rest and the final board is digested.
// The referee is not involved, so equal digests mean that two separate simulations agreed.
DeviceShot PlayOnDevice(const physics::BoardDefinition& board, const json& start, float angle,
                        float power, float at) {
  engine::Engine engine;
  physics::BoardScene scene =
      physics::BuildBoardScene(board, {}, physics::ThreadMode::Synchronous);
  engine.Frame(0.0);
  physics::CollisionScript& world = *scene.world;
  // The loop stops at the shorter of the two lists. A body with no entry in `start` keeps the
  // place that the board definition gave it.
  for (std::size_t i = 0; i < start.size() && i < world.Discs.size(); ++i) {
    const json& p = start[i]["position"];
    world.Discs[i]->SetPosition(physics::FixVector3::FromRaw(
        engine::Vec3(p["x"].get<float>(), p["y"].get<float>(), p["z"].get<float>())));
    world.Discs[i]->SetIsPotted(start[i]["isPotted"].get<bool>());
  }
  engine::Vec3 spot;
  EXPECT_EQ(physics::StrikerOnBaseline(board, at, spot), "");
  // Aiming reads the world as it stands, so it has to follow the placing of the discs above.
  physics::ShotDescription shot = physics::AimShot(world, spot, angle, power);
  // Set after AimShot, which returns a whole new description and would overwrite an earlier value.
  shot.friction = physics::Fixed::FromRaw(4230542848);
  DeviceShot out;
  out.discs = json::array();
  // The request is written before ApplyShot, since it has to describe the board before the strike.
  // Taken after the run, it would list resting places that the referee's own board does not have
  // yet.
  for (const physics::ShotBodyState& body : shot.bodies)
    out.discs.push_back({{"position", Raw(body.position)}, {"isPotted", body.potted}});
  out.force = Raw(shot.force);
  out.collisionPoint = Raw(shot.collisionPoint);
  EXPECT_EQ(physics::ApplyShot(world, shot, physics::OverlapCheck::StrikerOnly), "");
  // A run that uses up its limit without coming to rest fails here, because the digest below
  // describes a settled board.
  EXPECT_TRUE(physics::RunShotToRest(world, 100000).atRest);
  physics::RawDigest digest;
  // Order and content of what is added must match Referee::Digest. A body on the board adds four
  // values (0, then x, y and z), a pocketed one adds the single value 1, so where a pocketed disc
  // lies makes no difference.
  for (const physics::DiscPhysicsObjectScript* body : world.Discs) {
    digest.Add(static_cast<std::uint64_t>(body->IsPotted() ? 1 : 0));
    if (!body->IsPotted()) {
      digest.Add(body->Position().x);
      digest.Add(body->Position().y);
      digest.Add(body->Position().z);
    }
    // This comes after the digest lines on purpose: a jammer is part of the digest but must not
    // set the potted flags, whatever its type.
    if (!body->IsPotted() || body->IsJammer) continue;
    if (body->Type == DiscType::Striker) out.strikerPotted = true;
    if (body->Type == DiscType::Queen) out.queenPotted = true;
    if (body->Type == DiscType::Black || body->Type == DiscType::White) out.otherPotted = true;
  }
  out.digest = digest.Value();
  return out;
}

TEST(Referee, EveryStrikeEndsOnTheRefereesBoardAsOnTheDeviceThatPlayedIt) {
  const auto board = StandardBoard();
  ASSERT_NE(board, nullptr);
  // The referee lives through the whole loop, so its board after shot 0 is the start of shot 1,
  // and so on. A small difference in one shot would carry into those after it.
  Referee referee(board);
  // One game's opening shots, each from where the previous one left the board: the break,
  // a cut into the corner that pockets the striker (a foul), and shots into the pack.
  struct Shot {
    float angle, power, at;
  };
  const std::vector<Shot> shots = {{0.0f, 1.0f, 0.0f},    {105.0f, 0.8f, 0.0f},
                                   {10.0f, 0.7f, 40.0f},  {-12.0f, 0.9f, -40.0f},
                                   {3.0f, 0.5f, 20.0f},   {25.0f, 1.0f, 60.0f},
                                   {-30.0f, 1.0f, -60.0f}};
  bool foul = false;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // DiscList is read anew for each shot, which puts the fresh device scene on the board that the
    // referee holds at that moment.
    const DeviceShot device =
        PlayOnDevice(*board, referee.DiscList(), shots[i].angle, shots[i].power, shots[i].at);
    // A refusal ends the test, because the referee's board would stay behind and the later shots
    // would start from the wrong place.
    ASSERT_EQ(referee.PlayStrike(device.discs, device.force, device.collisionPoint), "")
        << "shot " << i;
    EXPECT_EQ(referee.Digest(), device.digest) << "shot " << i;
    foul = foul || device.strikerPotted;
  }
  // Guards the table above: if changed physics kept the striker out of the pockets, the digests
  // could still agree while the foul went untested.
  EXPECT_TRUE(foul) << "one of the shots pockets the striker";
}

TEST(Referee, APocketedQueenEndsAlikeOnTheRefereeAndTheDevice) {
  // The queen lies on the striker's way to a corner, so the striker drives it in.
  auto moved = std::make_shared<physics::BoardDefinition>(*StandardBoard());
  // Turns millimetres into board units. With 10 units to a metre, for example, one millimetre is
  // 0.01 units and -309.7 mm becomes -3.097.
  const float mm = moved->unitsPerMetre * 0.001f;
  for (physics::BodyDefinition& body : moved->bodies)
    if (body.type == DiscType::Queen) body.position = engine::Vec3(-309.7f * mm, 0.0f, 208.65f * mm);
  Referee referee(moved);
  const DeviceShot device = PlayOnDevice(*moved, referee.DiscList(), 105.3f, 0.8f, 0.0f);
  ASSERT_EQ(referee.PlayStrike(device.discs, device.force, device.collisionPoint), "");
  // Both sides must have the queen pocketed before the digests are compared. Equal digests alone
  // would also come from two boards where the striker missed her.
  EXPECT_TRUE(device.queenPotted);
  EXPECT_EQ(referee.Potted(DiscType::Queen), 1);
  EXPECT_EQ(referee.Digest(), device.digest);
}

TEST(Referee, AStrikeFromAnotherBoardIsRefusedAndChangesNothing) {
  const auto board = StandardBoard();
  Referee referee(board);
  const std::uint64_t before = referee.Digest();
  DeviceShot shot = PlayOnDevice(*board, referee.DiscList(), 0.0f, 1.0f, 0.0f);
  // The shot is a genuine one, and only the x of body 3 is shifted after it was recorded. The
  // refusal can therefore have no other cause, and it must name that index.
  shot.discs[3]["position"]["x"] = shot.discs[3]["position"]["x"].get<double>() + 65536.0;
  EXPECT_NE(referee.PlayStrike(shot.discs, shot.force, shot.collisionPoint)
                .find("another board than the room's: body 3"),
            std::string::npos);
  // The digest shows that no disc moved, the shot count that the refused strike was not counted
  // either.
  EXPECT_EQ(referee.Digest(), before);
  EXPECT_EQ(referee.Shots(), 0);
}

// A two-player standard room with a referee, its first strike played.
class RefereeRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The board handed to the room is what gives it a referee; the room in RoomCoins gets none and
    // has to take the reported counters as they are.
    board = StandardBoard();
    std::vector<Seat> seats;
    for (int i = 1; i <= 2; ++i) {
      Seat seat;
      seat.connection = static_cast<socketio::ConnectionId>(i);
      seat.id = "p";
      seat.id += std::to_string(i);
      seat.account = 100 + i;
      seats.push_back(seat);
    }
    room = std::make_unique<Room>("room1", "RoomKey123", MatchKey{}, std::move(seats), board);
    ASSERT_NE(room->RoomReferee(), nullptr);
    // Connections are read back from the room, because the room draws the turn order and
    // connection 1 need not sit in seat 0. The strike below is accepted only if seat 0 holds the
    // first turn.
    shooter = room->Seats()[0].connection;
    other = room->Seats()[1].connection;
    const DeviceShot shot = PlayOnDevice(*board, room->RoomReferee()->DiscList(), 0.0f, 1.0f, 0.0f);
    // The striker's position is the last entry of the disc list, so the request gives one and the
    // same place in both fields.
    const Handled struck = room->Request(shooter, "Strike",
                                         {{"strikerPosition", shot.discs.back()["position"]},
                                          {"collisionPoint", shot.collisionPoint},
                                          {"force", shot.force},
                                          {"isBD", false},
                                          {"data", shot.discs}});
    ASSERT_FALSE(struck.Refused()) << struck.refusal;
  }
  // A report that ends turn 1 and passes the turn to seat 1. `whiteScore` goes to the seat with
  // discColor 1 and the other seat gets 0, so a test can raise the white counter alone.
  json Report(const json& discs, int whiteScore = 0) const {
    json players = json::array();
    for (const Seat& seat : room->Seats())
      players.push_back({{"id", seat.id},
                         {"score", seat.discColor == 1 ? whiteScore : 0},
                         {"extraScore", 0},
                         {"isQueenPotted", false}});
    return {{"id", "room1"}, {"turnIndex", 1}, {"turnCount", 1}, {"data", discs}, {"players", players}};
  }

  std::shared_ptr<const physics::BoardDefinition> board;
  std::unique_ptr<Room> room;
  socketio::ConnectionId shooter = 0, other = 0;
};

TEST_F(RefereeRoomTest, AForgedTurnReportIsRefusedFromAnyDeviceAndTheHonestOneCounts) {
  // SetUp has already played the break, so this is the referee's board after the shot, which a
  // truthful device would report.
  const json honest = room->RoomReferee()->DiscList();
  // Changes one value in a copy of the honest list. The flag sits beside the position and the axes
  // inside it, hence the two branches.
  auto forged = [&](std::size_t body, const char* field, const json& value) {
    json discs = honest;
    if (std::string(field) == "isPotted") {
      discs[body]["isPotted"] = value;
    } else {
      discs[body]["position"][field] = value;
    }
    return discs;
  };
  // Two discs that the break left on the board.
  std::vector<std::size_t> onBoard;
  // Which discs the break pockets is left to the physics, so two that are still on the board are
  // looked up among bodies 1 to 18.
  for (std::size_t i = 1; i < 19 && onBoard.size() < 2; ++i)
    if (!honest[i]["isPotted"].get<bool>()) onBoard.push_back(i);
  ASSERT_EQ(onBoard.size(), 2u);
  const std::size_t moved = onBoard[0];
  const double x = honest[moved]["position"]["x"].get<double>();
  // Taken from the referee, so that one more than this is a false claim however many whites the
  // break pocketed.
  const int whitePotted = room->RoomReferee()->Potted(DiscType::White);
  json longer = honest;
  longer.push_back(honest[0]);
  struct Case {
    const char* what;
    json report;
    const char* refusal;
    bool anyDevice;  // refused whoever sends it (the board), or the shooter's (counters)
  };
  const std::vector<Case> cases = {
      {"a disc moved by a hair", Report(forged(moved, "x", x + 4096.0)), "is at", true},
      {"a disc on the board claimed pocketed", Report(forged(onBoard[1], "isPotted", true)),
       "is pocketed in the report", true},
      {"more bodies than the board", Report(longer), "lists", true},
      {"counters beyond the pocketed discs", Report(honest, whitePotted + 1), "claim", false},
  };
  for (const Case& c : cases) {
    const json before = room->Json();
    for (socketio::ConnectionId from : {shooter, other}) {
      // The false counters are tried from the shooter alone, while a false board has to be refused
      // from both devices.
      if (from == other && !c.anyDevice) continue;
      const Handled handled = room->Request(from, "UpdateTurnIndex", c.report);
      ASSERT_TRUE(handled.Refused()) << c.what;
      EXPECT_NE(handled.refusal.find(c.refusal), std::string::npos) << c.what << ": " << handled.refusal;
      EXPECT_TRUE(handled.out.empty()) << c.what;
      EXPECT_EQ(room->Json(), before) << c.what;
    }
  }
  const Handled disagreeing =
      room->Request(other, "UpdateTurnIndex", Report(forged(moved, "x", x + 4096.0)));
  // rfind with position 0 matches at the start only. For body 1 the refusal has to begin with
  // kReportDisagrees followed by " of room room1: body 1".
  std::string logged(kReportDisagrees);
  logged += " of room room1: body ";
  logged += std::to_string(moved);
  EXPECT_EQ(disagreeing.refusal.rfind(logged, 0), 0u)
      << "the log line that tells a cheating or broken device: " << disagreeing.refusal;

  // The refused reports carried turnCount 1 as well. That this one still counts shows that a
  // refusal does not use up the turn.
  const Handled counted = room->Request(shooter, "UpdateTurnIndex", Report(honest, whitePotted));
  ASSERT_FALSE(counted.Refused()) << counted.refusal;
  EXPECT_EQ(room->TurnIndex(), 1);
  EXPECT_EQ(room->Json()["data"], honest) << "the room hands out the referee's board";
  const Handled synced = room->Sync(other);
  ASSERT_EQ(synced.out.size(), 1u);
  EXPECT_EQ(synced.out[0].data["data"], honest) << "and so does a sync";
}

TEST(RoomCoins, AClearedColourBooksTheWinForItsSideAndNothingMoreAfterwards) {
  // Four players, their turn order drawn by the room; no board, so the counters are
  // taken as reported.
  std::vector<Seat> seats;
  for (int i = 1; i <= 4; ++i) {
    Seat seat;
    seat.connection = static_cast<socketio::ConnectionId>(i);
    seat.id = "p";
    seat.id += std::to_string(i);
    seat.account = 200 + i;
    seats.push_back(seat);
  }
  MatchKey match;
  match.players = 4;
  match.table = 2;
  Room room("room4", "RoomKey123", match, std::move(seats));
  // Taking the entries also empties the list. Without this call the four fees would be mixed with
  // the results taken below.
  EXPECT_EQ(room.TakeCoinEntries().size(), 4u) << "four fees";
  // Seat 0 (white) and its partner, seat 2, pocket the ninth white between them.
  json players = json::array();
  // Seats 0 and 2 report scores of 5 and 3, each with an extraScore of 1, and seat 0 has the
  // queen. Seats 1 and 3 report zeros.
  for (std::size_t i = 0; i < 4; ++i)
    players.push_back({{"id", room.Seats()[i].id},
                       {"score", i == 0 ? 5 : i == 2 ? 3 : 0},
                       {"extraScore", i % 2 == 0 ? 1 : 0},
                       {"isQueenPotted", i == 0}});
  const Handled counted = room.Request(room.Seats()[0].connection, "UpdateTurnIndex",
                                       {{"id", "room4"},
                                        {"turnIndex", 1},
                                        {"turnCount", 1},
                                        {"data", json::array()},
                                        {"players", players}});
  ASSERT_FALSE(counted.Refused()) << counted.refusal;
  const std::vector<CoinEntry> end = room.TakeCoinEntries();
  ASSERT_EQ(end.size(), 4u);
  // Entries come in seat order, and even seats form one side, odd seats the other. Both winners
  // get the full win, it is not split between them.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(end[i].account, room.Seats()[i].account);
    if (i % 2 == 0) {
      EXPECT_EQ(end[i].delta, WinEntry(end[i].account, 2).delta) << i;
      EXPECT_EQ(end[i].delta.gold, 5000) << "twice the fee of table 2";
    } else {
      EXPECT_EQ(end[i].delta, LossEntry(end[i].account).delta) << i;
    }
  }
  // Leaving after the result is no loss.
  ASSERT_FALSE(room.Leave(room.Seats()[1].connection).Refused());
  EXPECT_TRUE(room.TakeCoinEntries().empty());
}

TEST_F(RefereeRoomTest, ATurnThatTimesOutWithoutAReportHandsOutTheRefereesBoard) {
  // Until a report counts or the turn times out, the room's data stays the board the strike began
  // from, while the referee is already at the board after it.
  const json shotStart = room->Json()["data"];
  EXPECT_NE(shotStart, room->RoomReferee()->DiscList()) << "the break moved the discs";
  ASSERT_FALSE(room->TurnTimedOut(room->TurnEpoch()).empty());
  EXPECT_EQ(room->Json()["data"], room->RoomReferee()->DiscList());
}

TEST_F(RefereeRoomTest, TheTableFeeIsPaidAtTheStartAndALeaverLosesToThePlayerWhoStays) {
  // The fees were booked when the room was made and have waited through the strike, as nothing has
  // taken them yet.
  const std::vector<CoinEntry> start = room->TakeCoinEntries();
  ASSERT_EQ(start.size(), 2u);
  for (const CoinEntry& entry : start) {
    EXPECT_EQ(entry.delta.gold, -online::TableFee(0));
    // The match counts as played from the start, so walking out later cannot keep it off the
    // record.
    EXPECT_EQ(entry.delta.totalMatchesPlayed, 1);
  }
  const store::AccountId leaver = room->Seats()[1].account;
  const store::AccountId stays = room->Seats()[0].account;
  ASSERT_FALSE(room->Leave(other).Refused());
  const std::vector<CoinEntry> end = room->TakeCoinEntries();
  ASSERT_EQ(end.size(), 2u);
  // The leaver's entry comes first, the winner's second. With a fee of F the winner ends at -F +
  // 2F, one fee up, and the leaver at -F.
  EXPECT_EQ(end[0].account, leaver);
  EXPECT_EQ(end[0].delta, LossEntry(leaver).delta);
  EXPECT_EQ(end[1].account, stays);
  EXPECT_EQ(end[1].delta.gold, 2 * online::TableFee(0));
  EXPECT_EQ(end[1].delta.won, 1);
  ASSERT_FALSE(room->Leave(shooter).Refused());
  EXPECT_TRUE(room->TakeCoinEntries().empty()) << "a match is booked once";
}

}  // namespace
}  // namespace server::game
