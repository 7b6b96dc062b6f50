// The game-server client against a scripted server of ours on loopback: the login and its
// validation, the rejoin check, game starts, room broadcasts before and after the sync,
// the plain commands, the requests with their token and field order, the aim throttle and
// reconnection.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

#include "online/game_server_fixture.h"

namespace online {
namespace {

using nlohmann::json;
using testing::GameServerTest;
using testing::kHandshakeKey;
using testing::ReceivedEvent;
using testing::Sealed;
using Strings = std::vector<std::string>;

// The default key for Broadcast() below. Tests that need a mismatch hand the client another key,
// such as "room-key-2", and keep sealing with this one.
constexpr const char* kRoomKey = "room-key-1";

// Builds a room as the server would send it. The players stand in the order of `ids`, and
// `turnIndices` is that same list, so turn index 1 in Room({me, "op"}) means "op". Both players
// start at score 3, which makes a match a tie unless a test changes a score.
json Room(const Strings& ids, const std::string& id = "room-7") {
  json players = json::array();
  for (const std::string& p : ids) players.push_back({{"id", p}, {"fbName", "N-" + p}, {"score", 3}});
  // The board holds exactly one piece, which is why the tests expect position counts of 1. Add a
  // piece here and those checks on `lastPositions` and `rejoined` fail.
  return {{"id", id},         {"isClosed", false}, {"turnIndex", 0},
          {"turnIndices", ids}, {"players", players},
          {"data", json::array({{{"position", {{"x", 1.0}, {"y", 0.0}, {"z", -2.0}}}, {"isPotted", false}}})}};
}

json Vec(float x, float y, float z) {
  return {{"x", x}, {"y", y}, {"z", z}};
}

// Turns what the client does to its surroundings into plain fields. The scene links and event
// subscriptions set up in the constructor append to lists or bump counters, and a test delivers
// server messages and then compares those fields. The links and subscriptions are in place before
// a test connects, so the events of the first login are recorded too.
class ServerManagerSocketTest : public GameServerTest {
 protected:
  ServerManagerSocketTest() {
    ServerSceneLinks links;
    links.showScreen = [this](const std::string& s) { shown.push_back(s); };
    links.showLoginLoadingBar = [this](bool on) { loadingBar = on; };
    links.showRejoinPanel = [this] { ++rejoinPanels; };
    links.showVersionExpired = [this](const std::string& m, const std::string& u) { expired = m + "|" + u; };
    links.showOkPopup = [this](const std::string& m) { popups.push_back(m); };
    // Besides recording the mode, this writes it into the fake mode flags, as the game's root
    // would. Code that reads the current mode after a rejoin or a start then sees the new one;
    // tests that play a new process clear `mode.gameMode` first.
    links.setGameMode = [this](const std::string& m) {
      gameMode = m;
      mode.gameMode = m;
    };
    links.setGameType = [this](const std::string& t) { gameType = t; };
    // The fee that a charged game start takes from the gold: 1200 before the start leaves 700
    // after it.
    links.tableFee = [] { return 500; };
    client->SetSceneLinks(std::move(links));
    match::MatchServerEvents& ev = client->Events();
    // Keeps the first and third vectors, which the tests match to the striker position and the
    // force. The middle one is not recorded, and of the board just the number of pieces is kept.
    subs.push_back(ev.OnStrikeEvent.Subscribe(
        [this](engine::Vec3 p, engine::Vec3, engine::Vec3 f, const match::Positions& pos) {
          strikes.push_back({p, f});
          lastPositions = pos.size();
        }));
    subs.push_back(ev.OnAimPositionUpdate.Subscribe([this](engine::Vec3 p, engine::Vec3) { aims.push_back(p); }));
    subs.push_back(ev.OnTurnUpdateEvent.Subscribe([this](const std::string& id) { turns.push_back(id); }));
    subs.push_back(ev.On4PlayersOtherPlayerLeft.Subscribe([this](const std::string& id) { left.push_back(id); }));
    subs.push_back(ev.OnConnectedEvent.Subscribe([this] { ++connectedEvents; }));
    subs.push_back(ev.OnDisconnectedEvent.Subscribe([this] { ++disconnectedEvents; }));
    // Adds one entry per rejoin, holding the number of pieces on the board that came with it. The
    // length of the list therefore counts rejoins, and its values tell whether the board was read.
    subs.push_back(ev.OnGameRejoinedEvent.Subscribe(
        [this](RoomObject&, const match::Positions& pos) { rejoined.push_back(pos.size()); }));
    subs.push_back(client->OnGameStartEvent.Subscribe([this](RoomObject&) { ++gameStarts; }));
    subs.push_back(client->OnPlayersListUpdatedEvent.Subscribe([this] { ++listUpdates; }));
  }

  // Delivers a command sealed without naming a key, so under the handshake key, with the token
  // beside the sealed data and not inside it. A failed ASSERT here returns from the helper alone;
  // the calling test goes on to its own checks.
  void SocketData(const json& inner, const std::string& token = "tok-game") {
    ASSERT_TRUE(Deliver("OnSocketData", {{"data", Sealed(inner)}, {"token", token}}));
  }
  // Delivers a room broadcast, sealed with the room's key and carrying no token. Pass `key` when
  // the client holds another key than kRoomKey, or to send a broadcast it must not be able to
  // open.
  void Broadcast(const json& inner, const std::string& key = kRoomKey) {
    ASSERT_TRUE(Deliver("OnBroadCastedData", {{"data", Sealed(inner, key)}}));
  }
  // The nine coordinates all differ, so a swapped field or axis shows up in the comparison. The
  // player id is read at the time of the call, so build the message after the login that assigns
  // it.
  json StrikeBroadcast() const {
    return {{"command", "OnStrike"}, {"room", Room({client->PlayerID(), "op"})},
            {"strikerPosition", Vec(1, 2, 3)}, {"collisionPoint", Vec(4, 5, 6)}, {"force", Vec(7, 8, 9)}};
  }

