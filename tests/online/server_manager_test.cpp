/*
 * Drives a room-bound ServerManager through online room updates, offline rooms, turn queries,
 * resets and the JSON report. An online test sets this client's id, feeds UpdateRoom a JSON room,
 * then reads the Room object, the current, partner and opponent players, and the rejoin keys in
 * prefs. The id comes first because the players are sorted into roles around it. The fixture's
 * mode flags choose score rules and offline behaviour, so they are set before the call they should
 * affect. Offline rooms need no JSON, and their game start arrives through engine frames, which
 * Advance runs.
 */
#include "online/server_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "online/room_test_support.h"

namespace online {
namespace {

using engine::json::Json;
using testing::ParseJson;
using DiscKind = PlayerObject::DiscKind;

// A room object with the given players (JSON array text) and turn order.
Json RoomJson(const std::string& players, const std::string& turnIndices,
              const std::string& id = "room-1") {
  // Each room built here has turnIndex 1 and one potted disc, so tests that look at the turn
  // player expect the second entry of turnIndices.
  return ParseJson(R"({"id":")" + id + R"(","isClosed":true,"turnIndex":1,"turnIndices":)" +
                   turnIndices + R"(,"players":)" + players +
                   R"(,"data":[{"position":{"x":4294967296,"y":0,"z":-8},"isPotted":true}]})");
}

// Keeps the list's order, so comparing the result checks the order of the players as well as who
// they are.
std::vector<std::string> Ids(const std::vector<ServerManager::PlayerRef>& players) {
  std::vector<std::string> ids;
  for (const auto& p : players) ids.push_back(p->id);
  return ids;
}

// Counts the two server events from before the first call a test makes, so an event raised inside
// UpdateRoom or an offline room call is counted too.
class ServerManagerTest : public testing::RoomSceneTest {
 protected:
  // The handles returned by Subscribe are stored in members, so they last as long as the fixture
  // whose counters the callbacks change.
  ServerManagerTest() {
    listUpdates = server->OnPlayersListUpdatedEvent.Subscribe([this] { ++playerListUpdates; });
    // The handler must receive the manager's own room rather than a copy, hence the comparison of
    // addresses.
    gameStarts = server->OnGameStartEvent.Subscribe([this](RoomObject& r) {
      EXPECT_EQ(&r, &server->Room());
      ++gameStartsSeen;
    });
  }

  // Runs frames of 50 ms (a frame longer than a third of a second is cut short).
  void Advance(double seconds) {
    // Adding 0.5 rounds to the nearest frame count. 0.7 / 0.05 comes out just under 14 in floating
    // point, and the bare cast would run 13 frames.
    for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) world.engine.Frame(0.05);
  }

