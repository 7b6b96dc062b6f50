// The game's client of the game server against the real servers, in this process on free
// loopback ports: player A is the game's own stack (the backend client signing up over
// real HTTP, ServerManager connecting to the address the sign-up hands out, the screens'
// room requests and the striker's strike sender); player B, when there is one, is a raw
// Socket.IO client that signs up the same way and speaks the login envelope itself (the
// game's stack holds one-per-process parts, the engine, the profile and the client, so a
// second stack cannot live beside the first). For chat, A also has the chat panel and the
// seats' speech bubbles.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/ai_manager_sharp_script.h"
#include "ai/ai_striker_animation_script.h"
#include "ai/bot_turn_seed.h"
#include "app/account_backend.h"
#include "app/game_server_link.h"
#include "engine/backend.h"
#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "match/match_server_events.h"
#include "match/offline_quick_carrom_format.h"
#include "online/crypto/crypto_utility.h"
#include "online/db_script.h"
#include "online/room_test_support.h"
#include "online/server_links.h"
#include "online/server_manager.h"
#include "online/wire/socket_io_client.h"
#include "physics/board_definition.h"
#include "profile/image_loader_multi_script.h"
#include "profile/in_app_striker_manager.h"
#include "physics/board_scene.h"
#include "physics/shot_runner.h"
#include "profile/player_stats.h"
#include "profile/striker_ownership.h"
#include "screens/chat_test_support.h"
#include "server/limits.h"
#include "server/server.h"
#include "server/socketio/socket_io_test_support.h"
#include "shot/shot_test_scene.h"
#include "shot/arrow_script.h"
#include "shot/local_shot_context.h"
#include "shot/striker_script.h"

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

  // The striker catalogue as the game adds it: the assets' catalogue, its pictures from
  // the servers' static files, purchases kept in this profile and recorded by the backend,
  // the striker in use announced to the room. It dresses `striker`.
  void AddStrikers(shot::StrikerScript& striker) {
    ownership = std::make_unique<profile::StrikerOwnership>(prefs_);
    profile::InAppStrikerManager::Services services;
    services.striker = &striker;
    services.DefaultStrikerTexture = std::make_shared<engine::Texture>(8, 8);
    services.stats = &stats;
    services.ownership = ownership.get();
    services.urlPrefix = db->SERVER_URL;
    services.recordPurchase = [this](const std::string& id) { db->PurchaseStriker(id); };
    services.recordStrikerInUse = [this](const std::string& id) { db->SetStrikerInUse(id); };
    services.sendStrikerId = [this](const std::string& id) {
      if (server != nullptr) server->SendStrikerId(id);
    };
    strikers = &engine::GameObject::Create("InAppStrikerManager")
                    .AddComponent<profile::InAppStrikerManager>(std::move(services));
    owned_ = db->OnOwnedStrikersReceived.Subscribe([this](const std::vector<std::string>& ids) {
      fromBackend = ids;
      strikers->MergeOwnedIds(ids);
    });
    inUse_ = db->OnStrikerInUseReceived.Subscribe(
        [this](const std::string& id) { strikers->AdoptStrikerInUse(id); });
    const engine::file_io::ReadResult catalogue =
        engine::file_io::ReadFile(engine::AssetsDir() / "strikers.json");
    strikers->Init(catalogue.contents.value_or(""), R"({"ownedIds": ["s001"], "currentId": "s001"})",
                   nullptr);
  }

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
  std::unique_ptr<profile::StrikerOwnership> ownership;
  profile::InAppStrikerManager* strikers = nullptr;
  std::vector<std::string> fromBackend;  ///< the account's strikers, as the sign-in listed them

 private:
  engine::Subscription owned_;
  engine::Subscription inUse_;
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

const double kUnit = 4294967296.0;  // 1.0 in the transport form of a fixed-point value

