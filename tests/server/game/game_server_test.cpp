// The game server on loopback, driven by our wire client as a raw Socket.IO client: the
// login, matchmaking into rooms, bot seats after a shortened bot wait, and hostile
// requests that must be refused one log line each while the server goes on serving.
#include "server/game/game_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "online/table_coins.h"
#include "server/game/game_server_test_support.h"
#include "server/socketio/socket_io_test_support.h"

namespace server::game {
namespace {

using nlohmann::json;
using online::wire::SocketIoClientEvent;
using socketio::testing::LogCapture;
using socketio::testing::RecordingClient;
using socketio::testing::WaitUntil;
using Kind = SocketIoClientEvent::Kind;
using namespace std::chrono_literals;

using testing::Account;
using testing::Decrypt;
using testing::Envelope;
using testing::LoginData;

// Each test gets its own scratch store and accounts, and starts the server itself, so it can
// choose the times it needs. Clients are locals of the test body and so close before TearDown
// stops the server.
class GameServerTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::OpenScratchStore("/tmp/carrom-game-test-XXXXXX", dir_, store_); }
  // The order matters: the server was started with a reference to the store, so it has to go
  // first, and the directory is removed only once the store that was opened in it is gone.
  void TearDown() override {
    server_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The defaults are long so that a test sees no bot, time-out or expired seat it did not ask for.
  // A test of one of these times passes a shorter value for it.
  void StartServer(std::chrono::milliseconds botWait = 10s,
                   std::chrono::milliseconds turnTime = 20s,
                   std::chrono::milliseconds rejoinWindow = 2min) {
    GameSettings settings;
    // Port 0 lets the system pick a free port, so test runs do not collide; Connect asks the
    // server which one it got.
    settings.port = 0;
    settings.botWait = botWait;
    settings.turnTime = turnTime;
    settings.rejoinWindow = rejoinWindow;
    std::string error;
    server_ = GameServer::Start(*store_, settings, error);
    ASSERT_NE(server_, nullptr) << error;
  }

  // The key is what data for this account is sealed with. Tests give their accounts different
  // keys, so a message sealed for the wrong player cannot be opened by the right one.
  Account NewAccount(const std::string& key) {
    Account account;
    testing::OpenAccount(*store_, key, account);
    return account;
  }

  // Connects and waits for the greeting; the client's id is in the greeting.
  std::unique_ptr<RecordingClient> Connect() { return testing::ConnectTo(server_->Port()); }

  // A client logged in as `account`.
  std::unique_ptr<RecordingClient> LoggedIn(const Account& account) {
    // The login is complete when this returns: callers join at once, and the refusal test counts
    // OnValidated without waiting for it.
    auto client = Connect();
    testing::LogIn(*client, account);
    return client;
  }

  // Sends any request, not only joins: strikes, chat, leaving and reconnecting all go through
  // here. The command and its data are sealed with the account's key inside an "action" event.
  // Nothing is awaited, so the caller has to wait for the effect.
  static void Join(RecordingClient& client, const Account& account, const std::string& command,
                   json data) {
    client.client.Emit("action", Envelope(account.token, account.key, command, std::move(data)));
  }

  // Searches backwards, so the newest event of that name wins, and gives null if there is none. It
  // looks only at what the client has already taken in, so wait or drain first. The pointer leads
  // into client.seen; use it before the client receives more.
  static const SocketIoClientEvent* Last(const RecordingClient& client, const std::string& name) {
    for (auto it = client.seen.rbegin(); it != client.seen.rend(); ++it)
      if (it->kind == Kind::kEvent && it->name == name) return &*it;
    return nullptr;
  }

  // The id belongs to the connection, not to the account: a player who connects again has a new
  // one, which is what the rejoin test relies on. Empty if no greeting has come.
  static std::string IdOf(const RecordingClient& client) {
    const SocketIoClientEvent* greeting = Last(client, "OnConnected");
    return greeting ? greeting->Data().value("id", "") : "";
  }

  // Waits for the socket data "OnGameStarted" and opens it with the player's own key.
  static json GameStarted(RecordingClient& client, const Account& account,
                          std::chrono::milliseconds timeout = 5s) {
    // On a time-out the nullptr becomes a JSON null, and text that does not parse becomes a
    // discarded value instead of an exception. Neither is an object, so callers check is_object()
    // to cover both.
    if (!client.WaitFor(Kind::kEvent, 1, "OnSocketData", timeout)) return nullptr;
    const SocketIoClientEvent* event = Last(client, "OnSocketData");
    // The token travels unsealed beside the data and tells the client which session, and so which
    // key, the data is for.
    EXPECT_EQ(event->Data()["token"], account.token);
    return json::parse(Decrypt(event->Data()["data"], account.key), nullptr, false);
  }

  // Members are destroyed in reverse order, so keep the server declared after the store it refers
  // to.
  std::string dir_;
  std::unique_ptr<store::Store> store_;
  std::unique_ptr<GameServer> server_;
};

// One good login, one with an old version, then a table of bad ones. The old version gets an
// answer of its own with a text to show, while the bad logins get OnDisconnected and a log line.
TEST_F(GameServerTest, LoginIsAcceptedOnlyWithALiveTokenOfTheNamedAccountAndACurrentVersion) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  {
    auto client = Connect();
    EXPECT_FALSE(IdOf(*client).empty());
    client->client.Emit("onLogin", Envelope(alice.token, alice.key, "", LoginData(alice)));
    ASSERT_TRUE(client->WaitFor(Kind::kEvent, 1, "OnValidated"));
    const json validated = json::parse(
        Decrypt(Last(*client, "OnValidated")->Data()["data"], alice.key), nullptr, false);
    EXPECT_EQ(validated["id"], IdOf(*client)) << "sealed with the session's handshake key";
  }
  {
    auto client = Connect();
    // The version is a float widened to double, so what is sent is about 1.03999996 and not 1.04.
    // The server has to cope with that rounding when it compares versions.
    client->client.Emit("onLogin", Envelope(alice.token, alice.key, "",
                                            LoginData(alice, static_cast<double>(1.04f))));
    ASSERT_TRUE(client->WaitFor(Kind::kEvent, 1, "OnVersionExpired"));
    EXPECT_TRUE(Last(*client, "OnVersionExpired")->Data()["message"].is_string());
    EXPECT_EQ(client->Count(Kind::kEvent, "OnValidated"), 0u);
  }