  // Tests read the latest screen or popup with back(), which needs at least one entry: check it
  // only after a step that must have shown something.
  Strings shown, popups;
  bool loadingBar = false;
  int rejoinPanels = 0, gameStarts = 0, listUpdates = 0, connectedEvents = 0, disconnectedEvents = 0;
  std::string expired, gameMode, gameType;
  std::vector<std::pair<engine::Vec3, engine::Vec3>> strikes;
  std::size_t lastPositions = 0;
  std::vector<engine::Vec3> aims;
  Strings turns, left;
  std::vector<std::size_t> rejoined;
  // Declared last and so destroyed first: members go in reverse order, and the subscriptions end
  // before the lists and counters that their handlers write to.
  std::vector<engine::Subscription> subs;
};

TEST_F(ServerManagerSocketTest, LoginSendsTheProfileAndVersionUnderTheTokenAndValidationRunsTheRejoinCheck) {
  ConnectAndLogin();
  ASSERT_NE(client->CurrentPlayer(), nullptr);
  EXPECT_EQ(client->CurrentPlayer()->id, client->PlayerID());
  EXPECT_FALSE(client->PlayerID().empty());
  EXPECT_EQ(connectedEvents, 1);

  // The login must be the first event the server receives. It is an event of its own and not an
  // action, hence the empty command checked below.
  const ReceivedEvent login = server.Events().front();
  EXPECT_EQ(login.name, "onLogin");
  EXPECT_EQ(login.token, "tok-backend");
  EXPECT_EQ(login.command, "");
  // Keys() is compared as a list, so the order of the fields counts as well as their names.
  EXPECT_EQ(login.Keys(), (Strings{"userId", "password", "version"}));
  EXPECT_EQ(login.actionData["userId"], "4711");
  EXPECT_EQ(login.actionData["password"], "pw-secret");
  EXPECT_DOUBLE_EQ(login.actionData["version"].get<double>(), 1.05);

  // The rejoin check after each validation, from what the last room update stored.
  struct Case {
    // One stored room and its age, with the outcome expected from the next validation.
    const char* roomId;
    std::chrono::seconds ago;
    bool rejoins;
  };
  // A rejoin needs a real room id and an age under 120 seconds. 119 s still rejoins and 120 s does
  // not, which pins the limit as exclusive. "Lobby" and the empty id are only 5 s old, so it must
  // be the id that stops them.
  const Case cases[] = {
      {"room-9", std::chrono::seconds(119), true},
      {"room-9", std::chrono::seconds(120), false},
      {"Lobby", std::chrono::seconds(5), false},
      {"", std::chrono::seconds(5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.roomId) + " " + std::to_string(c.ago.count()) + " s ago");
    // Writes the three stored values directly, in place of a room update. The time is counted back
    // from the fixed clock kNow, so the one-second difference between the first two rows cannot
    // drift while the test runs.
    prefs.SetString(profile::PlayerStats::kRoomIdKey, c.roomId);
    prefs.SetString(profile::PlayerStats::kRoomLastTimeKey, RoomLastTimeText(kNow - c.ago));
    prefs.SetString(profile::PlayerStats::kLastIdKey, "old-sid");
    // The server's action list and the panel counter keep growing over the rows, so each row is
    // measured against its own starting values.
    const std::size_t before = server.Actions().size();
    const int panels = rejoinPanels;
    ASSERT_TRUE(Deliver("OnValidated", {{"data", Sealed({{"ok", true}})}}));
    // The fence comes before the count, because a row that expects no action proves nothing while
    // a message may still be on its way.
    ASSERT_TRUE(Fence());
    const auto actions = server.Actions();
    ASSERT_EQ(actions.size(), before + (c.rejoins ? 1 : 0));
    EXPECT_EQ(rejoinPanels, panels + (c.rejoins ? 1 : 0));
    if (c.rejoins) {
      EXPECT_EQ(actions.back().command, "Reconnect");
      // The id sent is the stored one from the earlier session, by which the server can find the
      // seat, and not the id this connection was given.
      EXPECT_EQ(actions.back().actionData, OrderedJson({{"oldId", "old-sid"}}));
      EXPECT_EQ(shown.back(), "WAIT_SCREEN");
    }
  }

  // A validation that does not open with the handshake key is dropped: no rejoin.
  prefs.SetString(profile::PlayerStats::kRoomIdKey, "room-9");
  // The stored room is 0 seconds old and has a real id, so a rejoin would be due. The wrong key is
  // the one thing left that can prevent it.
  prefs.SetString(profile::PlayerStats::kRoomLastTimeKey, RoomLastTimeText(kNow));
  const std::size_t before = server.Actions().size();
  ASSERT_TRUE(Deliver("OnValidated", {{"data", Sealed({{"ok", true}}, "another-key")}}));
  ASSERT_TRUE(Fence());
  EXPECT_EQ(server.Actions().size(), before);
}

TEST_F(ServerManagerSocketTest, GameStartTakesTheRoomKeyAndOnlySyncedClientsPlayBroadcasts) {
  ConnectAndLogin();
  // Known starting values for the charge and the match count: the plain start must leave them
  // alone, and the sealed start further down must take 500 gold and add one match.
  stats.SetGold(1200);
  const int played = stats.TotalMatchesPlayed();

  // A private room's key arrives before the game starts: its broadcasts still wait.
  SocketData({{"command", "OnPrivateRoomJoined"}, {"roomKey", kRoomKey}}, "tok-private");
  EXPECT_EQ(client->RoomKey(), kRoomKey);
  EXPECT_EQ(client->Token(), "tok-private");
  // Sealed with the very key the client has just taken, so a failure to decrypt cannot explain why
  // nothing plays. What holds it back is that the client is not synced yet.
  Broadcast(StrikeBroadcast());
  Broadcast({{"command", "OnAimPositionUpdated"}, {"position", Vec(1, 1, 1)}, {"direction", Vec(0, 0, 1)}});
  EXPECT_TRUE(strikes.empty());
  EXPECT_TRUE(aims.empty());

  // The plain game start neither charges nor counts.
  ASSERT_TRUE(Deliver("OnGameStarted", Room({client->PlayerID(), "op"})));
  // This start arrives as a bare room, without key or token. It raises the start event but leaves
  // the client unsynced, so broadcasts still would not play.
  EXPECT_EQ(gameStarts, 1);
  EXPECT_EQ(stats.Gold(), 1200);
  EXPECT_FALSE(client->IsSynced());

  // The sealed start replaces key, room and token together and marks the client as synced. From
  // here on kRoomKey is the wrong key for this room.
  SocketData({{"command", "OnGameStarted"}, {"roomKey", "room-key-2"},
              {"roomData", Room({client->PlayerID(), "op"}, "room-8")}},
             "tok-start");
  EXPECT_TRUE(client->IsSynced());
  EXPECT_EQ(client->RoomKey(), "room-key-2");
  EXPECT_EQ(client->RoomId(), "room-8");
  EXPECT_EQ(client->Token(), "tok-start");
  EXPECT_EQ(gameStarts, 2);
  EXPECT_EQ(stats.Gold(), 700);
  EXPECT_EQ(stats.TotalMatchesPlayed(), played + 1);

  // A broadcast under a wrong key, or one that is not JSON, changes nothing; the next plays.
  Broadcast(StrikeBroadcast(), kRoomKey);
  ASSERT_TRUE(Deliver("OnBroadCastedData", {{"data", "not base64 at all"}}));
  Broadcast(StrikeBroadcast(), "room-key-2");
  // Exactly one strike, although four broadcasts were delivered before this one or with it: those
  // from before the sync and the one under the old key were dropped, not stored and played later.
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].first, engine::Vec3(1, 2, 3));
  EXPECT_EQ(strikes[0].second, engine::Vec3(7, 8, 9));
  EXPECT_EQ(lastPositions, 1u);
  Broadcast({{"command", "OnAimPositionUpdated"}, {"position", Vec(1, 1, 1)}, {"direction", Vec(0, 0, 1)}},
            "room-key-2");
  ASSERT_EQ(aims.size(), 1u);
  // Index 1 is looked up in the turn order {own id, "op"}, which gives "op". The broadcast spells
  // this command "OnTurnTimedout", while the directly delivered one is "OnTurnTimeOut"; the two
  // names are not interchangeable.
  Broadcast({{"command", "OnTurnTimedout"}, {"turnIndex", 1}}, "room-key-2");
  EXPECT_EQ(turns, (Strings{"op"}));
}

