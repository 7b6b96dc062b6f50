// Cost on the main thread of the game server's frequent events, as they arrive from the
// socket: a room broadcast of a shot (decrypted with the room key, parsed, the four-player
// room with a full board of 20 bodies applied, the strike event raised) and an aim
// broadcast; and the outgoing aim update's envelope (built and encrypted). Target: each
// well under a frame (16 ms); the aim paths, which arrive at every fixed step, under 0.1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "online/crypto/aes_cipher.h"
#include "online/server_manager.h"

namespace {

constexpr const char* kKey = "Kx7pQ2mZ9a";
constexpr const char* kRoomKey = "room-key-1";

nlohmann::json Vec(double x, double y, double z) {
  return {{"x", x}, {"y", y}, {"z", z}};
}

nlohmann::json FullRoom() {
  nlohmann::json data = nlohmann::json::array();
  for (int i = 0; i < 20; ++i) {
    data.push_back({{"position", Vec(1234567890123.0 * (i + 1), 0, -987654321.0 * i)}, {"isPotted", false}});
  }
  nlohmann::json players = nlohmann::json::array();
  const char* ids[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    players.push_back({{"id", ids[i]}, {"partnerPlayer", ids[(i + 2) % 4]}, {"fbId", "10" + std::to_string(i)},
                       {"fbName", "Name"}, {"discColor", i % 2}, {"score", i}, {"strikerId", "s003"}});
  }
  return {{"id", "room-1"}, {"isClosed", true}, {"turnIndex", 1},
          {"turnIndices", {"a", "b", "c", "d"}}, {"players", players}, {"data", data}};
}

// A client in a synced four-player game, as after the socket data's game start.
online::ServerManager& SyncedClient() {
  online::ServerManager::Services services;
  services.handshakeKey = [] { return std::string(kKey); };
  auto& client =
      engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>(services);
  client.SetPlayerID("a");
  const nlohmann::json start = {{"command", "OnGameStarted"}, {"roomKey", kRoomKey}, {"roomData", FullRoom()}};
  client.MessageFromServer(
      "OnSocketData",
      {{"data", online::AESTest::Encrypt(start.dump(), kKey).value}, {"token", "tok"}});
  return client;
}

void RunBroadcast(benchmark::State& state, const nlohmann::json& inner) {
  engine::Engine engine;
  online::ServerManager& client = SyncedClient();
  int raised = 0;
  auto strikes = client.Events().OnStrikeEvent.Subscribe(
      [&raised](engine::Vec3, engine::Vec3, engine::Vec3, const match::Positions&) { ++raised; });
  auto aims = client.Events().OnAimPositionUpdate.Subscribe([&raised](engine::Vec3, engine::Vec3) { ++raised; });
  const nlohmann::json event = {{"data", online::AESTest::Encrypt(inner.dump(), kRoomKey).value}};
  for (auto _ : state) client.MessageFromServer("OnBroadCastedData", event);
  if (raised != static_cast<int>(state.iterations())) state.SkipWithError("the event was not raised");
}

void BM_RoomBroadcastStrikeDecryptedAndDispatched(benchmark::State& state) {
  RunBroadcast(state, {{"command", "OnStrike"}, {"room", FullRoom()}, {"strikerPosition", Vec(1e12, 0, -3e11)},
                       {"collisionPoint", Vec(2e12, 0, 1e11)}, {"force", Vec(5e11, 0, 7e11)}});
}
BENCHMARK(BM_RoomBroadcastStrikeDecryptedAndDispatched)->Unit(benchmark::kMicrosecond);

void BM_RoomBroadcastAimDecryptedAndDispatched(benchmark::State& state) {
  RunBroadcast(state, {{"command", "OnAimPositionUpdated"}, {"position", Vec(1e12, 0, -3e11)},
                       {"direction", Vec(0, 0, 3.2e9)}});
}
BENCHMARK(BM_RoomBroadcastAimDecryptedAndDispatched)->Unit(benchmark::kMicrosecond);

void BM_AimUpdateEnvelopeBuiltAndEncrypted(benchmark::State& state) {
  engine::Engine engine;
  online::ServerManager& client = SyncedClient();
  online::OrderedJson aim = online::OrderedJson::object();
  aim["position"] = online::Vector3ToJson(engine::Vec3(1e12f, 0, -3e11f));
  aim["direction"] = online::Vector3ToJson(engine::Vec3(0, 0, 3.2e9f));
  aim["roomId"] = client.RoomId();
  aim["roomKey"] = client.RoomKey();
  aim["isBD"] = false;
  for (auto _ : state) {
    online::OrderedJson envelope = client.AttachToken("UpdateAimPosition", aim);
    benchmark::DoNotOptimize(envelope.dump());
  }
}
BENCHMARK(BM_AimUpdateEnvelopeBuiltAndEncrypted)->Unit(benchmark::kMicrosecond);

}  // namespace