  Account wrongPassword = alice;
  wrongPassword.password = "not-hers";
  // Bob's token and key are valid and alice's id and password are right. Only a check that the
  // token belongs to the account named in the data can refuse this.
  Account otherAccount = bob;  // bob's live token naming alice's account
  otherAccount.id = alice.id;
  otherAccount.password = alice.password;
  struct Case {
    const char* what;
    json envelope;
  };
  // Each row spoils one thing and leaves the rest valid, so a refusal points at one check. "12x"
  // starts with digits on purpose: a conversion that stops at the first other character would read
  // it as user 12.
  const std::vector<Case> cases = {
      {"an unknown token", Envelope("no-such-token", alice.key, "", LoginData(alice))},
      {"a token of another account", Envelope(bob.token, bob.key, "", LoginData(otherAccount))},
      {"a wrong password", Envelope(alice.token, alice.key, "", LoginData(wrongPassword))},
      {"data sealed with another key", Envelope(alice.token, bob.key, "", LoginData(alice))},
      {"a user id that is no number",
       Envelope(alice.token, alice.key, "",
                {{"userId", "12x"}, {"password", "p"}, {"version", 1.05}})},
      {"no envelope at all", json("hello")},
  };
  // A new log capture and a new connection for each row, so that the counts of exactly one cannot
  // include lines from the row before.
  for (const Case& c : cases) {
    LogCapture log;
    auto client = Connect();
    client->client.Emit("onLogin", c.envelope);
    // OnDisconnected is an event the server sends, not the end of the transport. The join that
    // follows still reaches the server, which is how the test can see it refused.
    ASSERT_TRUE(client->WaitFor(Kind::kEvent, 1, "OnDisconnected")) << c.what;
    EXPECT_EQ(client->Count(Kind::kEvent, "OnValidated"), 0u) << c.what;
    EXPECT_EQ(log.CountContaining("login refused"), 1u) << c.what;
    // A refused connection reaches no room.
    Join(*client, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
    // Emit returns before the server has handled the message, so log lines and server counts are
    // polled with a limit rather than read once.
    EXPECT_TRUE(WaitUntil([&] { return log.CountContaining("not logged in") == 1; }, 2s)) << c.what;
  }
  EXPECT_EQ(server_->Waiting(), 0u);
}

// Carol's join is sent between the other two and differs only in its mode. A server that paired
// players by arrival alone could put her in alice's room.
TEST_F(GameServerTest, TwoPlayersOfOneTableAndModeShareARoomAndEachOpensTheStartWithHisOwnKey) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  const Account carol = NewAccount("KeyCarol03");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  auto c = LoggedIn(carol);
  Join(*a, alice, "Join2PlayersRoom",
       {{"gameMode", 0}, {"roomCategory", 2}, {"fbName", "Alice"}, {"strikerId", "s003"}});
  Join(*c, carol, "Join2PlayersRoom", {{"gameMode", 1}, {"roomCategory", 2}});  // another mode
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 2}, {"fbName", "Bob"}});

  const json startA = GameStarted(*a, alice);
  const json startB = GameStarted(*b, bob);
  ASSERT_TRUE(startA.is_object());
  ASSERT_TRUE(startB.is_object());
  // Decrypt gives an empty string when the key does not fit, so empty here means that bob cannot
  // read alice's start.
  EXPECT_TRUE(Decrypt(Last(*a, "OnSocketData")->Data()["data"], bob.key).empty())
      << "alice's start does not open with bob's key";
  EXPECT_EQ(startA["command"], "OnGameStarted");
  // The start is sealed for each player separately, but the room key inside it is shared: both
  // need the same one to open the room's broadcasts.
  EXPECT_EQ(startA["roomKey"], startB["roomKey"]);
  EXPECT_GE(startA["roomKey"].get<std::string>().size(), 10u);
  EXPECT_EQ(startA["roomData"], startB["roomData"]);

  const json& room = startA["roomData"];
  for (const char* field : {"id", "isClosed", "turnIndex", "turnIndices", "players", "data"})
    EXPECT_TRUE(room.contains(field)) << field;
  EXPECT_EQ(room["turnIndex"], 0);
  // The mode is sent as the number 0 in the join but stands in the room as the string "0".
  EXPECT_EQ(room["gameMode"], "0");
  ASSERT_EQ(room["turnIndices"].size(), 2u);
  // Compared as sets because the test does not assume who gets the first seat; joining first does
  // not promise it.
  EXPECT_EQ(std::set<std::string>(room["turnIndices"].begin(), room["turnIndices"].end()),
            (std::set<std::string>{IdOf(*a), IdOf(*b)}));
  ASSERT_EQ(room["players"].size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const json& player = room["players"][i];
    EXPECT_EQ(player["id"], room["turnIndices"][i]) << "players are listed in turn order";
    EXPECT_EQ(player["discColor"], i == 0 ? 1 : 0) << "the first shooter plays white";
    EXPECT_EQ(player["bd"], false);
    EXPECT_EQ(player["roomCategory"], 2);
    EXPECT_EQ(player["fbName"], player["id"] == IdOf(*a) ? "Alice" : "Bob");
  }
  EXPECT_EQ(c->Count(Kind::kEvent, "OnSocketData"), 0u) << "carol waits for an arcade game";
  EXPECT_EQ(server_->Rooms(), 1u);
  // Carol is the one still waiting: the pair left the queue when their room was made.
  EXPECT_EQ(server_->Waiting(), 1u);
}