TEST_F(ServerManagerSocketTest, SyncedBroadcastsAndDirectDataReachTheScreens) {
  // One list shared by all the handlers below, so the final comparison checks the order across
  // different kinds of message and not just that each arrived.
  Strings seen;
  ServerSceneLinks links;
  links.showResults = [&](bool won) { seen.push_back(won ? "won" : "lost"); };
  links.chatMessage = [&](const std::string& sender, const std::string& message, int type) {
    seen.push_back(sender + ":" + message + ":" + std::to_string(type));
  };
  links.strikerIdUpdated = [&](const std::string& sender, const std::string& id) {
    seen.push_back(sender + "=" + id);
  };
  links.jammerAdded = [&](int pocket) { seen.push_back("jammer " + std::to_string(pocket)); };
  client->SetSceneLinks(std::move(links));
  // The subscription is held in a local variable so that it lasts until the end of the test; the
  // invitation is the last message delivered.
  auto challenges = client->OnFBChallengeInvitationEvent.Subscribe(
      [&](const engine::json::Json& c) { seen.push_back("challenge " + c.value("roomId", "")); });
  ConnectAndLogin();
  SocketData({{"command", "OnGameStarted"}, {"roomKey", kRoomKey}, {"roomData", Room({client->PlayerID(), "op"})}});

  Broadcast({{"command", "OnChatMessage"}, {"sender", "op"}, {"message", "3"}, {"type", 1}});
  Broadcast({{"command", "OnStrikerIdUpdated"}, {"sender", "op"}, {"id", "s005"}});
  Broadcast({{"command", "OnJammerAdded"}, {"pocketIndex", 2}});
  // The room relays a striker change to the others only: the own seat follows at once.
  client->SendStrikerId("s007");
  // A command the client does not know must pass without effect. It adds nothing to `seen`, and
  // the time-out after it is still handled.
  Broadcast({{"command", "NotATableEntry"}});
  // Equal scores: the arcade time-out is a loss, and the room is left.
  Broadcast({{"command", "OnArcadeTimeOut"}});
  EXPECT_EQ(client->RoomId(), "");
  ASSERT_TRUE(Deliver("OnSocketDataDirect",
                      {{"data", Sealed({{"command", "OnFBChallengeInvitation"}, {"roomId", "r-c"}})}}));
  // "lost" comes from the 3 to 3 tie that Room() sets up. The invitation arrives after the room
  // was left, which shows that direct data does not depend on being in a room.
  EXPECT_EQ(seen, (Strings{"op:3:1", "op=s005", "jammer 2", client->PlayerID() + "=s007", "lost",
                           "challenge r-c"}));
}

