// The game's client of the game server against the real servers, in this process on free
// loopback ports: player A is the game's own stack (the backend client signing up over
// real HTTP, ServerManager connecting to the address the sign-up hands out, the screens'
// room requests and the striker's strike sender); player B, when there is one, is a raw
// Socket.IO client that signs up the same way and speaks the login envelope itself.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/account_backend.h"
#include "app/game_server_link.h"
#include "engine/backend.h"
#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "match/match_server_events.h"
#include "online/crypto/crypto_utility.h"
#include "online/db_script.h"
#include "online/room_test_support.h"
#include "online/server_manager.h"
#include "online/wire/socket_io_client.h"
#include "profile/player_stats.h"
#include "server/server.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using online::CoreUtils::Utilities::CryptoUtility;
using online::wire::SocketIoClientEvent;

bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
               std::chrono::milliseconds timeout = 5s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (step) step();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// One profile signed up on the backend by the game's backend client over real HTTP; what
// the game server needs of it afterwards is kept.
struct SignedUp {
  std::string uid, password, key, token, socketUrl;
};

// The game's account and game-server stack in a scene of its own.
class GameStack {
 public:
  GameStack(const std::filesystem::path& folder, const server::RunningServer& servers)
      : prefs_(folder / "prefs.json"),
        credentials_("test", folder / "credentials.json", nullptr),
        stats(prefs_, credentials_),
        settings_(engine::AssetsDir() / "settings.json", folder / "none.json",
                  {{"backendBaseUrl", servers.BackendUrl()},
                   {"backendRsaPublicKey", servers.PublicKeyXml()}}) {
    online::DBScript::Services services;
    services.stats = &stats;
    services.server.Connect = [this](const std::string& url) {
      account.socketUrl = url;
      if (server != nullptr) server->Connect(url);
    };
    db = &engine::GameObject::Create("DBScript").AddComponent<online::DBScript>(std::move(services));
    established_ = db->OnConnectionEstablishedEvent.Subscribe([this](const std::string& token) {
      if (server != nullptr) server->OnDBConnectionEstablished(token);
    });
  }

  // Adds the game-server client as the app wires it to the backend client.
  void AddServerManager() {
    socketOptions.connectTimeoutMs = 2000;
    socketOptions.reconnectDelayMs = 20;
    socketOptions.reconnectDelayMaxMs = 100;
    online::ServerManager::Services services;
    services.mode = &mode;
    services.seats = &seats;
    services.prefs = &prefs_;
    services.db = db;
    services.socketOptions = &socketOptions;
    server = &engine::GameObject::Create("ServerManager")
                  .AddComponent<online::ServerManager>(services);
    link = std::make_unique<GameServerLink>(*server);
    commands_ = server->OnCommandEvent.Subscribe(
        [this](const std::string& command) { handled.push_back(command); });
  }

  // The scene starts (the handshake), and the sign-up runs to its end.
  void SignUp() {
    engine.Frame(1.0 / 60.0);
    engine::HeadlessBackend backend;
    FinishBackendRequests(engine, backend, *db, 30.0);
    ASSERT_TRUE(db->IsLoggedIn());
    account = SignedUp{stats.UId(), stats.Password(), db->Key(), db->Token(), account.socketUrl};
    ASSERT_EQ(account.socketUrl.rfind("ws://127.0.0.1:", 0), 0u) << account.socketUrl;
  }

  void Frame() { engine.Frame(0.02); }
  std::size_t Handled(const std::string& command) const {
    return static_cast<std::size_t>(std::count(handled.begin(), handled.end(), command));
  }

 private:
  engine::Prefs prefs_;
  engine::CredentialStore credentials_;

 public:
  profile::PlayerStats stats;

 private:
  engine::Settings settings_;