// Alice wants a room of two and bob a room of four, so they cannot fill each other's seats and
// each room has to be completed with bots, one for alice and three for bob.
TEST_F(GameServerTest, BotSeatsFillTheRoomOnceTheBotWaitIsOver) {
  StartServer(300ms);
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  Join(*b, bob, "Join4PlayersRoom", {{"roomCategory", 0}});
  // Half of the 300 ms bot wait: long enough for a bot seated too early to show, short enough to
  // stay clear of the real one.
  std::this_thread::sleep_for(150ms);
  // Count sees only events the client has taken in. Without the drain a start that had already
  // arrived would go unnoticed and the check for zero would pass for nothing.
  a->Drain();
  EXPECT_EQ(a->Count(Kind::kEvent, "OnSocketData"), 0u) << "no bot before the wait is over";

  const json two = GameStarted(*a, alice);
  ASSERT_TRUE(two.is_object());
  const json& players = two["roomData"]["players"];
  ASSERT_EQ(players.size(), 2u);
  for (const json& player : players) {
    if (player["id"] == IdOf(*a)) continue;
    EXPECT_EQ(player["bd"], true);
    EXPECT_FALSE(player["fbName"].get<std::string>().empty()) << "a bot has a name of its own";
    // rfind with position 0 can match only at the start, so this asks whether a bot's id begins
    // with "bd".
    EXPECT_EQ(player["id"].get<std::string>().rfind("bd", 0), 0u);
  }

  const json four = GameStarted(*b, bob);
  ASSERT_TRUE(four.is_object());
  const json& room = four["roomData"];
  ASSERT_EQ(room["players"].size(), 4u);
  // Bot names are gathered in a set, where a repeated name would count once: three bots with two
  // names between them would give a size of 2.
  std::set<std::string> names;
  for (std::size_t i = 0; i < 4; ++i) {
    const json& player = room["players"][i];
    // Bob is the only person in the room, so every seat but his must be marked as a bot.
    EXPECT_EQ(player["bd"], player["id"] != IdOf(*b));
    EXPECT_EQ(player["discColor"], i % 2 == 0 ? 1 : 0) << "facing seats share a colour";
    // The partner sits two places on, wrapping round: seat 0 has seat 2, and seat 3 has (3 + 2) %
    // 4 = 1. The colours by seat are 1, 0, 1, 0, so partners play the same one.
    EXPECT_EQ(player["partnerPlayer"], room["turnIndices"][(i + 2) % 4])
        << "facing seats are partners";
    if (player["bd"] == true) names.insert(player["fbName"].get<std::string>());
  }
  EXPECT_EQ(names.size(), 3u) << "the bots of one room have different names";
  EXPECT_EQ(server_->Waiting(), 0u);
}

// All rows go over alice's one connection, which has to survive them and then play. The server
// closes a connection that is refused too often, as a later test shows with 60 requests, so keep
// this table well below that.
TEST_F(GameServerTest, HostileRequestsAreRefusedWithOneLogLineAndTheServerGoesOnServing) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  auto a = LoggedIn(alice);
  const std::string huge(5000, 'x');
  struct Case {
    const char* what;
    // The row holds the event name and the raw payload, so it can also send unknown events and
    // data that is no envelope.
    std::string event;
    json data;
    const char* logged;
  };
  // The rows after bob's carry alice's own token and key, so each gets past those checks and fails
  // on its content alone. Table 0.5 is there because cutting off the fraction would make it table
  // 0, which exists.
  const std::vector<Case> cases = {
      {"an event nobody serves", "DropTables", json::object(), "not an event this server serves"},
      {"a request without an envelope", "action", json::array({1, 2}), "request refused"},
      {"bob's token on alice's connection", "action",
       Envelope(bob.token, bob.key, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}}),
       "the token is another account's"},
      {"a table out of range", "action",
       Envelope(alice.token, alice.key, "Join2PlayersRoom",
                {{"gameMode", 0}, {"roomCategory", 99}}),
       "roomCategory is not a table number"},
      {"a fractional table", "action",
       Envelope(alice.token, alice.key, "Join2PlayersRoom",
                {{"gameMode", 0}, {"roomCategory", 0.5}}),
       "roomCategory is not a table number"},
      {"a game mode that does not exist", "action",
       Envelope(alice.token, alice.key, "Join2PlayersRoom", {{"gameMode", 7}, {"roomCategory", 0}}),
       "gameMode is neither 0 nor 1"},
      {"a name far too long", "action",
       Envelope(alice.token, alice.key, "Join2PlayersRoom",
                {{"gameMode", 0}, {"roomCategory", 0}, {"fbName", huge}}),
       "fbName is not a string"},
      {"a striker id of the wrong type", "action",
       Envelope(alice.token, alice.key, "Join2PlayersRoom",
                {{"gameMode", 0}, {"roomCategory", 0}, {"strikerId", 3}}),
       "strikerId is not a string"},
      {"actionData that is not an object", "action",
       Envelope(alice.token, alice.key, "Join2PlayersRoom", json::array()),
       "actionData is not an object"},
      {"an unknown request", "action",
       Envelope(alice.token, alice.key, "GiveMeCoins", json::object()),
       "not a request this server serves"},
  };
  // Two counts for each row: the expected reason once, and the word "refused" once in all, which
  // would show a request that is logged twice. Nobody waiting means that the bad join was not
  // queued either.
  for (const Case& c : cases) {
    LogCapture log;
    a->client.Emit(c.event, c.data);
    EXPECT_TRUE(WaitUntil([&] { return log.CountContaining(c.logged) == 1; }, 2s)) << c.what;
    EXPECT_EQ(log.CountContaining("refused"), 1u) << c.what;
    EXPECT_EQ(server_->Waiting(), 0u) << c.what;
  }
  // Waiting twice is refused too, and the first join still stands.
  {
    LogCapture log;
    // Both joins go over the same connection. One is taken and the other refused, and the count of
    // one shows that the refusal did not remove the first from the queue.
    Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
    Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
    EXPECT_TRUE(WaitUntil([&] { return log.CountContaining("already waiting") == 1; }, 2s));
    EXPECT_EQ(server_->Waiting(), 1u);
  }
  // Still serving: a second player completes the room.
  auto b = LoggedIn(bob);
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  // Alice sends nothing new here: it is her join from before the refusal that bob's completes.
  EXPECT_TRUE(GameStarted(*a, alice).is_object());
  EXPECT_TRUE(GameStarted(*b, bob).is_object());
  // In a room now: another join is refused.
  LogCapture log;
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  EXPECT_TRUE(WaitUntil([&] { return log.CountContaining("already in a room") == 1; }, 2s));
}