// The arcade time-out judges by the scores the server settled, not by this device's own
// count (which may include a shot the server never counted, or miss the opponent's last
// one); the match stops scoring before they are taken. Without scores the device's stand.
TEST_F(ServerManagerSocketTest, TheArcadeTimeOutShowsAndJudgesByTheServersSettledScores) {
  // The scores this device holds, those the server settled if it sent any, and what must be shown
  // and decided in the end.
  struct Case {
    const char* what;
    int ownLocal, opponentLocal;
    std::optional<std::pair<int, int>> settled;  // own, opponent
    int ownShown, opponentShown;
    const char* result;
  };
  // The first three rows are chosen so that the local scores would give the opposite result. In
  // the first, 5 to 2 would win here but the server's 3 to 4 makes it "lost"; in the third, 6 to 2
  // would win but 2 to 2 is a tie, and a tie loses.
  const Case cases[] = {
      {"ahead here, behind on the server", 5, 2, std::pair{3, 4}, 3, 4, "lost"},
      {"behind here, ahead on the server", 1, 4, std::pair{4, 1}, 4, 1, "won"},
      {"equal on the server", 6, 2, std::pair{2, 2}, 2, 2, "lost"},
      {"an older server without scores", 5, 2, std::nullopt, 5, 2, "won"},
  };
  ConnectAndLogin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strings seen;
    ServerSceneLinks links;
    links.arcadeTimedOut = [&] { seen.push_back("stop scoring"); };
    links.showResults = [&](bool won) { seen.push_back(won ? "won" : "lost"); };
    client->SetSceneLinks(std::move(links));
    // Starts a new game for each row, because the time-out at the end of the row before has left
    // the room.
    SocketData({{"command", "OnGameStarted"}, {"roomKey", kRoomKey}, {"roomData", Room({client->PlayerID(), "op"})}});
    ASSERT_NE(client->CurrentPlayer(), nullptr);
    ASSERT_NE(client->OpponentPlayer(), nullptr);
    // Set after the game start, since the room that comes with it carries a score of 3 for both
    // players.
    client->CurrentPlayer()->SetScore(c.ownLocal);
    client->OpponentPlayer()->SetScore(c.opponentLocal);
    // Without settled scores the "scores" field is left out altogether, not sent empty, which is
    // the form the last row stands for.
    json timeOut = {{"command", "OnArcadeTimeOut"}};
    if (c.settled) {
      // In the server's seat order, with an entry it cannot read that is skipped.
      timeOut["scores"] = json::array({{{"id", "op"}, {"score", c.settled->second}},
                                       {{"id", 7}, {"score", 99}},
                                       {{"id", client->PlayerID()}, {"score", c.settled->first}}});
    }
    Broadcast(timeOut);
    EXPECT_EQ(client->CurrentPlayer()->Score(), c.ownShown);
    EXPECT_EQ(client->OpponentPlayer()->Score(), c.opponentShown);
    // The order matters: scoring stops before the result is shown, so a late point cannot change
    // scores that have already been judged.
    EXPECT_EQ(seen, (Strings{"stop scoring", c.result}));
    EXPECT_EQ(client->RoomId(), "");
  }
}

TEST_F(ServerManagerSocketTest, RejoinedGameTakesModeAndBoardAndABrokenOneFallsBackToTheModeScreen) {
  ConnectAndLogin();
  json room = Room({client->PlayerID(), "a", "b", "c"});
  // The room gives its mode as text: "1" leads to ARCADE_MODE and "0" to STANDARD_MODE. The number
  // of players, four here, decides the game type.
  room["gameMode"] = "1";
  SocketData({{"command", "OnGameRejoined"}, {"roomKey", kRoomKey}, {"roomData", room}}, "tok-rejoin");
  EXPECT_TRUE(client->IsRejoined());
  EXPECT_TRUE(client->IsSynced());
  EXPECT_EQ(gameType, "PLAYERS_4");
  EXPECT_EQ(gameMode, "ARCADE_MODE");
  EXPECT_EQ(rejoined, (std::vector<std::size_t>{1}));
  EXPECT_EQ(client->Token(), "tok-rejoin");

  // Back while the turn's strike runs: the device plays it from the board it was struck
  // on, and takes the room's count of turn reports so that its next report counts.
  room["gameMode"] = "0";
  room["turnCount"] = 7;
  SocketData({{"command", "OnGameRejoined"},
              {"roomKey", kRoomKey},
              {"roomData", room},
              {"lastAction", "STRIKE"},
              {"strikeData",
               {{"strikerPosition", Vec(1, 2, 3)}, {"collisionPoint", Vec(4, 5, 6)}, {"force", Vec(7, 8, 9)}}}});
  EXPECT_EQ(rejoined.size(), 2u);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].second, engine::Vec3(7, 8, 9));
  EXPECT_EQ(lastPositions, 1u);
  EXPECT_EQ(client->Room().turnCount, 7);
  // The same room without a running strike: the strike count must stay at 1, so the earlier strike
  // is not played a second time.
  SocketData({{"command", "OnGameRejoined"}, {"roomKey", kRoomKey}, {"roomData", room}, {"lastAction", "TURN"}});
  EXPECT_EQ(strikes.size(), 1u) << "no strike runs";

  // Emptied so that the check below can tell whether a mode was set at all; otherwise the
  // STANDARD_MODE of the rejoins before would still stand there.
  gameMode.clear();
  room["gameMode"] = "arcade";
  SocketData({{"command", "OnGameRejoined"}, {"roomKey", kRoomKey}, {"roomData", room}});
  // Three earlier rejoins made three entries, and this one adds none. A mode the client cannot
  // read stops the rejoin before its event and leads to the mode screen instead.
  EXPECT_EQ(rejoined.size(), 3u);
  EXPECT_EQ(shown.back(), "MODE_SCREEN");
  EXPECT_EQ(gameMode, "");

  SocketData({{"command", "OnInvitationDeclined"}, {"name", "Asha"}});
  EXPECT_EQ(popups.back(), "Asha isn't available at the moment");
}