  // A plain running count. A test that wants later updates alone sets it back to zero after its
  // setup.
  int playerListUpdates = 0;
  int gameStartsSeen = 0;
  engine::Subscription listUpdates;
  engine::Subscription gameStarts;
};

// The other player is listed first on purpose: roles must come from the id, while the room's own
// list keeps the order in which the server sent it.
TEST_F(ServerManagerTest, TwoPlayerUpdateFillsTheRoomSortsThePlayersAndWritesTheRejoinKeys) {
  server->SetPlayerID("me");
  ASSERT_TRUE(server->UpdateRoom(RoomJson(
      R"([{"id":"op","fbName":"Ravi","fbId":"fb-r","discColor":1,"score":7,"extraScore":2,
           "isQueenPotted":true,"strikerId":"s004","bd":true,"party":"P1","isConnected":false},
          {"id":"me","score":5,"multiplier":3,"partnerPlayer":"op"}])",
      R"(["me","op"])")));

  const RoomObject& room = server->Room();
  EXPECT_EQ(room.id, "room-1");
  EXPECT_EQ(server->RoomId(), "room-1");
  EXPECT_TRUE(room.isClosed);
  EXPECT_EQ(room.turnIndex, 1);
  EXPECT_EQ(Ids(room.players()), (std::vector<std::string>{"op", "me"}));
  ASSERT_EQ(room.data.size(), 1u);
  // The coordinates are stored as sent, with no scaling on the way in. The float literal holds
  // 4294967296 exactly because it is a power of two.
  EXPECT_EQ(room.data[0].Position, engine::Vec3(4294967296.0f, 0, -8));
  EXPECT_EQ(playerListUpdates, 1);

  // A partner id in a two-player room does not make a partner.
  ASSERT_NE(server->CurrentPlayer(), nullptr);
  EXPECT_EQ(server->CurrentPlayer()->id, "me");
  EXPECT_EQ(server->PartnerPlayer(), nullptr);
  EXPECT_EQ(Ids(server->OpponentPlayersList()), (std::vector<std::string>{"op"}));
  // turnIndex 1 picks "op" from the turn order ["me","op"], although "op" is at index 0 of the
  // player list.
  EXPECT_EQ(server->TurnPlayer(), server->OpponentPlayer());

  const PlayerObject& op = *server->OpponentPlayer();
  EXPECT_EQ(op.FBName(), "Ravi");
  EXPECT_EQ(op.DisplayName(), "Ravi");
  EXPECT_EQ(op.DiscType, DiscKind::White);
  EXPECT_EQ(op.Score(), 7);
  EXPECT_EQ(op.ExtraScore(), 2);
  EXPECT_EQ(op.Multiplier(), 0);  // taken only in arcade games
  EXPECT_TRUE(op.IsQueenPotted());
  EXPECT_TRUE(op.bd());
  EXPECT_FALSE(op.IsConnected());
  EXPECT_EQ(op.StrikerId(), "s004");
  EXPECT_EQ(op.Party(), "P1");
  // The angle is the place in the turn order times 360 divided by its length: "op" is at 1 of 2,
  // so 1 * 180 = 180, and "me" at 0 gets 0.
  EXPECT_EQ(op.Angle(), 180);
  EXPECT_EQ(server->CurrentPlayer()->Angle(), 0);

  EXPECT_EQ(prefs.GetString("RoomId"), "room-1");
  EXPECT_EQ(prefs.GetString("LastId"), "me");
  // The stored time is text, so it is parsed back and compared with the test clock's fixed time.
  EXPECT_EQ(ParseRoomLastTime(prefs.GetString("RoomLastTime")), kNow);
  // The keys must already be saved when UpdateRoom returns, not just set in memory.
  EXPECT_FALSE(prefs.HasPendingChanges());
}

// An id is all that an entry must have. The empty turn order is accepted too, even though
// turnIndex is 1.
TEST_F(ServerManagerTest, AnEntryWithoutOptionalFieldsKeepsTheStartingValues) {
  server->SetPlayerID("me");
  ASSERT_TRUE(server->UpdateRoom(RoomJson(R"([{"id":"me"},{"id":"Q7w9zKx"}])", "[]")));
  const PlayerObject& op = *server->OpponentPlayer();
  // With no name sent, one is made from "Player" and the first five characters of the id:
  // "Q7w9zKx" gives "Q7w9z". The display name below stays empty.
  EXPECT_EQ(op.Name(), "PlayerQ7w9z");
  EXPECT_EQ(op.DisplayName(), "");
  EXPECT_EQ(op.DiscColorIndex(), -1);
  EXPECT_TRUE(op.IsConnected());
  EXPECT_EQ(op.StrikerId(), "");
  EXPECT_EQ(op.Angle(), 0);  // not in the turn order
}

