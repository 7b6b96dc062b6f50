// A room's rules driven directly, without sockets: who may strike, aim and report a turn,
// the bot-strike rule, the turn clock and departures. Each refusal leaves the room as it
// was and sends nothing.
#include "server/game/room.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "online/crypto/crypto_utility.h"
#include "server/game/value_checks.h"

namespace server::game {
namespace {

using nlohmann::json;
using online::CoreUtils::Utilities::CryptoUtility;

// Positions, directions and forces travel as raw numbers. Multiplying by this lets the tests state
// them in board units, so -2.5 * kUnit is 2.5 units along negative x.
constexpr double kUnit = kRawUnit;

// A seat whose key and token follow from its id: "p2" gets "key-p2" and "token-p2". Tests that
// open a message meant for one device rely on that key. The account is left at its default, so
// tests about coins set it themselves.
Seat Human(socketio::ConnectionId connection, const std::string& id) {
  Seat seat;
  seat.connection = connection;
  seat.id = id;
  seat.handshakeKey = "key-";
  seat.handshakeKey += id;
  seat.token = "token-";
  seat.token += id;
  return seat;
}

json Vector(double x, double y, double z) {
  return {{"x", x}, {"y", y}, {"z", z}};
}

// Discs stand 0.1 units apart along x, disc 3 at 0.3, so that no two positions are equal and a
// swapped or shifted list shows up in a comparison. A larger count builds the list that the room
// must refuse.
json Discs(std::size_t count = 20) {
  json discs = json::array();
  for (std::size_t i = 0; i < count; ++i)
    discs.push_back(
        {{"position", Vector(0.1 * kUnit * static_cast<double>(i), 0, 0)}, {"isPotted", false}});
  return discs;
}

// A strike the room accepts from the turn holder. Tests of refusals start from it and spoil one
// field, so the limits in the room must leave these values valid, including the force of 5 units.
json StrikeData(bool isBD = false) {
  return {{"strikerPosition", Vector(-2.5 * kUnit, 0, 0.5 * kUnit)},
          {"collisionPoint", Vector(-2.4 * kUnit, 0, 0.5 * kUnit)},
          {"force", Vector(5.0 * kUnit, 0, 0)},
          {"turnIndex", 0},
          {"players", json::array()},
          {"isBD", isBD},
          {"data", Discs()}};
}

// The room broadcast of `message` opened with the room key.
json Open(const Room& room, const Outgoing& message) {
  // Checks the event name, then opens the payload with the room key that all players share. If
  // decryption fails the result is a null json. Messages sealed with a player's own handshake key
  // cannot be opened this way.
  EXPECT_EQ(message.event, "OnBroadCastedData");
  auto plain = CryptoUtility::Decrypt(message.data["data"].get<std::string>(), room.Key());
  return plain.ok() ? json::parse(plain.value) : json();
}

class RoomTest : public ::testing::Test {
 protected:
  // A room of the given humans (connections 1, 2, ...) and bots; the turn order is random.
  void Make(int humans, int bots) {
    // Replaces any earlier room, so a test may call Make again for a fresh match. The humans are
    // given first and the bots after them, but the room decides the seating, and tests look up who
    // sits where.
    std::vector<Seat> seats;
    for (int i = 0; i < humans; ++i) {
      std::string id = "p";
      id += std::to_string(i + 1);
      seats.push_back(Human(static_cast<socketio::ConnectionId>(i + 1), id));
    }
    for (int i = 0; i < bots; ++i) seats.push_back(BotSeat(static_cast<std::size_t>(i)));
    MatchKey match;
    match.players = humans + bots;
    room = std::make_unique<Room>("room1", "RoomKey123", match, std::move(seats));
  }
  // Looks up the turn at the time of the call and returns a reference into the room's seats. A
  // test that needs the shooter after the turn has moved, or after a rejoin has changed the seat,
  // must keep a copy.
  const Seat& Holder() const { return room->Seats()[static_cast<std::size_t>(room->TurnIndex())]; }
  // A human who does not hold the turn.
  socketio::ConnectionId Other() const {
    // Returns the first match in seat order, or 0 when no human qualifies.
    for (const Seat& seat : room->Seats())
      if (!seat.bd && seat.connection != Holder().connection) return seat.connection;
    return 0;
  }
  // Lets the clock pass turns until `wanted` holds the turn.
  void PassTurnsUntil(const std::function<bool(const Seat&)>& wanted) {
    // Four time-outs take the turn once round the largest table used here. The condition is tested
    // before each one, so nothing is passed if the wanted seat already holds the turn. The epoch
    // is read anew every time because a used one no longer has any effect.
    for (int i = 0; i < 4 && !wanted(Holder()); ++i) room->TurnTimedOut(room->TurnEpoch());
    // ASSERT inside a helper leaves only the helper. The failure is recorded, yet the calling test
    // goes on.
    ASSERT_TRUE(wanted(Holder()));
  }
  // A report that the turn goes to seat `next` with `count` as its number. The room uses the count
  // to tell a new turn from one already reported, so tests choose it with care. Every seat gets a
  // score of 10, different from the starting score, so that a counted report is visible in the
  // room's JSON.
  json TurnReport(int next, std::int64_t count) const {
    json players = json::array();
    for (const Seat& seat : room->Seats())
      players.push_back(
          {{"id", seat.id}, {"score", 10}, {"extraScore", 0}, {"isQueenPotted", false}});
    return {{"id", room->Id()},
            {"turnIndex", next},
            {"turnCount", count},
            {"data", Discs()},
            {"players", players}};
  }