// Two ways out of the queue, a lost connection and a request to leave. Afterwards carol joins the
// same table and mode, where anyone left behind would be matched with her at once.
TEST_F(GameServerTest, AWaitingPlayerWhoLeavesOrDropsIsNoLongerMatched) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  const Account carol = NewAccount("KeyCarol03");
  {
    // Destroying the client at the end of this block is what drops the connection, so the client
    // must not outlive it.
    auto gone = LoggedIn(alice);
    Join(*gone, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
    ASSERT_TRUE(WaitUntil([&] { return server_->Waiting() == 1; }, 2s));
  }  // the connection drops
  ASSERT_TRUE(WaitUntil([&] { return server_->Waiting() == 0; }, 5s));
  auto b = LoggedIn(bob);
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  ASSERT_TRUE(WaitUntil([&] { return server_->Waiting() == 1; }, 2s));
  Join(*b, bob, "LeaveTheRoom", {{"roomId", ""}});
  ASSERT_TRUE(WaitUntil([&] { return server_->Waiting() == 0; }, 2s));
  auto c = LoggedIn(carol);
  Join(*c, carol, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  // No event says that a match did not happen, so the server gets time to make a wrong one. That
  // would show as one room and nobody waiting; the 10 s bot wait is too long to interfere.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server_->Rooms(), 0u);
  EXPECT_EQ(server_->Waiting(), 1u);
}

// The room broadcasts `client` has received, opened with the room key, in order.
std::vector<json> Broadcasts(const RecordingClient& client, const std::string& roomKey) {
  std::vector<json> out;
  for (const SocketIoClientEvent& event : client.seen) {
    // Starts and rejoin answers come as OnSocketData and are sealed with a player's key; only room
    // broadcasts are sealed with the room key.
    if (event.kind != Kind::kEvent || event.name != "OnBroadCastedData") continue;
    out.push_back(json::parse(Decrypt(event.Data()["data"], roomKey), nullptr, false));
  }
  return out;
}

// Adds 1 for each match. The is_object test has to come first: value() throws on anything else,
// such as the discarded value Broadcasts keeps for a message it could not open.
std::size_t CountCommand(const std::vector<json>& messages, const std::string& command) {
  std::size_t count = 0;
  for (const json& message : messages)
    count += message.is_object() && message.value("command", "") == command;
  return count;
}

TEST_F(GameServerTest, AStrikeReachesTheOtherPlayerOnlyTurnsTimeOutAndADroppedPlayerIsReported) {
  // A 400 ms turn lets the clock pass it during the test, and a 400 ms rejoin window lets the
  // dropped player's seat run out. Both strikes below have to arrive while the first seat still
  // has its turn, so put no waits before them.
  StartServer(10s, 400ms, 400ms);
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  const json start = GameStarted(*a, alice);
  ASSERT_TRUE(GameStarted(*b, bob).is_object());
  const std::string roomKey = start["roomKey"];
  // The server decides who sits first, so the rest of the test speaks of the shooter and the other
  // instead of alice and bob.
  const bool aliceFirst = start["roomData"]["turnIndices"][0] == IdOf(*a);
  RecordingClient& shooter = aliceFirst ? *a : *b;
  RecordingClient& other = aliceFirst ? *b : *a;
  const Account& shooterAccount = aliceFirst ? alice : bob;
  const Account& otherAccount = aliceFirst ? bob : alice;

  // Coordinates are sent multiplied by this factor, 2 to the power 32: a position of -2.5 goes out
  // as -10737418240.
  const double unit = 4294967296.0;
  auto vector = [](double x, double z) { return json{{"x", x}, {"y", 0.0}, {"z", z}}; };
  json strike = {{"strikerPosition", vector(-2.5 * unit, 0)},
                 {"collisionPoint", vector(-2.4 * unit, 0)},
                 {"force", vector(5 * unit, 0)},
                 {"turnIndex", 0},
                 {"players", json::array()},
                 {"isBD", false},
                 {"data", json::array({{{"position", vector(0, 0)}, {"isPotted", false}}})}};
  {
    LogCapture log;
    // The wrong player strikes first, and the real strike is sent only once the refusal is logged.
    // A single broadcast afterwards therefore proves that the refused one was not passed on.
    Join(other, otherAccount, "Strike", strike);
    EXPECT_TRUE(WaitUntil([&] { return log.CountContaining("a strike out of turn") == 1; }, 2s));
  }
  Join(shooter, shooterAccount, "Strike", strike);
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "OnBroadCastedData"));
  const std::vector<json> received = Broadcasts(other, roomKey);
  ASSERT_EQ(received.size(), 1u) << "the refused strike went nowhere";
  EXPECT_EQ(received[0]["command"], "OnStrike");
  EXPECT_EQ(received[0]["force"], strike["force"]);
  std::this_thread::sleep_for(100ms);
  shooter.Drain();
  // Only strikes are counted, because a turn time-out may also have reached the shooter by now and
  // is allowed to.
  EXPECT_EQ(CountCommand(Broadcasts(shooter, roomKey), "OnStrike"), 0u)
      << "never back to the shooter";

  // Nobody reports the turn: the clock passes it, and both hear of it.
  ASSERT_TRUE(WaitUntil(
      [&] {
        // The clients are drained on every poll, since nothing else takes in new events here. At
        // least one is asked for, as the clock keeps running and further time-outs may follow.
        a->Drain();
        b->Drain();
        return CountCommand(Broadcasts(*a, roomKey), "OnTurnTimedout") >= 1 &&
               CountCommand(Broadcasts(*b, roomKey), "OnTurnTimedout") >= 1;
      },
      3s));
  // Broadcasts are in order of arrival and the loop stops at the first time-out. Later ones pass
  // the turn on again and would carry another index.
  for (const json& message : Broadcasts(other, roomKey))
    if (message["command"] == "OnTurnTimedout") {
      EXPECT_EQ(message["turnIndex"], 1) << "the first time-out gives the turn to the second seat";
      break;
    }

  // The shooter's connection drops: the other hears he is offline, then, once the rejoin
  // window is over, that he left and the match is won.
  const std::string goneId = IdOf(shooter);
  shooter.client.Close();
  // PlayerOffline comes when the drop is noticed; the next two come only after the rejoin window.
  // With two players, the one who left is all the opponents there were, so both events are due.
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "PlayerOffline"));
  EXPECT_EQ(Last(other, "PlayerOffline")->Data()["id"], goneId);
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "OpponentLeft"));
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "AllOpponentsLeft"));
  ASSERT_TRUE(WaitUntil([&] { return server_->Rooms() == 0; }, 2s)) << "the room closes";
  // A request for the closed room is answered with the lobby.
  Join(other, otherAccount, "ChatMessage", {{"message", "hello?"}, {"type", 0}});
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "RoomDoesntExist"));
  EXPECT_EQ(Last(other, "RoomDoesntExist")->Data()["id"], IdOf(other));
}