// A device that comes back in a new process has no mode chosen yet. The room's mode is
// taken before its records: every score is the room's, and the device's next turn report
// hands them back as they were, not as zeros.
TEST_F(ServerManagerSocketTest, ARejoinInANewProcessKeepsTheRoomsScoresAndReportsThemBack) {
  // Stands for a fresh process, where nobody has picked a mode. It has to be cleared before the
  // rejoin, as the fake flags otherwise name a mode from the start.
  mode.gameMode.clear();
  ConnectAndLogin();
  json room = Room({client->PlayerID(), "op"});
  // Entry 1 is "op", because Room() keeps the order of the ids. The 8 differs from the default 3,
  // so a score that was lost or mixed up between the seats would show.
  room["players"][1]["score"] = 8;
  room["players"][1]["extraScore"] = 1;
  room["gameMode"] = "0";
  SocketData({{"command", "OnGameRejoined"}, {"roomKey", kRoomKey}, {"roomData", room}});
  EXPECT_EQ(gameMode, "STANDARD_MODE");
  const auto op = client->Room().playersDictionary.Find("op");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->Score(), 8);
  EXPECT_EQ(op->ExtraScore(), 1);
  ASSERT_NE(client->CurrentPlayer(), nullptr);
  EXPECT_EQ(client->CurrentPlayer()->Score(), 3);

  const std::size_t before = server.Actions().size();
  client->SendTurnCompleteData();
  // The report travels over a real socket, so the test waits for the action count to grow before
  // it reads the last one.
  ASSERT_TRUE(RunUntil([&] { return server.Actions().size() > before; }));
  const ReceivedEvent report = server.Actions().back();
  ASSERT_EQ(report.command, "UpdateTurnIndex");
  // Collected by id, so the check does not depend on the order in which the report lists the
  // players.
  std::map<std::string, int> scores;
  for (const auto& player : report.actionData["players"])
    scores[player["id"].get<std::string>()] = player["score"].get<int>();
  EXPECT_EQ(scores, (std::map<std::string, int>{{client->PlayerID(), 3}, {"op", 8}}));
}

// In arcade each device is the authority on its own score, once it has one. Back from a
// drop it keeps what it scored in the room while this process lives; back in a new process
// (or in another room) it takes its points from the server's room, so that its next turn
// report does not wipe them.
class ArcadeRejoinTest : public ServerManagerSocketTest {
 protected:
  // An arcade room in which entry 0 is this device and entry 1 is "op", fixed at score 5 and
  // multiplier 2. The own id is read at each call, so a room built after a reconnection lists the
  // new id.
  json ArcadeRoom(int ownScore, int ownMultiplier, const std::string& id = "room-7") {
    json room = Room({client->PlayerID(), "op"}, id);
    room["gameMode"] = "1";
    room["players"][0]["score"] = ownScore;
    room["players"][0]["multiplier"] = ownMultiplier;
    room["players"][1]["score"] = 5;
    room["players"][1]["multiplier"] = 2;
    return room;
  }
  void Rejoin(const json& room) {
    SocketData({{"command", "OnGameRejoined"}, {"roomKey", kRoomKey}, {"roomData", room}});
  }
  // The scores and multipliers, by id, of the turn report this device sends next.
  std::map<std::string, std::pair<int, int>> NextReport() {
    // Stays empty when no report arrives in time. The caller's comparison then fails with a
    // readable difference, where reading the last action could have returned an older one.
    std::map<std::string, std::pair<int, int>> out;
    const std::size_t before = server.Actions().size();
    client->SendTurnCompleteData();
    if (!RunUntil([&] { return server.Actions().size() > before; })) return out;
    const ReceivedEvent report = server.Actions().back();
    EXPECT_EQ(report.command, "UpdateTurnIndex");
    for (const auto& player : report.actionData["players"])
      out[player["id"].get<std::string>()] = {player["score"].get<int>(), player["multiplier"].get<int>()};
    return out;
  }
  using Report = std::map<std::string, std::pair<int, int>>;
};

TEST_F(ArcadeRejoinTest, ARejoinInANewProcessTakesItsOwnScoreFromTheRoomAndReportsIt) {
  mode.gameMode.clear();
  ConnectAndLogin();
  // The device has no score of its own yet, so it must adopt the room's 12 and 3, and the report
  // then hands the same pair back.
  Rejoin(ArcadeRoom(12, 3));
  EXPECT_EQ(gameMode, "ARCADE_MODE");
  ASSERT_NE(client->CurrentPlayer(), nullptr);
  EXPECT_EQ(client->CurrentPlayer()->Score(), 12);
  EXPECT_EQ(client->CurrentPlayer()->Multiplier(), 3);
  EXPECT_EQ(NextReport(), (Report{{client->PlayerID(), {12, 3}}, {"op", {5, 2}}}));

  // From then on the device's own score is the one that counts, whatever the room says.
  client->CurrentPlayer()->SetScore(15);
  // The room repeats its old 12 after the device has reached 15. The 15 must survive, because the
  // score adopted at the first rejoin now counts as the device's own.
  Rejoin(ArcadeRoom(12, 3));
  EXPECT_EQ(client->CurrentPlayer()->Score(), 15);
}