// With four players, the partnerPlayer field of this client's own entry decides the partner, and
// the remaining two are opponents in list order. The three updates move the partner around the
// list.
TEST_F(ServerManagerTest, FourPlayerUpdateFindsThePartnerAndTurnsTheSeatsByQuarters) {
  server->SetPlayerID("me");
  // This client's entry names the partner, who is listed after it.
  ASSERT_TRUE(server->UpdateRoom(
      RoomJson(R"([{"id":"o1"},{"id":"me","partnerPlayer":"pa"},{"id":"pa"},{"id":"o2"}])",
               R"(["o1","me","o2","pa"])")));
  ASSERT_NE(server->PartnerPlayer(), nullptr);
  EXPECT_EQ(server->PartnerPlayer()->id, "pa");
  EXPECT_EQ(Ids(server->OpponentPlayersList()), (std::vector<std::string>{"o1", "o2"}));
  const auto& dict = server->Room().playersDictionary;
  // Four seats make steps of 90 degrees, counted from the start of the turn order and not from
  // this client: "me" is at index 1 and gets 90.
  EXPECT_EQ(dict.Find("o1")->Angle(), 0);
  EXPECT_EQ(dict.Find("me")->Angle(), 90);
  EXPECT_EQ(dict.Find("o2")->Angle(), 180);
  EXPECT_EQ(dict.Find("pa")->Angle(), 270);

  // A partner listed before this client is found as well: the server seats players in any
  // order.
  ASSERT_TRUE(server->UpdateRoom(
      RoomJson(R"([{"id":"x1"},{"id":"me","partnerPlayer":"x2"},{"id":"x2"},{"id":"x3"}])",
               R"(["x1","me","x2","x3"])")));
  EXPECT_EQ(server->PartnerPlayer()->id, "x2");
  // Here "y1" is read before the entry that names it as partner, so a search limited to later
  // entries would miss it.
  ASSERT_TRUE(server->UpdateRoom(
      RoomJson(R"([{"id":"y1"},{"id":"y2"},{"id":"me","partnerPlayer":"y1"},{"id":"y3"}])",
               R"(["y1","y2","me","y3"])")));
  EXPECT_EQ(server->PartnerPlayer()->id, "y1");
  EXPECT_EQ(Ids(server->OpponentPlayersList()), (std::vector<std::string>{"y2", "y3"}));
}

// Standard mode takes the server's scores and drops multipliers. Arcade mode takes both for the
// opponent but keeps this client's 11 and 4. With an empty mode neither value is read, and new
// players stay at 0.
TEST_F(ServerManagerTest, ScoresFollowTheRuleModeAndArcadeKeepsThisClientsOwn) {
  constexpr const char* kFull =
      R"([{"id":"me","score":50,"multiplier":9},{"id":"op","score":60,"multiplier":6}])";
  // The server's copy of this client's arcade score lags behind; left out, it is kept too.
  constexpr const char* kOwnLeftOut = R"([{"id":"me"},{"id":"op","score":60,"multiplier":6}])";
  struct Case {
    const char* mode;
    const char* players;
    int myScore, myMultiplier, opScore, opMultiplier;
  };
  const Case cases[] = {
      {"STANDARD_MODE", kFull, 50, 0, 60, 0},
      {"ARCADE_MODE", kFull, 11, 4, 60, 6},
      {"ARCADE_MODE", kOwnLeftOut, 11, 4, 60, 6},
      {"", kFull, 0, 0, 0, 0},
  };
  server->SetPlayerID("me");
  for (const Case& c : cases) {
    mode.gameMode = c.mode;
    // A current player with known values is installed before each update, so a kept score (11) can
    // be told from the server's (50) and from a fresh zero.
    auto mine = server->NewPlayer();
    mine->id = "me";
    mine->SetScore(11);
    mine->SetMultiplier(4);
    server->SetCurrentPlayer(mine);
    ASSERT_TRUE(server->UpdateRoom(RoomJson(c.players, R"(["me","op"])")));
    // The update replaces the player object, so in arcade mode the kept values must have been
    // carried over to the new one.
    EXPECT_NE(server->CurrentPlayer(), mine);
    EXPECT_EQ(server->CurrentPlayer()->Score(), c.myScore) << c.mode;
    EXPECT_EQ(server->CurrentPlayer()->Multiplier(), c.myMultiplier) << c.mode;
    EXPECT_EQ(server->OpponentPlayer()->Score(), c.opScore) << c.mode;
    EXPECT_EQ(server->OpponentPlayer()->Multiplier(), c.opMultiplier) << c.mode;
  }
}