// The 800 ms window is used both ways: alice has to be back within it the first time, and the
// second time the test waits until it has passed. Anything slow added before her first rejoin can
// make that fail.
TEST_F(GameServerTest, ADroppedPlayerRejoinsHisSeatWithinTheWindowAndNotAfterIt) {
  StartServer(10s, 20s, 800ms);
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 1}, {"roomCategory", 3}});
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 1}, {"roomCategory", 3}});
  const json start = GameStarted(*a, alice);
  ASSERT_TRUE(start.is_object());
  const std::string oldId = IdOf(*a);
  a->client.Close();
  ASSERT_TRUE(b->WaitFor(Kind::kEvent, 1, "PlayerOffline"));

  // Bob cannot take alice's seat.
  auto reconnect = [&](RecordingClient& client, const Account& account) {
    // The answer waited for is one more than those already received, so an earlier OnSocketData on
    // the same client cannot be taken for the reply.
    const std::size_t before = client.Count(Kind::kEvent, "OnSocketData");
    Join(client, account, "Reconnect", {{"oldId", oldId}});
    EXPECT_TRUE(client.WaitFor(Kind::kEvent, before + 1, "OnSocketData"));
    const SocketIoClientEvent* event = Last(client, "OnSocketData");
    return event ? json::parse(Decrypt(event->Data()["data"], account.key), nullptr, false)
                 : json();
  };
  // A second connection of bob's with a valid login and the right old id, so only the owner of the
  // seat can be the reason for the refusal. Alice rejoins after it, which shows that the failed
  // try did not use up the seat.
  auto thief = LoggedIn(bob);
  EXPECT_EQ(reconnect(*thief, bob)["command"], "OnRejoinedError");

  auto back = LoggedIn(alice);
  const json rejoined = reconnect(*back, alice);
  ASSERT_EQ(rejoined["command"], "OnGameRejoined");
  // The room key stays the same across a rejoin, so those who stayed need no new one.
  EXPECT_EQ(rejoined["roomKey"], start["roomKey"]);
  EXPECT_EQ(rejoined["roomData"]["gameMode"], "1");
  // The new id takes the place of the old one in the turn order. Those still in the room know the
  // player by the old id, so PlayerIDChanged gives them both.
  const json& order = rejoined["roomData"]["turnIndices"];
  const std::set<std::string> ids(order.begin(), order.end());
  EXPECT_EQ(ids.count(IdOf(*back)), 1u) << "the seat has his new id";
  EXPECT_EQ(ids.count(oldId), 0u);
  ASSERT_TRUE(b->WaitFor(Kind::kEvent, 1, "PlayerIDChanged"));
  EXPECT_EQ(Last(*b, "PlayerIDChanged")->Data()["oldId"], oldId);
  EXPECT_EQ(Last(*b, "PlayerIDChanged")->Data()["newId"], IdOf(*back));

  // Sent without an envelope: the server answers from the connection's own seat in the room.
  back->client.Emit("GetSynced");
  ASSERT_TRUE(back->WaitFor(Kind::kEvent, 1, "SyncingData"));
  const json& synced = Last(*back, "SyncingData")->Data();
  EXPECT_EQ(synced["id"], start["roomData"]["id"]);
  EXPECT_TRUE(synced.contains("lastAction"));
  EXPECT_TRUE(synced["strikeData"].is_object());

  // Past the window the seat is gone for good.
  const std::string secondId = IdOf(*back);
  back->client.Close();
  // OpponentLeft is the sign that the window has run out, so the late attempt needs no sleep of
  // its own.
  ASSERT_TRUE(b->WaitFor(Kind::kEvent, 1, "OpponentLeft", 5s));
  auto late = LoggedIn(alice);
  Join(*late, alice, "Reconnect", {{"oldId", secondId}});
  ASSERT_TRUE(late->WaitFor(Kind::kEvent, 1, "OnSocketData"));
  EXPECT_EQ(json::parse(Decrypt(Last(*late, "OnSocketData")->Data()["data"], alice.key))["command"],
            "OnRejoinedError");
}