 public:
  engine::Engine engine{5};
  online::DBScript* db = nullptr;
  online::ServerManager* server = nullptr;
  std::unique_ptr<GameServerLink> link;
  online::testing::FakeMode mode;
  online::testing::FakeSeats seats;
  online::wire::SocketIoClientOptions socketOptions;
  SignedUp account;
  std::vector<std::string> handled;

 private:
  engine::Subscription established_;
  engine::Subscription commands_;
};

// The envelope of a request as the game seals it: the token, and the command with its data
// under the handshake key.
json Envelope(const SignedUp& account, const std::string& command, const json& actionData) {
  const json inner = {{"command", command}, {"actionData", actionData}};
  return {{"token", account.token},
          {"data", CryptoUtility::Encrypt(inner.dump(), account.key).value}};
}

json Opened(const json& sealed, const std::string& key) {
  if (!sealed.is_string()) return nullptr;
  auto plain = CryptoUtility::Decrypt(sealed.get<std::string>(), key);
  return plain.ok() ? json::parse(plain.value, nullptr, false) : json();
}

// Player B: a raw Socket.IO client logged in with the account's envelope.
class RawPlayer {
 public:
  explicit RawPlayer(SignedUp signedUp) : account(std::move(signedUp)) {
    online::wire::SocketIoClientOptions options;
    options.connectTimeoutMs = 2000;
    options.reconnectDelayMs = 20;
    options.reconnectDelayMaxMs = 100;
    client = std::make_unique<online::wire::SocketIoClient>(options);
  }
  void Drain() {
    client->Poll([this](const SocketIoClientEvent& e) {
      if (e.kind == SocketIoClientEvent::Kind::kEvent) seen.push_back(e);
    });
  }
  const SocketIoClientEvent* Last(const std::string& name) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  bool WaitFor(const std::string& name) {
    return WaitUntil([&] { return Last(name) != nullptr; }, [this] { Drain(); });
  }
  void LogIn() {
    ASSERT_TRUE(client->Connect(account.socketUrl));
    ASSERT_TRUE(WaitFor("OnConnected"));
    client->Emit("onLogin", Envelope(account, "",
                                     {{"userId", account.uid},
                                      {"password", account.password},
                                      {"version", online::ServerManager::kClientVersion}}));
    ASSERT_TRUE(WaitFor("OnValidated"));
  }
  void Action(const std::string& command, const json& data) {
    client->Emit("action", Envelope(account, command, data));
  }
  // The room broadcasts received so far, opened with `roomKey`.
  std::vector<json> Broadcasts(const std::string& roomKey) {
    Drain();
    std::vector<json> out;
    for (const SocketIoClientEvent& e : seen)
      if (e.name == "OnBroadCastedData") out.push_back(Opened(e.Data()["data"], roomKey));
    return out;
  }

  SignedUp account;
  std::unique_ptr<online::wire::SocketIoClient> client;
  std::vector<SocketIoClientEvent> seen;
};

class OnlineTableEndToEnd : public ::testing::Test {
 protected:
  void StartServers(std::chrono::milliseconds botWait, std::chrono::milliseconds turnTime) {
    server::Options options;
    options.dataDir = (dir / "server").string();
    options.httpPort = 0;
    options.gamePort = 0;
    options.botWait = botWait;
    options.turnTime = turnTime;
    options.store.passwordCost.log2N = 10;
    std::string error;
    servers = server::RunningServer::Start(options, error);
    ASSERT_NE(servers, nullptr) << error;
  }

  // A signs up and its ServerManager logs in on the game server the sign-up names.
  void StartPlayerA() {
    a = std::make_unique<GameStack>(dir / "a", *servers);
    a->AddServerManager();
    a->SignUp();
    ASSERT_TRUE(RunA([&] { return a->Handled("OnValidated") == 1; }))
        << "A's login on the game server";
  }

  bool RunA(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    return WaitUntil(done, [this] { a->Frame(); }, timeout);
  }

  engine::testing::TempDir dir;
  std::unique_ptr<server::RunningServer> servers;
  std::unique_ptr<GameStack> a;
};

