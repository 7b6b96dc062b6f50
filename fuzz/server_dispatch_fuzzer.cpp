// libFuzzer target: every byte string as a server event through the game-server client's
// dispatch. The first byte picks the way in: the socket data, the direct data or a room
// broadcast (the rest of the input is the inner JSON text, sealed with the right key so
// that the fuzzer reaches the inner tables and not only the cipher's refusal), the same
// three with the rest as the raw "data" string (what does not decrypt), or a plain
// command (the rest is a JSON array [name, data]). One client lives across inputs, so
// that a game start or a rejoin found by one input opens the synced paths for the next.
// Crashes and sanitizer reports are the findings; a dropped event is not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "online/crypto/aes_cipher.h"
#include "online/server_manager.h"
#include "online/wire/wire_json.h"

namespace {

constexpr const char* kKey = "Kx7pQ2mZ9a";

engine::Engine& Engine() {
  static engine::Engine* engine = [] {
    engine::log::SetLevel(engine::LogLevel::Error);  // every dropped event logs a warning
    return new engine::Engine();
  }();
  return *engine;
}

// Lets the timers that events start (the private room's delayed game start) run, so that
// they do not pile up across inputs.
void RunTimers() {
  static unsigned inputs = 0;
  if (++inputs % 64 != 0) return;
  for (int i = 0; i < 4; ++i) Engine().Frame(0.3);
}

online::ServerManager& Client() {
  Engine();
  static online::ServerManager* client = [] {
    online::ServerManager::Services services;
    services.handshakeKey = [] { return std::string(kKey); };
    return &engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>(services);
  }();
  return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  online::ServerManager& client = Client();
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const char* const kOuter[] = {"OnSocketData", "OnSocketDataDirect", "OnBroadCastedData"};
  const unsigned way = data[0] % 7;
  if (way < 6) {
    const char* outer = kOuter[way % 3];
    std::string sealed = rest;
    if (way < 3) {
      const std::string key = way == 2 ? client.RoomKey() : std::string(kKey);
      auto encrypted = online::AESTest::Encrypt(rest, key);
      if (!encrypted.ok()) return 0;
      sealed = encrypted.value;
    }
    client.MessageFromServer(outer, {{"data", sealed}, {"token", "t"}});
  } else {
    auto event = online::wire::ParseBoundedJson(rest);
    if (!event || !event->is_array() || event->empty() || !(*event)[0].is_string()) return 0;
    const nlohmann::json payload = event->size() > 1 ? (*event)[1] : nlohmann::json();
    client.MessageFromServer((*event)[0].get<std::string>(), payload);
  }
  RunTimers();
  return 0;
}