// An update is all or nothing: a refused room leaves the room, the roles, the stored keys and the
// event count as they were.
TEST_F(ServerManagerTest, ABadRoomObjectChangesNothing) {
  server->SetPlayerID("me");
  ASSERT_TRUE(server->UpdateRoom(RoomJson(R"([{"id":"me"},{"id":"op"}])", R"(["me","op"])")));
  const auto current = server->CurrentPlayer();
  const auto opponent = server->OpponentPlayer();
  const std::string storedTime = prefs.GetString("RoomLastTime");
  // The test clock stands still, so a rewritten time would equal the old one. The marker makes any
  // write to this key visible.
  prefs.SetString("RoomLastTime", "marker");
  playerListUpdates = 0;

  engine::testing::LogCapture log;
  // In turn: a player without an id, a turn order entry that is not a string, a room with no
  // players, and JSON that is not an object. The first two hold a valid entry before the bad one,
  // so a partly applied update would show.
  for (const Json& bad : {RoomJson(R"([{"id":"me"},{"fbName":"no id"}])", "[]", "room-2"),
                          RoomJson(R"([{"id":"me"}])", R"(["me",3])", "room-2"),
                          ParseJson(R"({"id":"room-2","isClosed":false,"turnIndex":0,)"
                                    R"("turnIndices":[],"players":[]})"),
                          ParseJson("\"room-2\"")}) {
    EXPECT_FALSE(server->UpdateRoom(bad));
  }
  // One warning for each refused room.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
  EXPECT_EQ(server->Room().id, "room-1");
  EXPECT_EQ(server->RoomId(), "room-1");
  EXPECT_EQ(server->Room().turnIndices, (std::vector<std::string>{"me", "op"}));
  EXPECT_EQ(server->Room().userCount(), 2);
  EXPECT_EQ(server->Room().data.size(), 1u);
  // Compares pointers: the very same player objects must still be in place, not equal new ones.
  EXPECT_EQ(server->CurrentPlayer(), current);
  EXPECT_EQ(server->OpponentPlayer(), opponent);
  EXPECT_EQ(prefs.GetString("RoomId"), "room-1");
  EXPECT_EQ(prefs.GetString("RoomLastTime"), "marker");
  EXPECT_EQ(playerListUpdates, 0);
  EXPECT_FALSE(storedTime.empty());
}

// An id in the turn order that matches no player still takes up its seat, so "op" at index 1 of 2
// is turned by 180 as usual.
TEST_F(ServerManagerTest, ATurnOrderNamingAnUnknownPlayerTurnsTheOthers) {
  server->SetPlayerID("me");
  ASSERT_TRUE(server->UpdateRoom(RoomJson(R"([{"id":"me"},{"id":"op"}])", R"(["ghost","op"])")));
  EXPECT_EQ(server->OpponentPlayer()->Angle(), 180);
  EXPECT_EQ(server->TurnPlayer(), server->OpponentPlayer());
  // Index 0 names "ghost", who is not in the room. The values 2 and -1 below lie just outside the
  // two entries. Each gives a null turn player instead of a read out of bounds.
  server->Room().turnIndex = 0;
  EXPECT_EQ(server->TurnPlayer(), nullptr);
  server->Room().turnIndex = 2;
  EXPECT_EQ(server->TurnPlayer(), nullptr);
  server->Room().turnIndex = -1;
  EXPECT_EQ(server->TurnPlayer(), nullptr);
}