json Vector(double x, double z) { return json{{"x", x * kUnit}, {"y", 0.0}, {"z", z * kUnit}}; }
engine::Vec3 Vec(double x, double z) {
  return engine::Vec3(static_cast<float>(x * kUnit), 0, static_cast<float>(z * kUnit));
}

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

  // A signs up and its ServerManager logs in on the game server the sign-up names; what
  // A's client raises is recorded.
  void StartPlayerA() {
    a = std::make_unique<GameStack>(dir / "a", *servers);
    a->AddServerManager();
    a->SignUp();
    ASSERT_TRUE(RunA([&] { return a->Handled("OnValidated") == 1; }))
        << "A's login on the game server";
    onStart = a->server->OnGameStartEvent.Subscribe([&](online::RoomObject& room) {
      started = room;
      ++starts;
    });
    match::MatchServerEvents& events = a->server->Events();
    onStrike = events.OnStrikeEvent.Subscribe(
        [&](engine::Vec3 p, engine::Vec3 c, engine::Vec3 f, const auto&) {
          strikes.push_back({p, c, f});
        });
    onAim = events.OnAimPositionUpdate.Subscribe(
        [&](engine::Vec3 p, engine::Vec3 d) { aims.emplace_back(p, d); });
    onTurn = events.OnTurnUpdateEvent.Subscribe([&](const std::string& id) { turns.push_back(id); });
    onRejoined = events.OnGameRejoinedEvent.Subscribe(
        [&](online::RoomObject& room, const auto&) { rejoined.push_back(room.id); });
    onSync = events.SyncDataEvent.Subscribe(
        [&](const auto&, const std::string& turnId) { synced.push_back(turnId); });
  }

  // B signs up (its scene ends), A starts, B logs in raw, and both ask for the same table:
  // the room starts for both.
  void MeetAtATable() {
    SignedUp bAccount;
    {
      GameStack stack(dir / "b", *servers);
      stack.SignUp();
      bAccount = stack.account;
    }
    ASSERT_NO_FATAL_FAILURE(StartPlayerA());
    b = std::make_unique<RawPlayer>(bAccount);
    ASSERT_NO_FATAL_FAILURE(b->LogIn());
    // A presses a table; B asks for the same table and mode.
    static_cast<screens::RoomRequests&>(*a->link).Send("Join2PlayersRoom", "");
    b->Action("Join2PlayersRoom", {{"gameMode", 0}, {"roomCategory", 0}, {"fbName", "Bea"}});
    ASSERT_TRUE(RunA([&] { return starts == 1; })) << "A's game start";
    ASSERT_TRUE(b->WaitFor("OnSocketData"));
    bStart = Opened(b->Last("OnSocketData")->Data()["data"], bAccount.key);
    ASSERT_TRUE(bStart.is_object());
    roomKey = bStart.value("roomKey", "");
    aId = a->server->PlayerID();
    const json& order = bStart["roomData"]["turnIndices"];
    ASSERT_EQ(order.size(), 2u);
    bId = order[0] == aId ? order[1] : order[0];
  }

  bool RunA(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    return WaitUntil(done, [this] { a->Frame(); }, timeout);
  }
  // The room broadcasts with `command` that B has received so far.
  std::vector<json> BReceived(const std::string& command) {
    std::vector<json> out;
    for (const json& m : b->Broadcasts(roomKey))
      if (m.is_object() && m.value("command", "") == command) out.push_back(m);
    return out;
  }
  bool BReceives(const std::string& command, std::size_t count = 1) {
    return WaitUntil([&] { return BReceived(command).size() >= count; }, [&] { a->Frame(); });
  }

  struct Strike {
    engine::Vec3 position, collision, force;
  };

  engine::testing::TempDir dir;
  std::unique_ptr<server::RunningServer> servers;
  std::unique_ptr<GameStack> a;
  std::unique_ptr<RawPlayer> b;
  json bStart;
  std::string roomKey, aId, bId;
  online::RoomObject started;
  int starts = 0;
  std::vector<Strike> strikes;
  std::vector<std::pair<engine::Vec3, engine::Vec3>> aims;
  std::vector<std::string> turns, rejoined, synced;
  engine::Subscription onStart, onStrike, onAim, onTurn, onRejoined, onSync;
};