TEST_F(ArcadeRejoinTest, ARejoinInTheSameProcessKeepsWhatTheDeviceScoredInThatRoomOnly) {
  ConnectAndLogin();
  Rejoin(ArcadeRoom(12, 3));
  // Shots the server has not heard of when the connection drops.
  client->CurrentPlayer()->SetScore(20);
  client->CurrentPlayer()->SetMultiplier(4);
  // The reconnection brings a new player id. The score therefore has to be kept by room and device
  // and not found again by the old id, and the check that the ids differ makes sure this case is
  // really tested.
  const std::string first = client->PlayerID();
  server.Drop();
  // Both counts run from the start of the test: the first login made them 1, this reconnection
  // makes them 2 and the next one 3. Waiting for the login as well ensures that the new session is
  // under way before the rejoin.
  ASSERT_TRUE(RunUntil([&] { return Handled("OnConnected") == 2 && CountNamed("onLogin") == 2; }));
  ASSERT_NE(client->PlayerID(), first);

  Rejoin(ArcadeRoom(12, 3));
  EXPECT_EQ(client->CurrentPlayer()->Score(), 20);
  EXPECT_EQ(client->CurrentPlayer()->Multiplier(), 4);
  EXPECT_EQ(NextReport(), (Report{{client->PlayerID(), {20, 4}}, {"op", {5, 2}}}));

  // A drop and a rejoin into another room: nothing of this room's score goes along.
  server.Drop();
  ASSERT_TRUE(RunUntil([&] { return Handled("OnConnected") == 3 && CountNamed("onLogin") == 3; }));
  // Another room id with lower values: had the 20 and 4 from "room-7" been carried along, they
  // would show here in place of 2 and 1.
  Rejoin(ArcadeRoom(2, 1, "room-8"));
  EXPECT_EQ(client->CurrentPlayer()->Score(), 2);
  EXPECT_EQ(client->CurrentPlayer()->Multiplier(), 1);
}

TEST_F(ServerManagerSocketTest, PlainCommandsChangeWhatTheyName) {
  ConnectAndLogin();
  const std::string me = client->PlayerID();
  // A command with its data, the size of the room it meets and the checks to run once it has been
  // handled.
  struct Case {
    const char* command;
    bool fourPlayers;
    json data;
    std::function<void()> check;
  };
  // The checks capture by reference and run after delivery, so they see the client as the command
  // left it. The data, by contrast, is built here once, with the id that `me` holds at this point.
  const std::vector<Case> cases = {
      {"RoomJoined2Players", false,
       {{"id", "r-2"}, {"players", json::array({{{"id", "x"}, {"fbName", "Xi"}, {"fbId", "fx"}}})}},
       [&] {
         EXPECT_EQ(client->RoomId(), "r-2");
         // One player remains, although the room held two before: the command replaces the player
         // list and does not add to it.
         ASSERT_EQ(client->Room().userCount(), 1);
         auto x = client->Room().playersDictionary.Find("x");
         ASSERT_NE(x, nullptr);
         EXPECT_EQ(x->Name(), "Xi");
         EXPECT_EQ(x->FBId(), "fx");
       }},
      {"PlayerIDChanged", true, {{"oldId", "a"}, {"newId", "a2"}},
       [&] {
         // The record moves to the new key, and the turn order follows at index 1, where "a"
         // stood. If only one of them changed, a later turn would name a player who cannot be
         // found.
         auto moved = client->Room().playersDictionary.Find("a2");
         ASSERT_NE(moved, nullptr);
         EXPECT_TRUE(moved->IsConnected());
         EXPECT_FALSE(client->Room().playersDictionary.Contains("a"));
         EXPECT_EQ(client->Room().turnIndices[1], "a2");
       }},
      {"PlayerOffline", false, {{"id", "op"}},
       [&] { EXPECT_FALSE(client->Room().playersDictionary.Find("op")->IsConnected()); }},
      {"RoomDoesntExist", false, {{"id", "sid-new"}},
       [&] {
         EXPECT_EQ(client->PlayerID(), "sid-new");
         EXPECT_EQ(client->RoomId(), "");
         EXPECT_EQ(shown.back(), "LOBBY_SCREEN");
       }},
      {"RoomLeft", false, json::object(), [&] { EXPECT_EQ(client->RoomId(), ""); }},
      {"AllOpponentsLeft", false, json::object(), [&] { EXPECT_EQ(client->RoomId(), ""); }},
      {"PartnerUpdate", true, {{"PartnerID", "b"}},
       [&] { EXPECT_EQ(client->CurrentPlayer()->PartnerPlayerId, "b"); }},
      {"OpponentLeft", false, {{"id", "op"}, {"room", Room({me, "op"})}},
       [&] {
         // With two players, the opponent leaving ends the match: the room is left even though the
         // message carries one, and the four-player event stays silent.
         EXPECT_EQ(client->RoomId(), "");
         EXPECT_TRUE(left.empty());
       }},
      {"OpponentLeft", true, {{"id", "c"}, {"room", Room({me, "a", "b"}, "room-after")}},
       [&] {
         // With four players the match goes on. The event names who left, and the room in the
         // message takes the place of the old one.
         EXPECT_EQ(left, (Strings{"c"}));
         EXPECT_EQ(client->RoomId(), "room-after");
       }},
      {"OnTurnTimeOut", false, {{"turnIndex", 1.9}},
       [&] {
         // The index arrives as 1.9 and is cut down to 1, not rounded to 2, which would lie past
         // the end of the two-player turn order.
         EXPECT_EQ(client->Room().turnIndex, 1);
         EXPECT_EQ(turns, (Strings{"op"}));
       }},
      // Past the turn order: dropped, nothing changes.
      {"OnTurnTimeOut", false, {{"turnIndex", 5}},
       [&] {
         EXPECT_EQ(client->Room().turnIndex, 0);
         EXPECT_TRUE(turns.empty());
       }},
      {"OnAimPositionUpdated", false, {{"position", Vec(3, 0, 4)}, {"direction", Vec(0, 0, 1)}},
       [&] { EXPECT_EQ(aims, (std::vector<engine::Vec3>{engine::Vec3(3, 0, 4)})); }},
      {"OnVersionExpired", false, {{"message", "Update"}, {"url", "https://example.org/get"}},
       [&] { EXPECT_EQ(expired, "Update|https://example.org/get"); }},
      {"OnDisconnected", false, json(),
       [&] {
         EXPECT_EQ(shown.back(), "LOGIN_SCREEN");
         EXPECT_TRUE(loadingBar);
         EXPECT_EQ(disconnectedEvents, 1);
       }},
      {"RoomChanged", false, json::object(), [&] { EXPECT_EQ(client->RoomId(), "room-7"); }},
  };
  // Every row starts from the same state, because earlier rows change the player id or leave the
  // room. Recorded lists that a row expects to be empty or to hold one entry are cleared as well;
  // a new row that checks another counter has to reset it here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    client->SetPlayerID(me);
    ASSERT_TRUE(client->UpdateRoom(c.fourPlayers ? Room({me, "a", "b", "c"}) : Room({me, "op"})));
    turns.clear();
    left.clear();
    aims.clear();
    disconnectedEvents = 0;
    ASSERT_TRUE(Deliver(c.command, c.data));
    c.check();
  }

  // "PlayerRejoined" takes the new id, empties the players and asks for the state.
  const std::size_t syncs = CountNamed("GetSynced");
  ASSERT_TRUE(Deliver("PlayerRejoined", {{"id", "sid-back"}}));
  EXPECT_EQ(client->PlayerID(), "sid-back");
  EXPECT_TRUE(client->Room().playersDictionary.empty());
  // Measured against the count taken before delivery, so requests for the state made earlier in
  // the test do not satisfy the wait.
  EXPECT_TRUE(RunUntil([&] { return CountNamed("GetSynced") == syncs + 1; }));
}

