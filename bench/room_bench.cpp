// Cost of the room model on the main thread, per server event: a four-player room object
// with a full board (20 bodies) parsed and applied, with and without the write of the
// rejoin keys to the preferences file, and the room report built and serialised.
// Target: well under a frame (16 ms) for each; the update without the file write under
// 0.1 ms, so a burst of events never stalls a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_util.h"
#include "engine/prefs.h"
#include "online/server_manager.h"

namespace {

std::string RoomText() {
  std::string data;
  for (int i = 0; i < 20; ++i) {
    if (i) data += ",";
    data += R"({"position":{"x":)" + std::to_string(1234567890123LL * (i + 1)) + R"(,"y":0,"z":-)" +
            std::to_string(987654321LL * i) + R"(},"isPotted":false})";
  }
  return R"({"id":"room-1","isClosed":true,"turnIndex":2,"turnIndices":["a","b","c","d"],)"
         R"("players":[{"id":"a","partnerPlayer":"c","fbId":"1","fbName":"Ann","discColor":1,)"
         R"("score":3,"extraScore":1,"strikerId":"s003"},{"id":"b","partnerPlayer":"d",)"
         R"("discColor":0,"score":5},{"id":"c","partnerPlayer":"a","discColor":1},)"
         R"({"id":"d","partnerPlayer":"b","discColor":0,"isQueenPotted":true}],"data":[)" +
         data + "]}";
}

void RunUpdate(benchmark::State& state, bool withPrefs) {
  engine::Engine engine;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "carrom-room-bench-prefs.json";
  // Without preferences the update has nowhere to write the rejoin keys.
  std::optional<engine::Prefs> prefs;
  if (withPrefs) prefs.emplace(file);
  online::ServerManager::Services services;
  services.prefs = prefs ? &*prefs : nullptr;
  auto& server =
      engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>(services);
  server.SetPlayerID("a");
  const std::string text = RoomText();
  for (auto _ : state) {
    auto room = engine::json::Parse(text);
    benchmark::DoNotOptimize(server.UpdateRoom(*room));
  }
  prefs.reset();
  std::filesystem::remove(file);
}

void BM_RoomUpdateParsedAndApplied(benchmark::State& state) {
  RunUpdate(state, false);
}
BENCHMARK(BM_RoomUpdateParsedAndApplied)->Unit(benchmark::kMicrosecond);

void BM_RoomUpdateWithRejoinKeysWritten(benchmark::State& state) {
  RunUpdate(state, true);
}
BENCHMARK(BM_RoomUpdateWithRejoinKeysWritten)->Unit(benchmark::kMicrosecond);

void BM_RoomReportSerialised(benchmark::State& state) {
  engine::Engine engine;
  auto& server = engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>();
  server.SetPlayerID("a");
  server.UpdateRoom(*engine::json::Parse(RoomText()));
  for (auto _ : state) benchmark::DoNotOptimize(server.RoomToJson().dump());
}
BENCHMARK(BM_RoomReportSerialised)->Unit(benchmark::kMicrosecond);

}  // namespace