// The scores are spread over this client, the partner and both opponents, so a reset that skips
// one of these roles leaves a total above zero.
TEST_F(ServerManagerTest, ResetClearsOnlineScoresAndLeavesOfflineOnes) {
  server->SetPlayerID("me");
  ASSERT_TRUE(server->UpdateRoom(RoomJson(
      R"([{"id":"me","partnerPlayer":"pa","score":1,"extraScore":2,"isQueenPotted":true},
          {"id":"pa","score":3},{"id":"o1","extraScore":4},{"id":"o2","isQueenPotted":true}])",
      R"(["me","o1","pa","o2"])")));
  // Adds score, extra score and one for a potted queen: "me" gives 1 + 2 + 1, "pa" 3, "o1" 4 and
  // "o2" 1, which makes 12.
  auto scored = [&] {
    int total = 0;
    for (const auto& p : server->Room().players()) {
      total += p->Score() + p->ExtraScore() + (p->IsQueenPotted() ? 1 : 0);
    }
    return total;
  };
  ASSERT_EQ(scored(), 12);

  // Either offline flag alone is enough to keep the scores, so each is tried by itself before both
  // are cleared.
  mode.offlineScreen = true;
  server->Reset();
  EXPECT_EQ(scored(), 12);
  mode.offlineScreen = false;
  mode.offlineGame = true;
  server->Reset();
  EXPECT_EQ(scored(), 12);
  mode.offlineGame = false;
  server->Reset();
  EXPECT_EQ(scored(), 0);
}

// The result is the sum modulo the number of seats: 3 + 1 and 2 + 2 both reach 4 and wrap to 0.
// The four-player room is made just to give a turn order of that length.
TEST_F(ServerManagerTest, NextTurnIndexWrapsAtTheEndOfTheTurnOrder) {
  server->OfflineRoom4Players();
  struct Case {
    int index, increment, next;
  };
  for (const Case& c :
       {Case{0, 1, 1}, Case{2, 1, 3}, Case{3, 1, 0}, Case{1, 2, 3}, Case{2, 2, 0}}) {
    EXPECT_EQ(server->turnNextIndex(c.index, c.increment), c.next) << c.index << "+" << c.increment;
  }
}

// The player list event comes at once, while the game start waits: it has not come after 0.7 s of
// frames and has come once by 0.8 s.
TEST_F(ServerManagerTest, OfflineTwoPlayerRoomSeatsTheComputerAndStartsAfterADelay) {
  mode.offlineGame = true;
  mode.offlineScreen = true;
  server->OfflineRoom2Players();

  const RoomObject& room = server->Room();
  EXPECT_EQ(room.turnIndices, (std::vector<std::string>{"Player", "_player1"}));
  EXPECT_EQ(room.turnIndex, 0);
  EXPECT_EQ(Ids(room.players()), (std::vector<std::string>{"Player", "_player1"}));
  EXPECT_EQ(server->PlayerID(), "Player");
  const PlayerObject& me = *server->CurrentPlayer();
  EXPECT_EQ(me.Name(), "Player");
  EXPECT_EQ(me.DiscType, DiscKind::White);
  EXPECT_EQ(me.Angle(), 0);
  EXPECT_EQ(me.StrikerId(), "");
  const PlayerObject& cpu = *server->OpponentPlayer();
  EXPECT_EQ(cpu.Name(), "_Player1");
  EXPECT_EQ(cpu.DiscType, DiscKind::Black);
  EXPECT_EQ(cpu.Angle(), 180);
  // With offlineScreen set the computer gets the fixed striker "s001". With it unset, as in the
  // next test, the striker is drawn.
  EXPECT_EQ(cpu.StrikerId(), "s001");
  EXPECT_EQ(server->PartnerPlayer(), nullptr);

  EXPECT_EQ(playerListUpdates, 1);
  EXPECT_EQ(gameStartsSeen, 0);
  Advance(0.7);
  EXPECT_EQ(gameStartsSeen, 0);
  Advance(0.1);
  EXPECT_EQ(gameStartsSeen, 1);
}

// The exact set shows that "s001" is not among the drawn strikers. If the five are drawn evenly, a
// given one is missed in all 60 rounds with a chance of 0.8^60, about 1.5 in a million.
TEST_F(ServerManagerTest, OfflineRoomFromTheLobbyDrawsTheComputersStrikers) {
  mode.offlineGame = true;
  std::set<std::string> drawn;
  for (int i = 0; i < 60; ++i) {
    server->OfflineRoom2Players();
    drawn.insert(server->OpponentPlayer()->StrikerId());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"s002", "s003", "s004", "s005", "s006"}));
}