  std::unique_ptr<Room> room;
};

TEST_F(RoomTest, TheTurnHoldersStrikeGoesToTheOthersAndNeverBackToHim) {
  Make(2, 0);
  // Kept before the strike, so that the assertions refer to the same player whatever the request
  // does to the turn.
  const socketio::ConnectionId shooter = Holder().connection;
  Handled handled = room->Request(shooter, "Strike", StrikeData());
  ASSERT_FALSE(handled.Refused()) << handled.refusal;
  ASSERT_EQ(handled.out.size(), 1u);
  EXPECT_EQ(handled.out[0].to, Other());
  const json strike = Open(*room, handled.out[0]);
  EXPECT_EQ(strike["command"], "OnStrike");
  EXPECT_EQ(strike["force"], Vector(5.0 * kUnit, 0, 0));
  // Striker position, force and disc list must come through as sent, since the other device plays
  // the shot from them.
  EXPECT_EQ(strike["strikerPosition"], StrikeData()["strikerPosition"]);
  EXPECT_EQ(strike["room"]["data"], Discs()) << "the shot starts from the sender's positions";
  EXPECT_EQ(strike["room"]["id"], "room1");
}

TEST_F(RoomTest, StrikesOutOfTurnOrOutOfRangeAreRefusedAndChangeNothing) {
  Make(2, 0);
  // JSON and epoch are compared separately: a refused strike must not restart the turn clock
  // either, or a player could hold on to a turn by sending bad strikes.
  const json before = room->Json();
  const std::uint64_t epoch = room->TurnEpoch();
  // Replaces one field of a valid strike, so the refusal can only come from that field. Passing
  // nullptr puts a JSON null there, and the key itself stays.
  auto with = [](const char* field, json value) {
    json data = StrikeData();
    data[field] = std::move(value);
    return data;
  };
  struct Case {
    const char* what;
    bool fromHolder;
    json data;
  };
  // In the third case each axis is 4.3, below the 5.0 that StrikeData gets through along x, but
  // the length is 4.3 times the root of 2, about 6.08. A check of each axis against the limit for
  // the whole force would let it pass.
  const std::vector<Case> cases = {
      {"a strike out of turn", false, StrikeData()},
      {"a strike claimed for a bot in a player's turn", true, StrikeData(true)},
      {"a force beyond the strongest shot", true,
       with("force", Vector(4.3 * kUnit, 0, 4.3 * kUnit))},
      {"a striker off the board", true, with("strikerPosition", Vector(5 * kUnit, 0, 0))},
      {"a collision point that is text", true, with("collisionPoint", "here")},
      {"a force with a missing axis", true, with("force", {{"x", 1.0}, {"y", 0.0}})},
      {"a huge number", true, with("force", Vector(1e300, 0, 0))},
      {"isBD missing", true, with("isBD", nullptr)},
      {"a disc list longer than a board", true, with("data", Discs(33))},
      {"a disc without its potted flag", true,
       with("data", json::array({{{"position", Vector(0, 0, 0)}}}))},
  };
  for (const Case& c : cases) {
    Handled handled = room->Request(c.fromHolder ? Holder().connection : Other(), "Strike", c.data);
    EXPECT_TRUE(handled.Refused()) << c.what;
    EXPECT_TRUE(handled.out.empty()) << c.what;
    EXPECT_EQ(room->Json(), before) << c.what;
    EXPECT_EQ(room->TurnEpoch(), epoch) << c.what;
  }
  // Connection 99 has no seat, so even a well-formed strike is refused. The next line sends a
  // command name that the room turns down although the turn holder sends it.
  EXPECT_TRUE(room->Request(99, "Strike", StrikeData()).Refused()) << "not a player of the room";
  EXPECT_TRUE(room->Request(Holder().connection, "DropRoom", json::object()).Refused());
}

TEST_F(RoomTest, OfTheStrikesEveryDeviceSendsForABotExactlyOneGoesToEveryPlayer) {
  Make(2, 2);
  PassTurnsUntil([](const Seat& seat) { return seat.bd; });
  // Every human device plays the bot's shot and sends it. The first to arrive becomes the shot for
  // all, and its sender gets it back too, so that both boards follow the same strike.
  Handled first = room->Request(1, "Strike", StrikeData(true));
  ASSERT_FALSE(first.Refused()) << first.refusal;
  ASSERT_EQ(first.out.size(), 2u) << "both players, the sender included";
  // A set, because the order in which the two players are served does not matter.
  std::set<socketio::ConnectionId> to{first.out[0].to, first.out[1].to};
  EXPECT_EQ(to, (std::set<socketio::ConnectionId>{1, 2}));
  Handled second = room->Request(2, "Strike", StrikeData(true));
  // Ignored is not refused: the second device did nothing wrong, it was merely later. The message
  // is dropped and the reason goes into `ignored`.
  EXPECT_FALSE(second.Refused());
  EXPECT_TRUE(second.out.empty()) << second.ignored;
  // Nobody holds a bot's turn: a player's strike goes nowhere (it waits for the bot shot's
  // report, which decides whose turn comes next).
  EXPECT_TRUE(room->Request(1, "Strike", StrikeData(false)).out.empty())
      << "nobody holds a bot's turn";

  // The next bot turn takes one strike again.
  room->TurnTimedOut(room->TurnEpoch());
  // The time-out above is needed because a bot still holds the turn, and this helper would return
  // at once without opening a new one. Should the other bot be next, it has nothing left to do.
  PassTurnsUntil([](const Seat& seat) { return seat.bd; });
  // This time connection 2 is first, so the choice goes by arrival and not by seat or connection.
  EXPECT_EQ(room->Request(2, "Strike", StrikeData(true)).out.size(), 2u);
}

TEST_F(RoomTest, OnlyTheShootersTurnReportCountsAndOnlyOnce) {
  Make(2, 0);
  const socketio::ConnectionId shooter = Holder().connection;
  const socketio::ConnectionId other = Other();
  // With two seats, 1 minus the index is the other seat: 0 gives 1 and 1 gives 0.
  const int next = 1 - room->TurnIndex();
  const json before = room->Json();

  Handled early = room->Request(other, "UpdateTurnIndex", TurnReport(next, 1));
  EXPECT_FALSE(early.Refused());
  // The other device sees the same shot come to rest and reports it in good faith, so it is
  // ignored and not refused.
  EXPECT_FALSE(early.ignored.empty()) << "the other device's report does not count";
  EXPECT_EQ(room->Json(), before);

  // All four come from the shooter, whose report would otherwise count, and each has one wrong
  // value. The small lambdas run on the spot to build them. Seats are numbered 0 and 1 here, so a
  // next seat of 2 is the first one past the end.
  for (const auto& [what, report] : std::vector<std::pair<const char*, json>>{
           {"another room",
            [&] {
              json r = TurnReport(next, 1);
              r["id"] = "room2";
              return r;
            }()},
           {"a seat past the end", TurnReport(2, 1)},
           {"a score far out of range",
            [&] {
              json r = TurnReport(next, 1);
              r["players"][0]["score"] = 1e12;
              return r;
            }()},
           {"a stranger's score",
            [&] {
              json r = TurnReport(next, 1);
              r["players"][0]["id"] = "x";
              return r;
            }()},
       }) {
    EXPECT_TRUE(room->Request(shooter, "UpdateTurnIndex", report).Refused()) << what;
    EXPECT_EQ(room->Json(), before) << what;
  }

  const std::uint64_t epoch = room->TurnEpoch();
  // Count 1 again, as in the refused reports above: they must not have used up the number, or this
  // one would be taken for a repeat.
  Handled report = room->Request(shooter, "UpdateTurnIndex", TurnReport(next, 1));
  ASSERT_FALSE(report.Refused()) << report.refusal;
  EXPECT_TRUE(report.ignored.empty()) << report.ignored;
  EXPECT_EQ(room->TurnIndex(), next);
  EXPECT_GT(room->TurnEpoch(), epoch) << "a new turn restarts the clock";
  EXPECT_EQ(room->Json()["players"][0]["score"], 10);
  EXPECT_EQ(room->Json()["data"], Discs());

  // The new holder's device reports the same turn: it counts no second time.
  const json after = room->Json();
  // The sender now holds the turn, so the repeated count of 1 is what stops it. If it counted, 1 -
  // next would hand the turn straight back to the first shooter.
  EXPECT_FALSE(room->Request(other, "UpdateTurnIndex", TurnReport(1 - next, 1)).ignored.empty());
  EXPECT_EQ(room->Json(), after);
}

// A shooter killed as his shot came to rest never reports it: the other device's report
// moves the turn on. A device that comes back takes the room's report count with its seat,
// so that its next report counts.
TEST_F(RoomTest, TheOtherDevicesReportCountsWhileTheShooterIsOfflineAndARejoinCarriesTheCount) {
  Make(2, 0);
  // A copy, since the rejoin below gives this seat another connection and id while the old ones
  // are still needed.
  const Seat shooter = Holder();
  const socketio::ConnectionId other = Other();
  const int next = 1 - room->TurnIndex();
  ASSERT_FALSE(room->Request(shooter.connection, "Strike", StrikeData()).Refused());
  Outbox offline;
  ASSERT_TRUE(room->Offline(shooter.connection, offline));

  // The count jumps to 3. The room takes the number over as it is, as the turnCount check after
  // the rejoin shows, and does not insist on the next one in line.
  Handled report = room->Request(other, "UpdateTurnIndex", TurnReport(next, 3));
  ASSERT_FALSE(report.Refused()) << report.refusal;
  EXPECT_TRUE(report.ignored.empty()) << report.ignored;
  EXPECT_EQ(room->TurnIndex(), next);

  // The returning device has a new connection and a new id. The seat is found by the old id, the
  // account is carried over, and from then on the seat answers to "p9", the name the second rejoin
  // uses.
  Seat back = Human(9, "p9");
  back.account = shooter.account;
  ASSERT_FALSE(room->Rejoin(shooter.id, back).Refused());
  EXPECT_EQ(room->Json()["turnCount"], 3);
  // While he is connected again, only the holder's report counts.
  EXPECT_FALSE(room->Request(9, "UpdateTurnIndex", TurnReport(1 - next, 4)).ignored.empty());
  EXPECT_EQ(room->TurnIndex(), next);

  // He drops again while the other's strike runs: his rejoin hands out that strike, to be
  // played from the board it was struck on (the room's data until its report).
  ASSERT_FALSE(room->Request(other, "Strike", StrikeData()).Refused());
  // Unlike the first time, the player who drops is not the shooter, so the other's strike stays in
  // flight and the room has to keep it for him.
  ASSERT_TRUE(room->Offline(9, offline));
  Seat again = Human(10, "p10");
  again.account = shooter.account;
  Handled rejoin = room->Rejoin("p9", again);
  ASSERT_FALSE(rejoin.Refused()) << rejoin.refusal;
  ASSERT_FALSE(rejoin.out.empty());
  // The message for the returning player is the last one in the list; those before it may be for
  // others.
  const Outgoing& rejoined = rejoin.out.back();
  ASSERT_EQ(rejoined.to, 10u);
  // Sealed with the handshake key of the new connection, "key-p10", and not with the room key, so
  // Open would not do here.
  auto plain = CryptoUtility::Decrypt(rejoined.data["data"].get<std::string>(), again.handshakeKey);
  ASSERT_TRUE(plain.ok());
  const json message = json::parse(plain.value);
  EXPECT_EQ(message["command"], "OnGameRejoined");
  // These fields tell the device to play a running shot: the strike itself, and with it the disc
  // list it has to start from.
  EXPECT_EQ(message["lastAction"], "STRIKE");
  EXPECT_EQ(message["strikeData"]["force"], StrikeData()["force"]);
  EXPECT_EQ(message["roomData"]["data"], Discs());
}

TEST_F(RoomTest, AStrikeBeforeTheLastShotsReportWaitsForItAndCountsOnlyIfTheReportGivesTheTurn) {
  struct Case {
    const char* what;
    bool reportPassesTheTurn;
  };
  // Both runs begin alike, with a strike held back, and differ in whether the shooter's report
  // gives the turn to the early striker. Make gives each run its own room.
  for (const Case& c : {Case{"the turn passes to the early striker", true},
                        Case{"the shooter keeps the turn", false}}) {
    Make(2, 0);
    const socketio::ConnectionId shooter = Holder().connection;
    const socketio::ConnectionId early = Other();
    const int shooterSeat = room->TurnIndex();
    ASSERT_FALSE(room->Request(shooter, "Strike", StrikeData()).Refused());

    // The next shooter's board rested before the shooter's report arrived here.
    Handled held = room->Request(early, "Strike", StrikeData());
    // At this point the room cannot know whether the strike is out of turn, so it is neither
    // refused nor sent on. It is kept, and `ignored` says so.
    EXPECT_FALSE(held.Refused()) << c.what << ": " << held.refusal;
    EXPECT_TRUE(held.out.empty()) << c.what;
    EXPECT_FALSE(held.ignored.empty()) << c.what;

    // Scores are set back to 0, since a score of 10 from TurnReport would interfere with a match
    // that has to continue.
    auto report = [&](int next, std::int64_t count) {
      json r = TurnReport(next, count);
      for (json& player : r["players"]) player["score"] = 0;  // the match goes on
      return r;
    };
    const int next = c.reportPassesTheTurn ? 1 - shooterSeat : shooterSeat;
    // The early device's own report of its shot comes next, still ahead of the room.
    Handled ahead = room->Request(early, "UpdateTurnIndex", report(shooterSeat, 2));
    // Report 2 is here before report 1, so it has to wait as well. Applied now, it would end a
    // shot that the room has not yet sent to anyone.
    EXPECT_FALSE(ahead.Refused()) << c.what << ": " << ahead.refusal;
    EXPECT_FALSE(ahead.ignored.empty()) << c.what;
    Handled counted = room->Request(shooter, "UpdateTurnIndex", report(next, 1));
    ASSERT_FALSE(counted.Refused()) << c.what << ": " << counted.refusal;
    // Say the shooter sits in seat 0. His report 1 moves the turn to seat 1, the held strike is
    // now in turn and goes out to him, then the held report 2 moves the turn back to 0. All of
    // that happens within this one request, which is why the turn seems not to have moved.
    if (c.reportPassesTheTurn) {
      ASSERT_EQ(counted.out.size(), 1u) << c.what << ": " << counted.ignored;
      EXPECT_EQ(counted.out[0].to, shooter) << c.what;
      EXPECT_EQ(Open(*room, counted.out[0])["command"], "OnStrike") << c.what;
      EXPECT_EQ(room->TurnIndex(), shooterSeat) << "the early shot's report counted after it";
    } else {
      // The turn stays with the shooter, so the held strike turns out to have been out of turn. It
      // is dropped, nothing is sent, and the reason is found in the result of the shooter's
      // report.
      EXPECT_EQ(room->TurnIndex(), next) << c.what;
      EXPECT_TRUE(counted.out.empty()) << c.what;
      EXPECT_NE(counted.ignored.find("a strike out of turn"), std::string::npos) << counted.ignored;
      // With no shot waiting for its report, a strike out of turn is refused at once again.
      EXPECT_TRUE(room->Request(early, "Strike", StrikeData()).Refused()) << c.what;
    }
  }
}

TEST_F(RoomTest, ATurnLeftAloneTimesOutToTheNextSeatForEverybody) {
  Make(2, 0);
  const int first = room->TurnIndex();
  // The epoch marks the turn for which a clock was started. A clock that fires hands it back, and
  // the room acts only if it is still the current one.
  const std::uint64_t epoch = room->TurnEpoch();
  Outbox out = room->TurnTimedOut(epoch);
  ASSERT_EQ(out.size(), 2u) << "the player who timed out is told too";
  const json timedOut = Open(*room, out[0]);
  EXPECT_EQ(timedOut["command"], "OnTurnTimedout");
  EXPECT_EQ(timedOut["turnIndex"], 1 - first);
  EXPECT_EQ(room->TurnIndex(), 1 - first);
  // The same epoch a second time must do nothing, or a late timer would take the turn from the
  // player who has just received it.
  EXPECT_TRUE(room->TurnTimedOut(epoch).empty()) << "a stale clock does nothing";
  EXPECT_EQ(room->TurnIndex(), 1 - first);

  // A strike in flight restarts the clock: the time-out armed before it is stale.
  const std::uint64_t beforeStrike = room->TurnEpoch();
  ASSERT_FALSE(room->Request(Holder().connection, "Strike", StrikeData()).Refused());
  // Otherwise the time-out could pass the turn on while the discs of a strike made in time are
  // still moving.
  EXPECT_TRUE(room->TurnTimedOut(beforeStrike).empty());
}

TEST_F(RoomTest, AnArcadeMatchHasNoTurnClockAndEndsForEverybodyWhenItsClockRunsOut) {
  // The room is made by hand because Make builds a match with the default game mode.
  std::vector<Seat> seats = {Human(1, "p1"), Human(2, "p2")};
  MatchKey match;
  match.gameMode = 1;
  room = std::make_unique<Room>("room1", "RoomKey123", match, std::move(seats));
  // The mode is a number in the match key but text in the room's JSON.
  EXPECT_EQ(room->Json()["gameMode"], "1");
  // The epoch is the current one, so it is the game mode and not a stale clock that makes this do
  // nothing.
  EXPECT_TRUE(room->TurnTimedOut(room->TurnEpoch()).empty());
  Handled jammer = room->Request(1, "OnJammerAdded", {{"pocketIndex", 2}});
  ASSERT_FALSE(jammer.Refused()) << jammer.refusal;
  ASSERT_EQ(jammer.out.size(), 1u);
  EXPECT_EQ(jammer.out[0].to, 2u);
  EXPECT_EQ(Open(*room, jammer.out[0])["pocketIndex"], 2);
  // Pocket 2 was accepted just above; with the same sender and command, 4 is out of range.
  EXPECT_TRUE(room->Request(1, "OnJammerAdded", {{"pocketIndex", 4}}).Refused());

  Outbox over = room->ArcadeTimedOut();
  ASSERT_EQ(over.size(), 2u);
  EXPECT_EQ(Open(*room, over[0])["command"], "OnArcadeTimeOut");
  EXPECT_TRUE(room->IsOver());
  EXPECT_TRUE(room->ArcadeTimedOut().empty()) << "once";
  // Once the match is over, an ordinary chat message is refused too, though nothing is wrong with
  // its contents.
  EXPECT_TRUE(room->Request(1, "ChatMessage", {{"message", "gg"}, {"type", 0}}).Refused());
}

TEST_F(RoomTest, RelaysOfAimChatStrikerAndJammerGoToTheOthersOnly) {
  Make(2, 0);
  const socketio::ConnectionId shooter = Holder().connection;
  struct Case {
    const char* command;
    json data;
    const char* relayed;
  };
  // The relayed name is not always the command's: aim and chat go out under another one, the
  // striker change under its own.
  const std::vector<Case> cases = {
      {"UpdateAimPosition",
       {{"position", Vector(-2.5 * kUnit, 0, 0)},
        {"direction", Vector(kUnit, 0, 0)},
        {"roomId", "room1"},
        {"isBD", false}},
       "OnAimPositionUpdated"},
      {"ChatMessage", {{"message", "Well played!"}, {"type", 0}}, "OnChatMessage"},
      {"OnStrikerIdUpdated", {{"id", "s004"}}, "OnStrikerIdUpdated"},
  };
  for (const Case& c : cases) {
    Handled handled = room->Request(shooter, c.command, c.data);
    ASSERT_FALSE(handled.Refused()) << c.command << ": " << handled.refusal;
    ASSERT_EQ(handled.out.size(), 1u) << c.command;
    EXPECT_EQ(handled.out[0].to, Other()) << c.command;
    const json relayed = Open(*room, handled.out[0]);
    EXPECT_EQ(relayed["command"], c.relayed);
    // Not every relay names its sender, so this is checked only where the field is present.
    if (relayed.contains("sender")) {
      EXPECT_EQ(relayed["sender"], Holder().id);
    }
  }
  // The striker change is stored besides being relayed. Players are listed in seat order, so the
  // turn index finds the sender's entry.
  EXPECT_EQ(room->Json()["players"][room->TurnIndex()]["strikerId"], "s004");

  for (const auto& [command, data] : std::vector<std::pair<const char*, json>>{
           {"UpdateAimPosition",
            {{"position", Vector(0, 0, 0)},
             {"direction", Vector(kUnit, 0, 0)},
             {"roomId", "room2"}}},
           {"ChatMessage", {{"message", std::string(300, 'a')}, {"type", 0}}},
           {"ChatMessage", {{"message", "3"}, {"type", 7}}},
           {"OnStrikerIdUpdated", {{"id", 12}}},
           {"OnJammerAdded", {{"pocketIndex", 1}}},  // a standard game has no jammers
       }) {
    EXPECT_TRUE(room->Request(shooter, command, data).Refused())
        << command << " " << data.dump().substr(0, 80);
  }
  // The very data that was accepted from the shooter above, so only the sender can be the reason.
  EXPECT_TRUE(room->Request(Other(), "UpdateAimPosition", cases[0].data).Refused())
      << "aim out of turn";
}

TEST_F(RoomTest, DeparturesAreReportedAndTheLastOpponentLeavingEndsTheMatch) {
  Make(2, 0);
  Handled left = room->Leave(1);
  ASSERT_FALSE(left.Refused());
  // Messages for device 2 by event name; a repeated event would keep the last one. The pointers
  // lead into left.out, which must outlive the map.
  std::map<std::string, const Outgoing*> to2;
  for (const Outgoing& message : left.out) {
    if (message.to == 1) {
      EXPECT_EQ(message.event, "RoomLeft");
    }
    if (message.to == 2) to2[message.event] = &message;
  }
  ASSERT_TRUE(to2.count("OpponentLeft"));
  EXPECT_EQ(to2["OpponentLeft"]->data["id"], "p1");
  EXPECT_TRUE(to2.count("AllOpponentsLeft"));
  ASSERT_TRUE(to2.count("OnSocketData"));
  // OpponentLeft can be read as it is, while OnSocketData carries a payload sealed with the
  // receiver's own handshake key, here that of p2.
  auto plain =
      CryptoUtility::Decrypt(to2["OnSocketData"]->data["data"].get<std::string>(), "key-p2");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(json::parse(plain.value)["command"], "OnAllOpponentsLeft");
  EXPECT_TRUE(room->IsOver());
  // The first departure gave up the seat, so connection 1 no longer belongs to the room.
  EXPECT_TRUE(room->Leave(1).Refused()) << "gone already";

  // Four players: a partner's departure leaves his side in the match.
  Make(4, 0);
  // Partners sit opposite each other, in seats 0 and 2. Both are copied, as they are used after
  // the room has changed.
  const Seat a = room->Seats()[0];
  const Seat partner = room->Seats()[2];
  Outbox offline;
  ASSERT_TRUE(room->Offline(a.connection, offline));
  // Going offline is only announced to the three others. The seat is kept until the rejoin window
  // ends, and that is what counts as a departure.
  EXPECT_EQ(offline.size(), 3u);
  EXPECT_EQ(offline[0].event, "PlayerOffline");
  // Takes the player's id and not a connection, since an offline player has none.
  Outbox gone = room->RejoinWindowEnded(a.id);
  EXPECT_EQ(gone.size(), 3u) << "OpponentLeft to the three others, nobody has won";
  for (const Outgoing& message : gone) EXPECT_EQ(message.event, "OpponentLeft");
  EXPECT_FALSE(room->IsOver());
  Handled partnerLeft = room->Leave(partner.connection);
  // Only seats 1 and 3 are left. Counting the messages shows that each of them is told once, and
  // that neither departed player is told of a win.
  std::size_t wins = 0;
  for (const Outgoing& message : partnerLeft.out)
    wins += message.event == "AllOpponentsLeft" ? 1 : 0;
  EXPECT_EQ(wins, 2u) << "both players of the other side win";
  EXPECT_TRUE(room->IsOver());
}

// An arcade room: both players strike and aim whenever they like, each strike going to
// the other player only; the value checks still hold, and only a room with a bot takes
// strikes for one.
json AimData(bool isBD = false) {
  // Has no roomId, unlike the aim data in the relay test, and the arcade room accepts it that way.
  return {
      {"position", Vector(-2.5 * kUnit, 0, 0)}, {"direction", Vector(kUnit, 0, 0)}, {"isBD", isBD}};
}

std::unique_ptr<Room> ArcadeRoom(std::vector<Seat> seats) {
  MatchKey match;
  match.players = static_cast<int>(seats.size());
  match.gameMode = 1;
  return std::make_unique<Room>("room1", "RoomKey123", match, std::move(seats));
}

TEST(ArcadeRoomTest, BothPlayersStrikeAndAimAtAnyTimeEachToTheOtherOnly) {
  auto room = ArcadeRoom({Human(1, "p1"), Human(2, "p2")});
  for (int round = 0; round < 2; ++round) {
    // The order 1, 2, 2, 1 covers a change of player as well as the same player twice running, and
    // the second round begins with 1 after 1. No turn report comes in between, so nothing here
    // waits for one.
    for (socketio::ConnectionId from : {1u, 2u, 2u, 1u}) {
      SCOPED_TRACE(::testing::Message() << "from " << from);
      Handled strike = room->Request(from, "Strike", StrikeData());
      ASSERT_FALSE(strike.Refused()) << strike.refusal;
      ASSERT_EQ(strike.out.size(), 1u);
      EXPECT_EQ(strike.out[0].to, from == 1 ? 2u : 1u);
      auto plain =
          CryptoUtility::Decrypt(strike.out[0].data["data"].get<std::string>(), room->Key());
      ASSERT_TRUE(plain.ok());
      EXPECT_EQ(json::parse(plain.value)["command"], "OnStrike");
      Handled aim = room->Request(from, "UpdateAimPosition", AimData());
      ASSERT_FALSE(aim.Refused()) << aim.refusal;
      EXPECT_EQ(aim.out.size(), 1u);
    }
  }
}

TEST(ArcadeRoomTest, ValuesAreStillCheckedAndBotStrikesNeedABot) {
  auto room = ArcadeRoom({Human(1, "p1"), Human(2, "p2")});
  // Each of these spoils one thing in data that is otherwise accepted: a force far over the limit,
  // then a missing flag. Here isBD is really erased, where the standard test sets it to null.
  json tooStrong = StrikeData();
  tooStrong["force"] = Vector(1e9 * kUnit, 0, 0);
  EXPECT_TRUE(room->Request(1, "Strike", tooStrong).Refused());
  json noBool = StrikeData();
  noBool.erase("isBD");
  EXPECT_TRUE(room->Request(1, "Strike", noBool).Refused());
  // The strike and the aim are valid apart from the bot flag, and this room has no bot seat they
  // could be for.
  EXPECT_TRUE(room->Request(1, "Strike", StrikeData(true)).Refused());
  EXPECT_TRUE(room->Request(1, "UpdateAimPosition", AimData(true)).Refused());
  EXPECT_TRUE(room->Request(9, "Strike", StrikeData()).Refused()) << "not a player of the room";

  // With a bot seat, its client's strikes for it go to every device, one after another.
  auto withBot = ArcadeRoom({Human(1, "p1"), BotSeat(0)});
  // Three bot strikes in a row are all sent, with no report or time-out between them. A standard
  // room takes one for each bot turn. The single human is both sender and only receiver, hence one
  // message each.
  for (int i = 0; i < 3; ++i) {
    Handled strike = withBot->Request(1, "Strike", StrikeData(true));
    ASSERT_FALSE(strike.Refused()) << strike.refusal;
    EXPECT_EQ(strike.out.size(), 1u);
  }
}

// Each arcade device reports its own board: its report sets its own player's score, in any
// order and as often as it shoots, and never the other player's (whose board it only
// copies). The room hands these scores on with the next strikes.
TEST(ArcadeRoomTest, EachDevicesTurnReportSetsItsOwnPlayersScoreOnly) {
  auto room = ArcadeRoom({Human(1, "p1"), Human(2, "p2")});
  // Sends both players' scores, as a device does, and checks that the report counted. turnIndex
  // stays 0 whoever sends it, as no turn is passed here.
  auto report = [&](socketio::ConnectionId from, int p1, int p2, std::int64_t count) {
    json players =
        json::array({{{"id", "p1"}, {"score", p1}, {"extraScore", 0}, {"isQueenPotted", false}},
                     {{"id", "p2"}, {"score", p2}, {"extraScore", 0}, {"isQueenPotted", false}}});
    Handled handled = room->Request(from, "UpdateTurnIndex",
                                    {{"id", room->Id()},
                                     {"turnIndex", 0},
                                     {"turnCount", count},
                                     {"data", Discs()},
                                     {"players", players}});
    EXPECT_FALSE(handled.Refused()) << handled.refusal;
    EXPECT_TRUE(handled.ignored.empty()) << handled.ignored;
  };
  // Looks the player up by id because the room decides the seating. The -1 for no match differs
  // from every score expected below.
  auto score = [&](std::size_t player) {  // player 0 is p1, 1 is p2, wherever they sit
    for (const Seat& seat : room->Seats())
      if (seat.id == (player == 0 ? "p1" : "p2")) return seat.score;
    return -1;
  };
  // Device 2 claims 7 for p1 and 4 for itself: p1 stays at 0 and p2 gets 4. Next, device 1 claims
  // 3 and 9, which gives 3 and leaves the 4. Last, device 2 claims 0 and 6, which leaves the 3 and
  // gives 6.
  report(2, 7, 4, 1);  // the second seat first, before any report of the first
  EXPECT_EQ(score(0), 0);
  EXPECT_EQ(score(1), 4);
  report(1, 3, 9, 1);  // the same count from the other board still counts
  EXPECT_EQ(score(0), 3);
  EXPECT_EQ(score(1), 4);
  report(2, 0, 6, 2);
  EXPECT_EQ(score(0), 3);
  EXPECT_EQ(score(1), 6);
}


// A device's turn report of its own score in an arcade room.
json ArcadeReport(const Room& room, const char* id, int score) {
  json players = json::array(
      {{{"id", id}, {"score", score}, {"extraScore", 0}, {"isQueenPotted", false}}});
  return {{"id", room.Id()}, {"turnIndex", 0}, {"turnCount", 1}, {"data", Discs()},
          {"players", players}};
}

// When the arcade clock runs out while a shot still runs, the match is settled on the
// scores the room counted: both seats get the same scores, the running shot counts for
// nobody (its report comes too late), and the store books the higher score as the win;
// with equal scores both players lose.
TEST(ArcadeRoomTest, TheClockSettlesOnTheCountedScoresForBothSeatsWithAShotStillRunning) {
  struct Case {
    int p1, p2;
    const char* p1Booked;
    const char* p2Booked;
  };
  for (const Case& c : {Case{3, 5, "loss", "win"}, Case{6, 2, "win", "loss"},
                        Case{4, 4, "loss", "loss"}, Case{0, 0, "loss", "loss"}}) {
    SCOPED_TRACE(::testing::Message() << c.p1 << " to " << c.p2);
    Seat p1 = Human(1, "p1"), p2 = Human(2, "p2");
    p1.account = 11;
    p2.account = 12;
    auto room = ArcadeRoom({p1, p2});
    room->TakeCoinEntries();  // the table fees
    ASSERT_FALSE(room->Request(1, "UpdateTurnIndex", ArcadeReport(*room, "p1", c.p1)).Refused());
    ASSERT_FALSE(room->Request(2, "UpdateTurnIndex", ArcadeReport(*room, "p2", c.p2)).Refused());
    // p1's next shot is in flight when the clock ends; on p1's board it has pocketed already.
    ASSERT_FALSE(room->Request(1, "Strike", StrikeData()).Refused());

    Outbox over = room->ArcadeTimedOut();
    ASSERT_EQ(over.size(), 2u);
    const json settled = {{{"id", "p1"}, {"score", c.p1}}, {{"id", "p2"}, {"score", c.p2}}};
    for (const Outgoing& message : over) {
      const json timeOut = Open(*room, message);
      EXPECT_EQ(timeOut["command"], "OnArcadeTimeOut");
      json scores = timeOut["scores"];  // in seat order, which is random
      std::sort(scores.begin(), scores.end(),
                [](const json& a, const json& b) { return a["id"] < b["id"]; });
      EXPECT_EQ(scores, settled) << "to connection " << message.to;
    }
    EXPECT_TRUE(
        room->Request(1, "UpdateTurnIndex", ArcadeReport(*room, "p1", c.p1 + 3)).Refused())
        << "the running shot's report, after the clock";
    std::vector<CoinEntry> booked = room->TakeCoinEntries();
    ASSERT_EQ(booked.size(), 2u);
    for (const CoinEntry& entry : booked)
      EXPECT_EQ(entry.what, entry.account == 11 ? c.p1Booked : c.p2Booked) << entry.account;
    EXPECT_TRUE(room->ArcadeTimedOut().empty());
    EXPECT_TRUE(room->TakeCoinEntries().empty()) << "booked once";
  }
}

}  // namespace
}  // namespace server::game