TEST_F(ServerManagerSocketTest, RequestsCarryTheTokenAndTheirFieldsInOrder) {
  // Not connected yet: dropped, not queued for later.
  client->Join2PlayersRoom();
  ConnectAndLogin();
  // A fixed id and a matching room come before the requests, since many of them describe the
  // current player and the room, and the player record must exist before its category is set.
  client->SetPlayerID("me");
  ASSERT_TRUE(client->UpdateRoom(Room({"me", "op"})));
  client->CurrentPlayer()->roomCategory = 2;
  client->UpdateToken("tok-now");

  // The fields that describe the player, in the order they are sent. Join4PlayersRoom sends just
  // these; other requests append their own fields after them through with().
  const Strings player = {"id", "partnerPlayer", "roomCategory", "fbId", "fbName", "isQueenPotted",
                          "discColor", "score", "multiplier", "extraScore", "strikerId"};
  auto with = [&](Strings extra) {
    Strings keys = player;
    keys.insert(keys.end(), extra.begin(), extra.end());
    return keys;
  };
  struct Case {
    std::function<void()> send;
    const char* command;
    Strings keys;
  };
  // The rows are sent from top to bottom and compared with the server's actions by position. The
  // checks after the loop use fixed indices, such as 7 for "LeaveTheRoom", so a row inserted
  // higher up shifts them.
  const std::vector<Case> cases = {
      {[&] { client->Join2PlayersRoom(); }, "Join2PlayersRoom", with({"gameMode"})},
      {[&] { client->Join4PlayersRoom(); }, "Join4PlayersRoom", player},
      {[&] { client->JoinElectionRoom("ABC"); }, "JoinElectionRoom", with({"party"})},
      {[&] { client->CreatePrivateRoom("fb-o", "Olu"); }, "CreatePrivateRoom",
       with({"gameMode", "defaultUserCount", "opponent"})},
      {[&] { client->CreatePrivateRoom4Players("p", "o1", "o2"); }, "CreatePrivateRoom",
       with({"gameMode", "defaultUserCount", "partnerId", "opponentId", "opponentId2"})},
      {[&] { client->JoinPrivateRoom("r-5"); }, "JoinPrivateRoom", with({"roomId"})},
      {[&] { client->OnPrivateRoomInvitationDeclined("r-5"); }, "DeclinePrivateRoomInvitation",
       {"roomId", "name"}},
      {[&] { client->LeaveTheRoom(); }, "LeaveTheRoom", {"roomId"}},
      {[&] { client->SendStrikeData(engine::Vec3(1), engine::Vec3(2), engine::Vec3(3), {}, true); },
       "Strike", {"strikerPosition", "collisionPoint", "force", "turnIndex", "players", "isBD", "data"}},
      {[&] { client->SendTurnCompleteData(); }, "UpdateTurnIndex",
       {"id", "turnIndex", "turnCount", "data", "players"}},
      {[&] { client->SendChatMessage("7", true); }, "ChatMessage", {"message", "type"}},
      {[&] { client->SendJammerData(3); }, "OnJammerAdded", {"pocketIndex"}},
      {[&] { client->SendStrikerId("s003"); }, "OnStrikerIdUpdated", {"id"}},
      {[&] { client->GetOnlineFriends({"f1", "f2"}); }, "GetOnlineFriends", {"friendsIdsList"}},
      {[&] { client->SendFBLogin("fb", "fire", "Name", 12.0f, {"f1"}); }, "OnFBLogin",
       {"fbId", "fbName", "userId", "firebaseToken", "friendsIds"}},
  };
  // The server cleared the room id: "LeaveTheRoom" still names the room of the record.
  client->SetRoomId("");
  client->bLeaveTheRoom();  // no bot in the room: nothing
  for (const Case& c : cases) c.send();
  // Waits for at least the expected number and then fences, so that a surplus request also has
  // time to arrive before the exact count is checked.
  ASSERT_TRUE(RunUntil([&] { return server.Actions().size() >= cases.size(); }));
  ASSERT_TRUE(Fence());
  const auto actions = server.Actions();
  ASSERT_EQ(actions.size(), cases.size()) << "the request made before the connection is not sent";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].command);
    EXPECT_EQ(actions[i].token, "tok-now");
    EXPECT_EQ(actions[i].command, cases[i].command);
    EXPECT_EQ(actions[i].Keys(), cases[i].keys);
  }
  // Requests carry the mode as a number, while the rooms that come from the server carry it as
  // text.
  EXPECT_EQ(actions[0].actionData["gameMode"], 0);
  EXPECT_EQ(actions[0].actionData["roomCategory"], 2);
  // "room-7" comes from the room record, as the client's own room id was emptied before the
  // requests were sent.
  EXPECT_EQ(actions[7].actionData["roomId"], "room-7");
  EXPECT_EQ(actions[8].actionData["isBD"], true);
  EXPECT_EQ(actions[9].actionData["turnCount"], 1);
  EXPECT_EQ(actions[10].actionData["type"], 1);
  // nlohmann::json compares an integer and a floating-point number by value, so this accepts both
  // 12 and 12.0.
  EXPECT_EQ(actions[14].actionData["userId"], 12);
  // The own striker changes as soon as the request is made, without waiting for an answer from the
  // server.
  EXPECT_EQ(client->CurrentPlayer()->StrikerId(), "s003");
}