TEST_F(GameServerTest, HostileFramesAtARunningRoomChangeNothingAndTheRoomPlaysOn) {
  // The default turn of 20 s is needed here: the test expects no broadcast at all and the first
  // turn still running at the end, and a time-out would break both.
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  const Account eve = NewAccount("KeyEve0003");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  // Eve is logged in but joins nothing, so her requests pass the login check and fail only for
  // want of a room.
  auto e = LoggedIn(eve);
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  const json start = GameStarted(*a, alice);
  ASSERT_TRUE(GameStarted(*b, bob).is_object());
  const std::string roomId = start["roomData"]["id"];
  const std::string roomKey = start["roomKey"];
  const bool aliceFirst = start["roomData"]["turnIndices"][0] == IdOf(*a);
  RecordingClient& shooter = aliceFirst ? *a : *b;
  RecordingClient& other = aliceFirst ? *b : *a;
  const Account& shooterAccount = aliceFirst ? alice : bob;

  const double unit = 4294967296.0;
  auto vector = [](double x, double z) { return json{{"x", x}, {"y", 0.0}, {"z", z}}; };
  json strike = {{"strikerPosition", vector(-2.5 * unit, 0)},
                 {"collisionPoint", vector(-2.4 * unit, 0)},
                 {"force", vector(5 * unit, 0)},
                 {"isBD", false},
                 {"data", json::array()}};
  // Builds the frame by hand so that good and broken ones take the same raw path. The 4 is an
  // Engine.IO message and the 2 a Socket.IO event, followed by the array of event name and
  // argument.
  auto action = [&](const std::string& command, const json& data) {
    return "42" + json::array(
                      {"action", Envelope(shooterAccount.token, shooterAccount.key, command, data)})
                      .dump();
  };
  auto otherAction = [&](const std::string& command, const json& data) {
    const Account& account = aliceFirst ? bob : alice;
    return "42" + json::array({"action", Envelope(account.token, account.key, command, data)}).dump();
  };
  json tooStrong = strike;
  // The length is 4.3 times the square root of 2, about 6.08, while the strike of 5 along one axis
  // is accepted at the end. A limit checked on each axis separately would let this through.
  tooStrong["force"] = vector(4.3 * unit, 4.3 * unit);  // each axis alone is within reach
  json wrongType = strike;
  wrongType["force"] = "fast";
  // The room's board as the game started, with one disc moved a little: a strike or a
  // report from it is not the referee's board.
  json movedBoard = start["roomData"]["data"];
  // 65536 is one 65536th of a unit, about 0.000015, so even a shift nobody could see must count as
  // a different board.
  movedBoard[1]["position"]["x"] = movedBoard[1]["position"]["x"].get<double>() + 65536.0;
  json otherBoard = strike;
  // The plain strike lists no bodies and is accepted later, so it is the moved disc that gets this
  // one refused.
  otherBoard["data"] = movedBoard;
  // The report names the right room and passes the turn to the second seat, so it gets as far as
  // the referee, whose board it contradicts.
  const json forgedReport = {{"id", roomId},
                             {"turnIndex", 1},
                             {"turnCount", 1},
                             {"data", movedBoard},
                             {"players", json::array()}};
  struct Case {
    const char* what;
    RecordingClient* from;
    std::string frame;
    const char* logged;
  };
  // The logged text shows how far a frame got: "dropped" for one that is no readable message, the
  // other texts for a request that was read and then turned down. The truncated JSON and the
  // unknown packet types never become a request.
  const std::vector<Case> cases = {
      {"bad JSON", &shooter, "42[\"action\",{\"token\":", "dropped"},
      {"an envelope of the wrong type", &shooter, R"(42["action","Strike"])", "request refused"},
      {"a token that is a number", &shooter, R"(42["action",{"token":5,"data":"x"}])",
       "request refused"},
      {"a frame over the size limit", &shooter,
       action("ChatMessage", {{"message", std::string(70 * 1024, 'x')}, {"type", 0}}), "dropped"},
      {"a force beyond the strongest shot", &shooter, action("Strike", tooStrong),
       "longer than the strongest shot"},
      {"aim for another room", &shooter,
       action(
           "UpdateAimPosition",
           {{"position", vector(0, 0)}, {"direction", vector(unit, 0)}, {"roomId", "elsewhere"}}),
       "aim for another room"},
      {"leaving a room the sender is not in", &shooter,
       action("LeaveTheRoom", {{"roomId", "elsewhere"}}), "a room the sender is not in"},
      {"a turn report for another room", &shooter,
       action("UpdateTurnIndex", {{"id", "elsewhere"},
                                  {"turnIndex", 1},
                                  {"turnCount", 1},
                                  {"data", json::array()},
                                  {"players", json::array()}}),
       "a turn report for another room"},
      {"an Engine.IO packet of no known type", &shooter, "9garbage", "dropped"},
      {"a Socket.IO packet of no known type", &shooter, "49[\"action\"]", "dropped"},
      {"a strike with a force of the wrong type", &shooter, action("Strike", wrongType),
       "force is not a vector"},
      {"a strike out of turn", &other, otherAction("Strike", strike), "a strike out of turn"},
      {"a strike from another board than the room's", &shooter, action("Strike", otherBoard),
       "another board than the room's"},
      {"a forged turn report", &shooter, action("UpdateTurnIndex", forgedReport),
       "the turn report disagrees with the referee of room"},
      {"a chat message from somebody in no room", e.get(),
       "42" + json::array({"action", Envelope(eve.token, eve.key, "ChatMessage",
                                              {{"message", "hi"}, {"type", 0}})})
                  .dump(),
       "in no room"},
      {"a strike from somebody in no room", e.get(),
       "42" + json::array({"action", Envelope(eve.token, eve.key, "Strike", strike)}).dump(),
       "in no room"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The send itself is asserted because most rows share the shooter's connection: if an earlier
    // frame had cost him that, the later rows would test nothing.
    ASSERT_TRUE(c.from->client.SendRawFrame(c.frame)) << c.what;
    EXPECT_TRUE(WaitUntil([&] { return log.CountContaining(c.logged) == 1; }, 2s)) << c.what;
    EXPECT_EQ(server_->Rooms(), 1u) << c.what;
  }
  std::this_thread::sleep_for(100ms);
  other.Drain();
  e->Drain();
  EXPECT_TRUE(Broadcasts(other, roomKey).empty()) << "nothing reached the room";
  // One answer for each of eve's two requests: having no room is logged and also told to the
  // sender.
  EXPECT_EQ(e->Count(Kind::kEvent, "RoomDoesntExist"), 2u);
  // The room is as the game started: the referee's board, the first turn, no strike.
  other.client.Emit("GetSynced");
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "SyncingData"));
  const json& synced = Last(other, "SyncingData")->Data();
  // The whole board is compared with the one in the start message, so a refused strike or report
  // that had moved even one body would show.
  EXPECT_EQ(synced["data"], start["roomData"]["data"]);
  EXPECT_EQ(synced["data"].size(), 24u) << "every body of the board, jammers included";
  EXPECT_EQ(synced["turnIndex"], 0);
  EXPECT_EQ(synced["lastAction"], "START");

  // The room plays on: the real strike goes through.
  Join(shooter, shooterAccount, "Strike", strike);
  ASSERT_TRUE(other.WaitFor(Kind::kEvent, 1, "OnBroadCastedData"));
  EXPECT_EQ(Broadcasts(other, roomKey).at(0)["room"]["id"], roomId);
}