TEST_F(OnlineTableEndToEnd, TwoPlayersMeetAtATableAndTheirStrikesAndTheTurnClockReachTheClient) {
  constexpr auto kTurn = 1500ms;
  StartServers(10s, kTurn);
  ASSERT_NO_FATAL_FAILURE(MeetAtATable());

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

  // Chat goes both ways whoever's turn it is.
  a->link->SendChatMessage("good luck", false);
  ASSERT_TRUE(BReceives("OnChatMessage"));
  EXPECT_EQ(BReceived("OnChatMessage")[0]["message"], "good luck");
  EXPECT_EQ(BReceived("OnChatMessage")[0]["sender"], aId);

  const json bStrike = {{"strikerPosition", Vector(-2.5, 0.25)},
                        {"collisionPoint", Vector(-2.375, 0.25)},
                        {"force", Vector(5, -1)},
                        {"turnIndex", 0},
                        {"players", json::array()},
                        {"isBD", false},
                        // An empty list: the shot starts from the room's board as it stands.
                        {"data", json::array()}};
  // B aims, then shoots: A sees the aim and the strike with the exact vectors sent.
  auto bPlays = [&] {
    b->Action("UpdateAimPosition", {{"position", Vector(-2.5, 0.5)},
                                    {"direction", Vector(0.5, -0.25)},
                                    {"roomId", bStart["roomData"]["id"]},
                                    {"roomKey", roomKey},
                                    {"isBD", false}});
    ASSERT_TRUE(RunA([&] { return aims.size() == 1; })) << "B's aim reaches A";
    EXPECT_EQ(aims[0].first, Vec(-2.5, 0.5));
    EXPECT_EQ(aims[0].second, Vec(0.5, -0.25));
    const std::size_t before = strikes.size();
    b->Action("Strike", bStrike);
    ASSERT_TRUE(RunA([&] { return strikes.size() == before + 1; })) << "B's strike reaches A";
    EXPECT_EQ(strikes.back().position, Vec(-2.5, 0.25));
    EXPECT_EQ(strikes.back().collision, Vec(-2.375, 0.25));
    EXPECT_EQ(strikes.back().force, Vec(5, -1));
  };
  // A aims and shoots through the striker's sender: B sees both, A hears nothing back.
  auto aPlays = [&] {
    a->link->UpdateAimPosition(Vec(2.5, -1), Vec(-0.5, 0.25), false);
    ASSERT_TRUE(BReceives("OnAimPositionUpdated")) << "A's aim reaches B (after the throttle)";
    EXPECT_EQ(BReceived("OnAimPositionUpdated")[0]["position"]["x"].get<double>(), 2.5 * kUnit);
    EXPECT_EQ(BReceived("OnAimPositionUpdated")[0]["direction"]["z"].get<double>(), 0.25 * kUnit);
    const std::size_t before = strikes.size();
    a->link->SendStrikeData(Vec(-2.5, -1), Vec(-2.25, -1), Vec(3, 0.5), {}, false);
    ASSERT_TRUE(BReceives("OnStrike")) << "A's strike reaches B";
    const json relayed = BReceived("OnStrike").back();
    EXPECT_EQ(relayed["force"]["x"].get<double>(), 3 * kUnit);
    EXPECT_EQ(relayed["force"]["z"].get<double>(), 0.5 * kUnit);
    EXPECT_EQ(relayed["strikerPosition"]["x"].get<double>(), -2.5 * kUnit);
    EXPECT_EQ(relayed["collisionPoint"]["x"].get<double>(), -2.25 * kUnit);
    for (int i = 0; i < 20; ++i) a->Frame();
    EXPECT_EQ(strikes.size(), before) << "A's strike is not echoed to A";
  };

  if (started.turnIndices[0] == aId) {
    aPlays();
    // A's device reports the end of its turn: the server passes the turn to B at once.
    a->server->Room().turnIndex = 1;
    a->server->Room().turnCount = 1;
    a->server->SendTurnCompleteData();
    // A's sync comes after the report on A's connection: it shows the turn as B's.
    a->server->Sync();
    ASSERT_TRUE(RunA([&] { return !synced.empty(); })) << "the sync after the turn report";
    EXPECT_EQ(synced[0], bId);
    bPlays();
    // Nobody reports B's turn: the clock passes it back to A.
    ASSERT_TRUE(RunA([&] { return !turns.empty(); }, kTurn + 3s)) << "the turn clock";
    EXPECT_EQ(turns.back(), aId);
    EXPECT_EQ(a->server->Room().turnIndex, 0);
  } else {
    bPlays();
    ASSERT_TRUE(RunA([&] { return !turns.empty(); }, kTurn + 3s)) << "the turn clock";
    EXPECT_EQ(turns.back(), aId);
    EXPECT_EQ(a->server->Room().turnIndex, 1);
    aPlays();
  }

  // A asks for the room as the server has it: the last action was a strike, which A's
  // client hands on as a strike to play.
  const std::size_t before = strikes.size();
  a->server->Sync();
  ASSERT_TRUE(RunA([&] { return strikes.size() > before || !synced.empty(); })) << "the sync";
}