TEST_F(ServerManagerSocketTest, AimThrottleSendsTheLatestAimAtMostOncePerFixedStep) {
  ConnectAndLogin();
  // Picks the aim updates out of the server's actions and returns their x values in order of
  // arrival. The test gives each aim its own x, so the list tells which ones were sent.
  auto aimsSent = [&] {
    std::vector<float> xs;
    for (const ReceivedEvent& e : server.Actions()) {
      if (e.command == "UpdateAimPosition") xs.push_back(e.actionData["position"]["x"].get<float>());
    }
    return xs;
  };
  // The first aim waits 0.45 s of fixed steps; of two aims pending, the second goes.
  client->UpdateAimPosition(engine::Vec3(1, 0, 0), engine::Vec3(0, 0, 1), false);
  client->UpdateAimPosition(engine::Vec3(2, 0, 0), engine::Vec3(0, 0, 1), false);
  // 20 steps of 0.02 s make 0.40 s, just short of the 0.45 s wait. The 10 steps after the check
  // bring it to 0.60 s, and by then one aim has gone: x = 2, because the second replaced the
  // first.
  for (int i = 0; i < 20; ++i) world.engine.Frame(0.02);  // 0.40 s
  ASSERT_TRUE(Fence());
  EXPECT_TRUE(aimsSent().empty());
  for (int i = 0; i < 10; ++i) world.engine.Frame(0.02);
  ASSERT_TRUE(Fence());
  EXPECT_EQ(aimsSent(), (std::vector<float>{2}));

  // From then on each pending aim goes on the next fixed step, the latest of them.
  client->UpdateAimPosition(engine::Vec3(3, 0, 0), engine::Vec3(0, 0, 1), false);
  client->UpdateAimPosition(engine::Vec3(4, 0, 0), engine::Vec3(0, 0, 1), true);
  world.engine.Frame(0.02);
  // Five more steps with no new aim. None may repeat the last one, so the list ends as {2, 4},
  // with 3 replaced by 4 before it could be sent.
  for (int i = 0; i < 5; ++i) world.engine.Frame(0.02);
  ASSERT_TRUE(Fence());
  EXPECT_EQ(aimsSent(), (std::vector<float>{2, 4}));
  const auto actions = server.Actions();
  EXPECT_EQ(actions.back().Keys(), (Strings{"position", "direction", "roomId", "roomKey", "isBD"}));
  // The flag belongs to the aim that was sent: the dropped aim 3 had false, and aim 4 had true.
  EXPECT_EQ(actions.back().actionData["isBD"], true);
}

TEST_F(ServerManagerSocketTest, ServerDroppingTheConnectionLeadsToANewLogin) {
  ConnectAndLogin();
  const std::string first = client->PlayerID();
  server.Drop();
  // Stops as soon as the disconnection has been handled, so the login screen is checked before the
  // reconnection moves things on.
  ASSERT_TRUE(RunUntil([&] { return Handled("OnDisconnected") >= 1; }));
  EXPECT_EQ(shown.back(), "LOGIN_SCREEN");
  // The client reconnects and logs in by itself; the test makes no call for it. The first count is
  // what the client has handled, the second what has reached the server.
  ASSERT_TRUE(RunUntil([&] { return Handled("OnConnected") == 2 && CountNamed("onLogin") == 2; }));
  EXPECT_NE(client->PlayerID(), first);
  EXPECT_EQ(connectedEvents, 2);
  EXPECT_EQ(server.Connections().size(), 2u);
}

TEST_F(ServerManagerSocketTest, APrivateRoomStartTakesItsPlayerCountFromTheRoomAndItsModeFromGameMode) {
  ConnectAndLogin();
  struct Case {
    Strings ids;
    const char* mode;
    const char* type;
    const char* gameMode;
  };
  // The mode goes from standard to arcade and back, so a value left over from the row before would
  // fail the next one. The type likewise has to drop from four players to two.
  const std::vector<Case> cases = {
      {{client->PlayerID(), "b", "c", "d"}, "0", "PLAYERS_4", "STANDARD_MODE"},
      {{client->PlayerID(), "b"}, "1", "PLAYERS_2", "ARCADE_MODE"},
      {{client->PlayerID(), "b"}, "0", "PLAYERS_2", "STANDARD_MODE"},
  };
  for (const Case& c : cases) {
    json room = Room(c.ids, "private-1");
    room["gameMode"] = c.mode;
    // This command names its fields "key" and "room", where "OnGameStarted" has "roomKey" and
    // "roomData". The client has to read both forms, so keep the names apart when changing either
    // message.
    SocketData({{"command", "OnGameStartedAndPrivateRoomJoined"}, {"key", kRoomKey}, {"room", room}},
               "tok-private");
    EXPECT_EQ(gameType, c.type) << c.ids.size() << " players";
    EXPECT_EQ(gameMode, c.gameMode) << c.mode;
    EXPECT_TRUE(client->IsSynced());
    EXPECT_EQ(client->RoomKey(), kRoomKey);
    EXPECT_EQ(shown.back(), "WAIT_SCREEN");
  }
}

}  // namespace
}  // namespace online