TEST_F(ServerManagerTest, OfflineFourPlayerRoomPairsPartnersAcrossTheBoard) {
  mode.offlineGame = true;
  mode.offlineScreen = true;
  // A frame of zero length runs the start step without moving the clock, so the player made there
  // exists before the room is built.
  world.engine.Frame(0.0);  // the scene starts: in offline play this client is "Player_1"
  ASSERT_NE(server->CurrentPlayer(), nullptr);
  EXPECT_EQ(server->CurrentPlayer()->Name(), "Player_1");
  const auto before = server->CurrentPlayer();

  server->OfflineRoom4Players();
  const RoomObject& room = server->Room();
  // The record made at start is kept: its id is empty, so is this client's id.
  EXPECT_EQ(server->CurrentPlayer(), before);
  EXPECT_EQ(server->PlayerID(), "");
  EXPECT_EQ(room.turnIndices, (std::vector<std::string>{"", "_player1", "_player2", "_player3"}));
  // Seats are filled in turn order, so both lists agree, including the empty id of this client in
  // the first place.
  EXPECT_EQ(Ids(room.players()), room.turnIndices);
  EXPECT_EQ(server->PartnerPlayer()->id, "_player2");
  EXPECT_EQ(Ids(server->OpponentPlayersList()), (std::vector<std::string>{"_player1", "_player3"}));

  const auto& dict = room.playersDictionary;
  // Partners sit two places apart, 0 with 2 and 1 with 3. This client's link goes one way, as
  // "_player2" has no partner id, while the two opponents name each other. Partners share a disc
  // colour.
  EXPECT_EQ(before->PartnerPlayerId, "_player2");
  EXPECT_EQ(dict.Find("_player2")->PartnerPlayerId, "");
  EXPECT_EQ(dict.Find("_player1")->PartnerPlayerId, "_player3");
  EXPECT_EQ(dict.Find("_player3")->PartnerPlayerId, "_player1");
  EXPECT_EQ(before->DiscType, DiscKind::White);
  EXPECT_EQ(dict.Find("_player2")->DiscType, DiscKind::White);
  EXPECT_EQ(dict.Find("_player1")->DiscType, DiscKind::Black);
  std::vector<int> angles;
  std::vector<std::string> strikers;
  for (const auto& p : room.players()) {
    angles.push_back(p->Angle());
    strikers.push_back(p->StrikerId());
  }
  EXPECT_EQ(angles, (std::vector<int>{0, 90, 180, 270}));
  EXPECT_EQ(strikers, (std::vector<std::string>{"", "s001", "s001", "s001"}));
  EXPECT_EQ(playerListUpdates, 1);
  Advance(0.8);
  EXPECT_EQ(gameStartsSeen, 1);
}

// The report is compared as text, so the order of its keys counts as well as their values.
TEST_F(ServerManagerTest, RoomReportCarriesTheRoomIdTurnsBoardAndPlayersInOrder) {
  world.Add(physics::DiscType::Queen, 0.5f, 0.0f);
  server->SetPlayerID("me");
  ASSERT_TRUE(server->UpdateRoom(RoomJson(R"([{"id":"me"},{"id":"op"}])", R"(["me","op"])")));
  server->Room().turnCount = 6;
  server->SetRoomId("room-9");  // the client's room id is the one reported

  // "data" is empty although the room received a disc in its update: the report reads discs from
  // the board, and none is attached to the seats yet.
  EXPECT_EQ(server->RoomToJson().dump(),
            R"({"id":"room-9","turnIndex":1,"turnCount":6,"data":[],"players":[)" +
                PlayerToJSON(*server->CurrentPlayer()).dump() + "," +
                PlayerToJSON(*server->OpponentPlayer()).dump() + "]}");

  seats.board = world.world;
  // Positions go out multiplied by 2^32: 0.5 * 4294967296 = 2147483648.
  EXPECT_EQ(server->DiscPositionsToJson().dump(),
            R"([{"position":{"x":2147483648.0,"y":0.0,"z":0.0},"isPotted":false}])");
}

}  // namespace
}  // namespace online