TEST_F(OnlineTableEndToEnd, AClientThatStartsAgainRejoinsItsSeat) {
  StartServers(10s, 20s);
  ASSERT_NO_FATAL_FAILURE(MeetAtATable());
  // The game's connection ends and a new one logs in, as after a restart of the game.
  a->server->CloseSocket();
  a->server->Connect(a->account.socketUrl);
  ASSERT_TRUE(RunA([&] { return a->Handled("OnValidated") == 2; })) << "the second login";
  ASSERT_TRUE(RunA([&] { return !rejoined.empty(); })) << "the rejoin";
  EXPECT_EQ(rejoined[0], bStart["roomData"]["id"]);
  EXPECT_EQ(a->server->RoomKey(), roomKey);
  ASSERT_TRUE(b->WaitFor("PlayerIDChanged"));
  EXPECT_EQ(b->Last("PlayerIDChanged")->Data()["oldId"], aId);
  EXPECT_EQ(b->Last("PlayerIDChanged")->Data()["newId"], a->server->PlayerID());
}

TEST_F(OnlineTableEndToEnd, APlayerAloneGetsABotSeatAfterTheBotWait) {
  StartServers(300ms, 20s);
  ASSERT_NO_FATAL_FAILURE(StartPlayerA());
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

// Chat across the server: this device's chat panel sends through the game-server client
// and shows what the other player sends in that player's bubble, from its own pictures; a
// message over the server's limit is refused there with one line, reaches nobody, and the
// connection and the chat go on.
TEST_F(OnlineTableEndToEnd, ChatPhrasesAndEmoticonsCrossTheServerAndAnOverlongMessageStopsThere) {
  StartServers(10s, 20s);
  ASSERT_NO_FATAL_FAILURE(MeetAtATable());
  a->engine.input().SetScreenSize({720, 1280});
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas("ChatCanvas");
  screens::testing::ChatDevice chat(canvas.transform(), "A", 100, a->link.get(), aId, bId);
  const engine::file_io::ReadResult shipped =
      engine::file_io::ReadFile(engine::AssetsDir() / "chat.json");
  ASSERT_TRUE(shipped.contents);
  chat.phrases = *shipped.contents;
  online::ServerSceneLinks hooks;
  hooks.chatMessage = ChatMessageHook(chat.screen);
  a->server->SetSceneLinks(std::move(hooks));
  for (int i = 0; i < 5; ++i) a->Frame();
  auto tap = [&](bool emoticons, int row) {
    chat.screen->SetVisible(true);
    chat.parts.emojiPanel->SetActive(emoticons);
    chat.parts.chatPanel->SetActive(!emoticons);
    for (int i = 0; i < 3; ++i) a->Frame();
    const screens::ListViewScript& list =
        emoticons ? *chat.screen->EmoticonsListView : *chat.screen->ChatsListView;
    const engine::Vec2 at = screens::testing::CentreOfRow(list, row);
    a->engine.input().PointerDown(at);
    a->Frame();
    a->engine.input().PointerUp(at);
    a->Frame();
  };

  // This device sends the fourth emoticon, then the third phrase: B gets "3" with type 1,
  // then the phrase's text with type 0, both from A.
  tap(true, 3);
  EXPECT_EQ(chat.OwnBubble().Emoticon(), chat.screen->EmoticonsSprites[3]);
  ASSERT_TRUE(BReceives("OnChatMessage", 1));
  tap(false, 2);
  ASSERT_TRUE(BReceives("OnChatMessage", 2));
  const std::vector<json> toB = BReceived("OnChatMessage");
  EXPECT_EQ(toB[0]["message"], "3");
  EXPECT_EQ(toB[0]["type"], 1);
  EXPECT_EQ(toB[0]["sender"], aId);
  ASSERT_GE(chat.screen->MessagesList().size(), 3u);
  EXPECT_EQ(toB[1]["message"], chat.screen->MessagesList()[2]);
  EXPECT_EQ(toB[1]["type"], 0);

  // B sends a phrase and the fourth emoticon: A shows them in B's bubble.
  b->Action("ChatMessage", {{"message", "Good game"}, {"type", 0}});
  EXPECT_TRUE(RunA([&] { return chat.OtherBubble().Text() == "Good game"; }));
  EXPECT_TRUE(chat.OtherBubble().IsText());
  b->Action("ChatMessage", {{"message", "3"}, {"type", 1}});
  EXPECT_TRUE(
      RunA([&] { return chat.OtherBubble().Emoticon() == chat.screen->EmoticonsSprites[3]; }));

  // Every phrase we ship fits the server's limit; one byte over it does not go through.
  for (const std::string& phrase : chat.screen->MessagesList())
    EXPECT_LE(phrase.size(), server::limits::kGameChatBytes) << phrase;
  {
    server::socketio::testing::LogCapture log;
    a->link->SendChatMessage(std::string(server::limits::kGameChatBytes + 1, 'x'), false);
    EXPECT_TRUE(RunA([&] { return log.CountContaining("ChatMessage refused") == 1; }));
    a->link->SendChatMessage("Rematch?", false);  // the connection and the room go on
    ASSERT_TRUE(BReceives("OnChatMessage", 3));
    EXPECT_EQ(log.CountContaining("refused"), 1u) << "one line for the refusal";
  }
  EXPECT_EQ(BReceived("OnChatMessage").size(), 3u) << "the overlong message reached nobody";
  EXPECT_EQ(BReceived("OnChatMessage")[2]["message"], "Rematch?");
  EXPECT_TRUE(a->server->IsSocketConnected());
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A board with its striker in the current engine, to see the look a striker id gives.
std::unique_ptr<shot::testing::ShotRig> StrikerRig(engine::Material& top, engine::Material& side) {
  const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  if (!read.board) return nullptr;
  auto rig = std::make_unique<shot::testing::ShotRig>(*read.board);
  rig->striker->TopMaterial = &top;
  rig->striker->SideMaterial = &side;
  return rig;
}

TEST_F(OnlineTableEndToEnd, ABoughtStrikerSurvivesARestartAndShowsOnTheOpponentsDevice) {
  ASSERT_NO_FATAL_FAILURE(StartServers(30s, 20s));
  ASSERT_NO_FATAL_FAILURE(MeetAtATable());
  engine::Material top, side;
  std::unique_ptr<shot::testing::ShotRig> rig = StrikerRig(top, side);
  ASSERT_NE(rig, nullptr);
  a->AddStrikers(*rig->striker);
  // Both pictures of every striker come from carrom-server's static files.
  ASSERT_TRUE(RunA([&] { return a->strikers->TexturesLoaded(); }, 10s));
  const profile::InAppStrikerManager::InAppStriker* teak = a->strikers->Find("s002");
  ASSERT_NE(teak, nullptr);
  EXPECT_EQ(teak->mainTexture->width(), 256) << "the picture striker-art drew, not the fallback";

  // A buys Teak (500 gold) at the table. This device still shows the new account's 1000
  // gold; the server booked the table fee (250) in the store at the game start.
  a->strikers->PurchaseTheStriker("s002");
  EXPECT_EQ(a->stats.Gold(), 500);
  EXPECT_EQ(top.texture, teak->mainTexture);
  // B's device hears of it from the room...
  ASSERT_TRUE(BReceives("OnStrikerIdUpdated"));
  EXPECT_EQ(BReceived("OnStrikerIdUpdated").back().value("id", ""), "s002");
  // ... and the backend recorded it.
  ASSERT_TRUE(RunA([&] { return a->fromBackend == std::vector<std::string>{"s002"}; }));
  EXPECT_EQ(a->stats.Gold(), 250) << "the store's balance, the fee and the price taken";

  // The other way round: B equips Teak too; A's client records it as B's striker, and the
  // board striker dressed in B's id for B's turn wears Teak.
  std::string bStriker;
  online::ServerSceneLinks links;
  links.strikerIdUpdated = [&](const std::string& sender, const std::string& id) {
    if (sender == bId) bStriker = id;
  };
  a->server->SetSceneLinks(std::move(links));
  b->Action("OnStrikerIdUpdated", {{"id", "s002"}});
  ASSERT_TRUE(RunA([&] { return !bStriker.empty(); }));
  a->strikers->ApplyStrikerID("s001");
  a->strikers->ApplyStrikerID(bStriker, *rig->striker);
  EXPECT_EQ(top.texture, teak->mainTexture);
  EXPECT_EQ(side.color, teak->SideColor);

  // A restarts: the same profile signs in, keeps Teak in use, and the backend agrees.
  rig.reset();
  a.reset();
  auto again = std::make_unique<GameStack>(dir / "a", *servers);
  engine::Material top2, side2;
  std::unique_ptr<shot::testing::ShotRig> rig2 = StrikerRig(top2, side2);
  ASSERT_NE(rig2, nullptr);
  again->AddStrikers(*rig2->striker);
  ASSERT_NO_FATAL_FAILURE(again->SignUp());  // a sign-in: the profile has its account
  EXPECT_EQ(again->fromBackend, std::vector<std::string>{"s002"});
  EXPECT_EQ(again->stats.Gold(), 250);
  ASSERT_TRUE(WaitUntil([&] { return again->strikers->TexturesLoaded(); }, [&] { again->Frame(); }, 10s));
  EXPECT_EQ(again->strikers->CurrentStrikerID(), "s002");
  EXPECT_EQ(again->strikers->OwnedIds(), (std::vector<std::string>{"s001", "s002"}));
  EXPECT_EQ(top2.texture, again->strikers->Find("s002")->mainTexture);

  // A new device (a profile of its own) signs in to the same account: it learns what the
  // account owns and plays with, though its own data names only the default striker. The
  // equip at the purchase reached the backend after the purchase, which it names.
  const std::string uid = again->stats.UId(), password = again->stats.Password();
  rig2.reset();
  again.reset();
  auto fresh = std::make_unique<GameStack>(dir / "a-new-device", *servers);
  fresh->stats.SetUId(uid);
  fresh->stats.SetPassword(password);
  engine::Material top3, side3;
  std::unique_ptr<shot::testing::ShotRig> rig3 = StrikerRig(top3, side3);
  ASSERT_NE(rig3, nullptr);
  fresh->AddStrikers(*rig3->striker);
  EXPECT_EQ(fresh->strikers->CurrentStrikerID(), "s001");
  ASSERT_NO_FATAL_FAILURE(fresh->SignUp());
  EXPECT_EQ(fresh->fromBackend, std::vector<std::string>{"s002"});
  ASSERT_TRUE(
      WaitUntil([&] { return fresh->strikers->TexturesLoaded(); }, [&] { fresh->Frame(); }, 10s));
  EXPECT_EQ(fresh->strikers->CurrentStrikerID(), "s002");
  EXPECT_EQ(top3.texture, fresh->strikers->Find("s002")->mainTexture);
}

// A board of A's device with its striker and arrow, as the match has them; strikes of the
// bot's turn leave through A's game-server link.
struct DeviceBoard {
  DeviceBoard(const physics::BoardDefinition& def, const std::string& name,
              shot::StrikeSender* sender)
      : scene(physics::BuildBoardScene(def, {}, physics::ThreadMode::Synchronous, name)),
        context(scene) {
    context.isMyTurn = false;
    context.sender = sender;
    striker = &scene.striker->gameObject().AddComponent<shot::StrikerScript>(context);
    striker->SetRangePoints(scene);
    arrow = &engine::GameObject::Create(name + "Arrow").AddComponent<shot::ArrowScript>(context);
    arrow->striker = striker;
    striker->Arrow = arrow;
    scene.world->Striker = striker;
  }
  // Plays a strike as the server relayed it, to rest, as a device receiving it does.
  physics::ShotOutcome Play(engine::Vec3 p, engine::Vec3 c, engine::Vec3 f,
                            const match::Positions& data) {
    striker->OnStrike(p, c, f, data, *scene.world);
    return physics::RunShotToRest(*scene.world, 20000);
  }
  physics::BoardScene scene;
  shot::LocalShotContext context;
  shot::StrikerScript* striker = nullptr;
  shot::ArrowScript* arrow = nullptr;
};

// Hands everything on to the game-server link and keeps the bodies of the last strike
// sent: the list every device of the room starts the shot from.
class KeepingSender : public shot::StrikeSender {
 public:
  explicit KeepingSender(shot::StrikeSender& link) : link_(link) {}
  void SendStrikeData(engine::Vec3 s, engine::Vec3 c, engine::Vec3 f,
                      const std::vector<shot::DiscPositionAndPotStatus>& positions,
                      bool isBD) override {
    sent = positions;
    link_.SendStrikeData(s, c, f, positions, isBD);
  }
  void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) override {
    ++aims;
    link_.UpdateAimPosition(position, direction, isBD);
  }
  std::vector<shot::DiscPositionAndPotStatus> sent;
  int aims = 0;

 private:
  shot::StrikeSender& link_;
};

class BotColourRule : public match::IAIRule {
 public:
  std::vector<physics::DiscType> GetEligibleDiscsType() const override {
    return {colour, physics::DiscType::Queen};
  }
  physics::DiscType colour = physics::DiscType::Black;
};
class BotFormat : public match::OfflineQuickCarromFormat {
 public:
  match::IAIRule* AIRule() const override { return &rule; }
  mutable BotColourRule rule;
};

// A player alone meets a bot; in the bot's turn the bot plays on the device: its aim
// streams out, its strike goes to the server marked as a bot's, and the server relays it
// once to every device, the sender included; the same strike sent again by another
// device of the room is not relayed. The strike as relayed, played on the device's board
// and on a second, observing board that has only the message, ends bit-identical.
TEST_F(OnlineTableEndToEnd, ABotsTurnIsPlayedOnTheDeviceAndRelayedOnceToEveryBoardAlike) {
  StartServers(300ms, 20s);
  ASSERT_NO_FATAL_FAILURE(StartPlayerA());
  static_cast<screens::RoomRequests&>(*a->link).Send("Join2PlayersRoom", "");
  ASSERT_TRUE(RunA([&] { return starts == 1; })) << "a bot seat fills the room";
  ASSERT_NE(a->server->OpponentPlayer(), nullptr);
  ASSERT_TRUE(a->server->OpponentPlayer()->bd());
  aId = a->server->PlayerID();
  const std::string botId = a->server->OpponentPlayer()->id;

  if (started.turnIndices[0] == aId) {
    // A shoots and reports the turn: the bot's turn follows at once.
    a->link->SendStrikeData(Vec(-2.5, -1), Vec(-2.25, -1), Vec(3, 0.5), {}, false);
    for (int i = 0; i < 20; ++i) a->Frame();
    a->server->Room().turnIndex = 1;
    a->server->Room().turnCount = 1;
    a->server->SendTurnCompleteData();
    a->server->Sync();
    ASSERT_TRUE(RunA([&] { return !synced.empty(); })) << "the sync after the turn report";
    ASSERT_EQ(synced.back(), botId);
  }

  const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  ASSERT_TRUE(read.board) << read.error;
  KeepingSender sender(*a->link);
  DeviceBoard device(*read.board, "DeviceBoard", &sender);
  DeviceBoard observer(*read.board, "ObserverBoard", nullptr);
  a->Frame();  // Start
  device.striker->Reset();
  BotFormat format;
  format.rule.colour = a->server->OpponentPlayer()->DiscType;
  ai::BotSetup setup;
  setup.world = device.scene.world;
  setup.striker = device.striker;
  setup.arrow = device.arrow;
  setup.anchors = device.context.StrikerDefaultPositions();
  setup.format = &format;
  setup.turnAngle = [] { return 180; };
  setup.sender = &sender;
  online::ServerManager* client = a->server;
  physics::CollisionScript* world = device.scene.world;
  setup.turnSeed = [client, world] {
    const online::RoomObject& room = client->Room();
    return ai::BotTurnSeed(room.id, room.turnCount, room.turnIndex, *world);
  };
  auto& bot = engine::GameObject::Create("AIManagerSharp")
                  .AddComponent<ai::AIManagerSharpScript>(setup, nullptr);
  auto& animation = engine::GameObject::Create("AIStrikerAnimation")
                        .AddComponent<ai::AIStrikerAnimationScript>(setup, bot.random());
  bot.SetAnimation(&animation);
  a->Frame();

  const std::size_t before = strikes.size();
  bot.TakeTurn(0, 1);
  ASSERT_TRUE(RunA([&] { return strikes.size() > before; }, 30s)) << "the bot's strike comes back";
  ASSERT_TRUE(animation.strikeSent);
  const Strike relayed = strikes.back();
  EXPECT_EQ(relayed.force, physics::FixVector3(animation.force).ToVector3Raw());
  EXPECT_EQ(relayed.position, animation.toSendPosition.ToVector3Raw());

  // Another device of the room sends the same bot strike: it is not relayed again.
  EXPECT_GT(sender.aims, 10) << "the aim streamed while the bot moved";
  a->link->SendStrikeData(relayed.position, relayed.collision, relayed.force, sender.sent, true);
  for (int i = 0; i < 100; ++i) a->Frame();
  EXPECT_EQ(strikes.size(), before + 1) << "one bot strike per turn";

  const physics::ShotOutcome onDevice =
      device.Play(relayed.position, relayed.collision, relayed.force, sender.sent);
  const physics::ShotOutcome observed =
      observer.Play(relayed.position, relayed.collision, relayed.force, sender.sent);
  EXPECT_TRUE(onDevice.atRest);
  EXPECT_GT(onDevice.steps, 1) << "the strike moved something";
  EXPECT_EQ(onDevice.steps, observed.steps);
  EXPECT_EQ(onDevice.digest, observed.digest);
  ASSERT_EQ(onDevice.potted.size(), observed.potted.size());
  for (std::size_t i = 0; i < onDevice.potted.size(); ++i) {
    EXPECT_EQ(onDevice.potted[i].body, observed.potted[i].body);
    EXPECT_EQ(onDevice.potted[i].pocket, observed.potted[i].pocket);
  }
}
}  // namespace
}  // namespace app
