// A scripted game server on loopback for the tests of the game-server client: our own
// Socket.IO server end, which greets each connection with "OnConnected" and its sid and
// records every event it receives; and a scene with a ServerManager connected to it, the
// real ciphers under a fixed handshake key, a profile, and frames that hand the client's
// events over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/credential_store.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "online/crypto/aes_cipher.h"
#include "online/room_test_support.h"
#include "online/server_manager.h"
#include "online/wire/socket_io_client.h"
#include "physics/physics_test_world.h"
#include "profile/player_stats.h"
#include "server/socketio/socket_io_server.h"

namespace online::testing {

inline constexpr const char* kHandshakeKey = "Kx7pQ2mZ9a";

/// What the scripted server received: the event, and for "action" and "onLogin" the
/// decrypted envelope.
struct ReceivedEvent {
  server::socketio::ConnectionId connection = 0;
  std::string name;
  nlohmann::json args;
  std::string token;          // the envelope's "token"
  std::string command;        // the decrypted "command"
  OrderedJson actionData;     // the decrypted "actionData", its fields in the order sent
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (auto it = actionData.begin(); it != actionData.end(); ++it) keys.push_back(it.key());
    return keys;
  }
};

class ScriptedGameServer {
 public:
  ScriptedGameServer() {
    server::socketio::SocketIoServerHandlers handlers;
    handlers.onConnect = [this](server::socketio::ConnectionId id, const std::string& sid) {
      {
        std::lock_guard lock(mutex_);
        connections_.push_back(id);
      }
      server_->Send(id, "OnConnected", {{"id", sid}});
    };
    handlers.onEvent = [this](server::socketio::ConnectionId id, const std::string& name,
                              const nlohmann::json& args) {
      ReceivedEvent e{id, name, args, {}, {}, {}};
      const nlohmann::json& data = args.is_array() && !args.empty() ? args[0] : args;
      if (data.is_object() && data.contains("data") && data["data"].is_string()) {
        e.token = data.value("token", "");
        auto text = AESTest::Decrypt(data["data"].get<std::string>(), kHandshakeKey);
        if (text.ok()) {
          OrderedJson inner = OrderedJson::parse(text.value, nullptr, false);
          if (inner.is_object()) {
            e.command = inner.value("command", "");
            e.actionData = inner["actionData"];
          }
        }
      }
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
    };
    server_ = std::make_unique<server::socketio::SocketIoServer>(
        server::socketio::SocketIoServerOptions{}, std::move(handlers));
    EXPECT_TRUE(server_->Start());
  }
  ~ScriptedGameServer() { server_->Stop(); }

  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server_->Port()); }
  std::vector<ReceivedEvent> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  /// The "action" requests received, in order.
  std::vector<ReceivedEvent> Actions() const {
    std::vector<ReceivedEvent> out;
    for (ReceivedEvent& e : Events()) {
      if (e.name == "action") out.push_back(std::move(e));
    }
    return out;
  }
  std::vector<server::socketio::ConnectionId> Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
  }
  server::socketio::ConnectionId Last() const {
    auto c = Connections();
    return c.empty() ? 0 : c.back();
  }
  void Send(const std::string& name, const nlohmann::json& data) { server_->Send(Last(), name, data); }
  void Drop() { server_->Close(Last()); }

 private:
  mutable std::mutex mutex_;
  std::vector<server::socketio::ConnectionId> connections_;
  std::vector<ReceivedEvent> events_;
  std::unique_ptr<server::socketio::SocketIoServer> server_;
};

/// The encrypted text of `value` under `key`, as the server sends it.
inline std::string Sealed(const nlohmann::json& value, const std::string& key = kHandshakeKey) {
  return AESTest::Encrypt(value.dump(), key).value;
}

class GameServerTest : public ::testing::Test {
 protected:
  static constexpr WallClock::time_point kNow =
      WallClock::time_point(std::chrono::seconds(1'800'000'000));

  GameServerTest()
      : prefs(dir / "prefs.json"),
        credentials("test", dir / "credentials.json", nullptr),
        stats(prefs, credentials) {
    stats.SetUId("4711");
    stats.SetPassword("pw-secret");
    options.reconnectDelayMs = 50;
    options.reconnectDelayMaxMs = 100;
    ServerManager::Services services;
    services.mode = &mode;
    services.seats = &seats;
    services.prefs = &prefs;
    services.now = [this] { return now; };
    services.socketOptions = &options;
    services.handshakeKey = [] { return std::string(kHandshakeKey); };
    client = &engine::GameObject::Create("ServerManager").AddComponent<ServerManager>(services);
    client->OnDBConnectionEstablished("tok-backend");
    commands = client->OnCommandEvent.Subscribe([this](const std::string& c) { handled.push_back(c); });
  }

  /// Runs frames of 20 ms until `done` or five seconds of real time.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.engine.Frame(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::size_t Handled(const std::string& command) const {
    return static_cast<std::size_t>(std::count(handled.begin(), handled.end(), command));
  }
  /// Connects and waits for the login to have gone out.
  void ConnectAndLogin() {
    client->Connect(server.Url());
    ASSERT_TRUE(RunUntil([this] { return Handled("OnConnected") == 1; }));
    ASSERT_TRUE(RunUntil([this] { return CountNamed("onLogin") == 1; }));
  }
  std::size_t CountNamed(const std::string& name) const {
    std::size_t n = 0;
    for (const ReceivedEvent& e : server.Events()) n += e.name == name;
    return n;
  }
  /// The server sends `name`; returns once the client has handled it.
  bool Deliver(const std::string& name, const nlohmann::json& data) {
    const std::size_t before = Handled(name);
    server.Send(name, data);
    return RunUntil([&] { return Handled(name) > before; });
  }
  /// A request the client sends and the server receives after everything sent before it:
  /// what arrived before it is everything the client sent so far.
  bool Fence() {
    const std::size_t before = CountNamed("GetSynced");
    client->Sync();
    return RunUntil([&] { return CountNamed("GetSynced") > before; });
  }

  physics::testing::TestWorld world;  // owns the engine; first, so it outlives the rest
  engine::testing::TempDir dir;
  engine::Prefs prefs;
  engine::CredentialStore credentials;
  profile::PlayerStats stats;
  FakeMode mode;
  FakeSeats seats;
  wire::SocketIoClientOptions options;
  WallClock::time_point now = kNow;
  ScriptedGameServer server;
  ServerManager* client = nullptr;
  std::vector<std::string> handled;
  engine::Subscription commands;
};

}  // namespace online::testing