// Alice leaves on purpose rather than dropping, so the result is booked at once and not after the
// rejoin window, which is 2 minutes here.
TEST_F(GameServerTest, TheStoreBooksTheTableFeeAtTheStartAndTheWinAndLossWhenAPlayerLeaves) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  // Taken from alice but used for bob as well: both accounts are opened in the same way and start
  // with equal counters. Give them different starting values and the checks on bob need their own
  // copy.
  const store::Counters before = store_->GetAccount(alice.id).value.counters;
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 1}});
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 1}});
  ASSERT_TRUE(GameStarted(*a, alice).is_object());
  ASSERT_TRUE(GameStarted(*b, bob).is_object());
  // What the game books on each device for table 1: the fee and a match at the start,
  // the win for the one who stays.
  const std::int64_t fee = online::TableFee(1);
  // Reads the store afresh on each call. The bookings may land after the players have seen the
  // events, so the first checks poll it.
  auto counters = [&](const Account& account) {
    return store_->GetAccount(account.id).value.counters;
  };
  ASSERT_TRUE(WaitUntil([&] { return counters(alice).gold == before.gold - fee; }, 2s));
  ASSERT_TRUE(WaitUntil([&] { return counters(bob).gold == before.gold - fee; }, 2s));
  EXPECT_EQ(counters(alice).totalMatchesPlayed, before.totalMatchesPlayed + 1);

  Join(*a, alice, "LeaveTheRoom", {{"roomId", ""}});
  ASSERT_TRUE(WaitUntil([&] { return counters(bob).won == before.won + 1; }, 2s));
  store::Counters expectedBob = before;
  // The fee stays paid and the win is added on top. With a fee of 100 and a win of 200, for
  // instance, the winner would end 100 above where he began.
  expectedBob.gold += -fee + online::TableWin(1);
  expectedBob.won += 1;
  expectedBob.totalMatchesPlayed += 1;
  // Comparing the whole set of counters also catches one that should not have changed.
  EXPECT_EQ(counters(bob), expectedBob);
  // Bob's win being in the store does not show that alice's loss is there too, so it is awaited
  // separately.
  ASSERT_TRUE(WaitUntil([&] { return counters(alice).lost == before.lost + 1; }, 2s));
  EXPECT_EQ(counters(alice).won, before.won);
  EXPECT_EQ(counters(alice).gold, before.gold - fee);
}