TEST_F(OnlineTableEndToEnd, TwoPlayersMeetAtATableAndTheirStrikesAndTheTurnClockReachTheClient) {
  constexpr auto kTurn = 1500ms;
  StartServers(10s, kTurn);
  SignedUp bAccount;
  {
    GameStack b(dir / "b", *servers);
    b.SignUp();
    bAccount = b.account;
  }
  StartPlayerA();
  RawPlayer b(bAccount);
  b.LogIn();

  online::RoomObject started;
  int starts = 0;
  engine::Subscription onStart = a->server->OnGameStartEvent.Subscribe(
      [&](online::RoomObject& room) {
        started = room;
        ++starts;
      });
  struct Strike {
    engine::Vec3 position, collision, force;
  };
  std::vector<Strike> strikes;
  engine::Subscription onStrike = a->server->Events().OnStrikeEvent.Subscribe(
      [&](engine::Vec3 p, engine::Vec3 c, engine::Vec3 f, const auto&) {
        strikes.push_back({p, c, f});
      });
  std::vector<std::string> turns;
  engine::Subscription onTurn = a->server->Events().OnTurnUpdateEvent.Subscribe(
      [&](const std::string& id) { turns.push_back(id); });

  // A presses a table; B asks for the same table and mode.
  static_cast<screens::RoomRequests&>(*a->link).Send("Join2PlayersRoom", "");
  b.Action("Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}, {"fbName", "Bea"}});
  ASSERT_TRUE(RunA([&] { return starts == 1; })) << "A's game start";
  ASSERT_TRUE(b.WaitFor("OnSocketData"));
  const json bStart = Opened(b.Last("OnSocketData")->Data()["data"], bAccount.key);
  ASSERT_TRUE(bStart.is_object());
  const std::string roomKey = bStart.value("roomKey", "");
  const std::string aId = a->server->PlayerID();
  const json& order = bStart["roomData"]["turnIndices"];
  ASSERT_EQ(order.size(), 2u);
  const std::string bId = order[0] == aId ? order[1] : order[0];

  // The room A parsed is the server's: both players in the server's turn order, white for
  // the first shooter, and the room key that opens the room's broadcasts.
  EXPECT_FALSE(aId.empty());
  EXPECT_EQ(a->server->RoomKey(), roomKey);
  EXPECT_EQ(started.turnIndex, 0);
  ASSERT_EQ(started.turnIndices.size(), 2u);
  EXPECT_EQ(started.turnIndices[0], bStart["roomData"]["turnIndices"][0].get<std::string>());
  EXPECT_EQ(started.turnIndices[1], bStart["roomData"]["turnIndices"][1].get<std::string>());
  ASSERT_EQ(started.players().size(), 2u);
  for (const auto& player : started.players()) {
    const bool first = player->id == started.turnIndices[0];
    EXPECT_EQ(player->DiscColorIndex(), first ? 1 : 0) << player->id;
    EXPECT_FALSE(player->bd()) << player->id;
  }
  ASSERT_NE(a->server->OpponentPlayer(), nullptr);
  EXPECT_EQ(a->server->OpponentPlayer()->id, bId);
  EXPECT_EQ(a->server->OpponentPlayer()->FBName(), "Bea");

  const double unit = 4294967296.0;
  auto vector = [](double x, double z) { return json{{"x", x}, {"y", 0.0}, {"z", z}}; };
  const json bStrike = {{"strikerPosition", vector(-2.5 * unit, 0.25 * unit)},
                        {"collisionPoint", vector(-2.375 * unit, 0.25 * unit)},
                        {"force", vector(5 * unit, -1 * unit)},
                        {"turnIndex", 0},
                        {"players", json::array()},
                        {"isBD", false},
                        {"data", json::array({{{"position", vector(0, 0)}, {"isPotted", false}}})}};
  const engine::Vec3 aPosition(static_cast<float>(-2.5 * unit), 0, static_cast<float>(-1 * unit));
  const engine::Vec3 aCollision(static_cast<float>(-2.25 * unit), 0, static_cast<float>(-1 * unit));
  const engine::Vec3 aForce(static_cast<float>(3 * unit), 0, static_cast<float>(0.5 * unit));

  auto bStrikes = [&] {
    b.Action("Strike", bStrike);
    ASSERT_TRUE(RunA([&] { return strikes.size() == 1; })) << "B's strike reaches A";
    EXPECT_EQ(strikes[0].position, engine::Vec3(static_cast<float>(-2.5 * unit), 0,
                                                static_cast<float>(0.25 * unit)));
    EXPECT_EQ(strikes[0].collision, engine::Vec3(static_cast<float>(-2.375 * unit), 0,
                                                 static_cast<float>(0.25 * unit)));
    EXPECT_EQ(strikes[0].force,
              engine::Vec3(static_cast<float>(5 * unit), 0, static_cast<float>(-1 * unit)));
  };
  auto aStrikes = [&] {
    const std::size_t before = strikes.size();
    a->link->SendStrikeData(aPosition, aCollision, aForce, {}, false);
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (const json& m : b.Broadcasts(roomKey))
            if (m.is_object() && m.value("command", "") == "OnStrike") return true;
          return false;
        },
        [&] { a->Frame(); }))
        << "A's strike reaches B";
    json relayed;
    for (const json& m : b.Broadcasts(roomKey))
      if (m.value("command", "") == "OnStrike") relayed = m;
    EXPECT_EQ(relayed["force"]["x"].get<double>(), static_cast<double>(aForce.x));
    EXPECT_EQ(relayed["force"]["z"].get<double>(), static_cast<double>(aForce.z));
    EXPECT_EQ(relayed["strikerPosition"]["x"].get<double>(), static_cast<double>(aPosition.x));
    EXPECT_EQ(relayed["collisionPoint"]["x"].get<double>(), static_cast<double>(aCollision.x));
    for (int i = 0; i < 20; ++i) a->Frame();
    EXPECT_EQ(strikes.size(), before) << "A's strike is not echoed to A";
  };
  auto timeOut = [&](const std::string& next) {
    ASSERT_TRUE(RunA([&] { return !turns.empty(); }, kTurn + 3s)) << "the turn clock";
    EXPECT_EQ(turns.back(), next);
    EXPECT_EQ(a->server->Room().turnIndex, 1);
  };

  const bool aFirst = started.turnIndices[0] == aId;
  if (aFirst) {
    aStrikes();
    timeOut(bId);
    bStrikes();
  } else {
    bStrikes();
    timeOut(aId);
    aStrikes();
  }
}

TEST_F(OnlineTableEndToEnd, APlayerAloneGetsABotSeatAfterTheBotWait) {
  StartServers(300ms, 20s);
  StartPlayerA();
  online::RoomObject started;
  int starts = 0;
  engine::Subscription onStart = a->server->OnGameStartEvent.Subscribe(
      [&](online::RoomObject& room) {
        started = room;
        ++starts;
      });
  static_cast<screens::RoomRequests&>(*a->link).Send("Join2PlayersRoom", "");
  ASSERT_TRUE(RunA([&] { return starts == 1; })) << "a bot seat fills the room";
  ASSERT_EQ(started.players().size(), 2u);
  ASSERT_NE(a->server->OpponentPlayer(), nullptr);
  const auto& bot = a->server->OpponentPlayer();
  EXPECT_TRUE(bot->bd());
  EXPECT_EQ(bot->id.rfind("bd", 0), 0u) << bot->id;
  EXPECT_FALSE(bot->FBName().empty()) << "a bot has a name of its own";
  EXPECT_FALSE(a->server->RoomKey().empty());
}

}  // namespace
}  // namespace app