TEST_F(GameServerTest, AnAimFloodIsCutToTheAimRateAndTheRoomPlaysOn) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  Join(*a, alice, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  Join(*b, bob, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  const json start = GameStarted(*a, alice);
  ASSERT_TRUE(GameStarted(*b, bob).is_object());
  const bool aliceFirst = start["roomData"]["turnIndices"][0] == IdOf(*a);
  RecordingClient& shooter = aliceFirst ? *a : *b;
  RecordingClient& other = aliceFirst ? *b : *a;
  const Account& shooterAccount = aliceFirst ? alice : bob;
  // The aim is valid in every way, with the right room and the shooter's own turn, so only the
  // rate can hold any of it back.
  const json aim = {{"position", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
                    {"direction", {{"x", 4294967296.0}, {"y", 0.0}, {"z", 0.0}}},
                    {"roomId", start["roomData"]["id"]},
                    {"isBD", false}};
  LogCapture log;
  for (int i = 0; i < 100; ++i) Join(shooter, shooterAccount, "UpdateAimPosition", aim);
  std::this_thread::sleep_for(500ms);
  other.Drain();
  // With no strike and a 20 s turn, aim updates are the only broadcasts in this room, so counting
  // the event without opening it is enough. The bounds are wide because the exact number depends
  // on how fast the flood arrives.
  const std::size_t relayed = other.Count(Kind::kEvent, "OnBroadCastedData");
  EXPECT_GE(relayed, 30u) << "the burst goes through";
  EXPECT_LE(relayed, 70u) << "the rest is dropped";
  EXPECT_EQ(log.CountContaining("aim updates a second"), 1u) << "one line for the flood";
  // Too many aim updates are dropped without costing the player his connection, unlike the refused
  // requests in the next test.
  EXPECT_TRUE(shooter.client.IsConnected());
}

TEST_F(GameServerTest, AConnectionThatKeepsBeingRefusedIsClosed) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  auto a = LoggedIn(alice);
  LogCapture log;
  for (int i = 0; i < 60; ++i) a->client.Emit("Nonsense", json::object());
  // This is the end of the transport itself, which has no event name, and not the OnDisconnected
  // event of a refused login.
  EXPECT_TRUE(a->WaitFor(Kind::kDisconnected, 1, {}, 5s));
  EXPECT_EQ(log.CountContaining("closed after"), 1u);
  // The server goes on serving others.
  auto again = LoggedIn(alice);
  // The same account can log in again straight away: the closing hits the connection and not the
  // player.
  EXPECT_EQ(again->Count(Kind::kEvent, "OnValidated"), 1u);
}

// Election rooms: two players of any parties meet in a queue of their own (an ordinary
// two-player join waits elsewhere), a party that is not the election's is refused, a
// striker chosen before the room has nobody to tell and is no error, and the room's winner
// (here the one who stays) counts one win for his party in the store.
TEST_F(GameServerTest, ElectionPlayersOfAnyPartiesMeetAndTheWinnersPartyGetsTheWin) {
  StartServer();
  const Account alice = NewAccount("KeyAlice01");
  const Account bob = NewAccount("KeyBob0002");
  const Account carol = NewAccount("KeyCarol03");
  const Account mallory = NewAccount("KeyMallo04");
  auto a = LoggedIn(alice);
  auto b = LoggedIn(bob);
  auto c = LoggedIn(carol);
  auto m = LoggedIn(mallory);
  // Started after the logins and kept to the end, so the counts cover all that follows, including
  // the booking of the win.
  LogCapture log;
  Join(*a, alice, "OnStrikerIdUpdated", {{"id", "e001"}});
  Join(*c, carol, "Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}});
  // The quote and the SQL in this name would do harm if it were pasted into a statement. It has to
  // be refused as no party of the election, and the party statistics at the end show that it left
  // no row.
  Join(*m, mallory, "JoinElectionRoom", {{"party", "Robert'); DROP TABLE party_wins;--"}});
  // The party is sent in small letters and comes back as PTI in the room, so the case of the name
  // must not matter.
  Join(*a, alice, "JoinElectionRoom", {{"party", "pti"}, {"strikerId", "e001"}});
  Join(*b, bob, "JoinElectionRoom", {{"party", "PML"}, {"strikerId", "e002"}});

  const json startA = GameStarted(*a, alice);
  ASSERT_TRUE(startA.is_object());
  ASSERT_TRUE(GameStarted(*b, bob).is_object());
  // Maps each player's id to party and striker as one text, such as "PTI/e001", so the comparison
  // does not depend on the seat order.
  std::map<std::string, std::string> parties;
  for (const json& player : startA["roomData"]["players"])
    parties[player["id"]] = player["party"].get<std::string>() + "/" + player["strikerId"].get<std::string>();
  EXPECT_EQ(parties, (std::map<std::string, std::string>{{IdOf(*a), "PTI/e001"}, {IdOf(*b), "PML/e002"}}));
  EXPECT_TRUE(
      WaitUntil([&] { return log.CountContaining("party is not a party of the election") == 1; }, 2s));
  EXPECT_EQ(a->Count(Kind::kEvent, "RoomDoesntExist"), 0u);
  EXPECT_EQ(log.CountContaining("OnStrikerIdUpdated refused"), 0u);
  EXPECT_EQ(c->Count(Kind::kEvent, "OnSocketData"), 0u) << "carol waits for an ordinary room";
  // Her join is taken on the matchmaking strand, which may not have run it yet.
  EXPECT_TRUE(WaitUntil([&] { return server_->Waiting() == 1; }, 2s));

  Join(*a, alice, "LeaveTheRoom", {{"roomId", ""}});
  // The log line follows the booking, so once it is there the store can be read without polling.
  ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("a win for party PML booked") == 1; }, 5s));
  const auto stats = store_->PartiesStats();
  ASSERT_TRUE(stats.ok());
  // A single row: alice's party has played but not won, and playing alone adds none.
  ASSERT_EQ(stats.value.size(), 1u);
  EXPECT_EQ(stats.value[0].partyName, "PML");
  EXPECT_EQ(stats.value[0].winCount, 1);
}

}  // namespace
}  // namespace server::game
