// What reading a frame from the game server costs on the network thread and the main
// thread together: the Engine.IO and Socket.IO parse of the frame, and for a room
// broadcast the decryption of its "data" with the room key and the parse of the
// decrypted JSON. Frames: a room broadcast of a strike (the whole room with every body's
// position, encrypted; about 3 KB on the wire), the largest frame of a match, and an aim
// update, the most frequent one.
#include <benchmark/benchmark.h>

#include <string>

#include "online/crypto/aes_cipher.h"
#include "online/wire/engine_io_packet.h"
#include "online/wire/socket_io_packet.h"
#include "online/wire/wire_json.h"

namespace {

using namespace online::wire;

constexpr const char* kRoomKey = "room-key-0123456789abcdef";
constexpr std::size_t kMaxFrame = 64 * 1024;

std::string Vector(double x, double z) {
  return R"({"x":)" + std::to_string(x) + R"(,"y":0,"z":)" + std::to_string(z) + "}";
}

// The decrypted content of a room broadcast of a strike.
std::string StrikeBroadcast() {
  std::string room = R"({"id":"room-0123456789","isClosed":false,"turnIndex":1,"turnCount":7,)"
                     R"("turnIndices":["oSO0OpakMV_3jnilAAAA","lv_VI97HAXpY6yYWAAAC"],"players":[)";
  for (int p = 0; p < 2; ++p) {
    if (p) room += ',';
    room += R"({"id":"oSO0OpakMV_3jnilAAA)" + std::to_string(p) +
            R"(","fbId":"","fbName":"Player","discColor":)" + std::to_string(p) +
            R"(,"isConnected":true,"score":3,"multiplier":1,"extraScore":0,"isQueenPotted":false,"strikerId":"S1"})";
  }
  room += R"(],"data":[)";
  for (int i = 0; i < 20; ++i) {
    if (i) room += ',';
    room += R"({"position":)" + Vector(-1234567.9 + i * 1000, 987654.31 - i * 1000) + R"(,"isPotted":false})";
  }
  room += "]}";
  return R"({"command":"OnStrike","room":)" + room + R"(,"strikerPosition":)" + Vector(-1.5e9, -2.8e9) +
         R"(,"collisionPoint":)" + Vector(-1.2e9, -1.9e9) + R"(,"force":)" + Vector(3.1e8, 9.7e8) + "}";
}

std::string BroadcastFrame() {
  const auto encrypted = online::AESTest::Encrypt(StrikeBroadcast(), kRoomKey);
  return EventFrame("/", "OnBroadCastedData", {{"data", encrypted.value}});
}

std::string AimFrame() {
  return R"(42["OnAimPositionUpdated",{"position":)" + Vector(-1.5e9, -2.8e9) + R"(,"direction":)" +
         Vector(0.70710677, -0.70710677) + "}]";
}

// Both parsers over one frame; the packet on success.
const SocketIoPacket* Parse(const std::string& frame, WireResult<SocketIoPacket>& out) {
  const auto eio = ParseEngineIoFrame(frame, false, kMaxFrame);
  if (!eio.ok()) return nullptr;
  out = ParseSocketIoPacket(eio.value.data);
  return out.ok() ? &out.value : nullptr;
}

void BM_ParseRoomBroadcastWithDecrypt(benchmark::State& state) {
  const std::string frame = BroadcastFrame();
  for (auto _ : state) {
    WireResult<SocketIoPacket> parsed;
    const SocketIoPacket* packet = Parse(frame, parsed);
    if (!packet) {
      state.SkipWithError("frame did not parse");
      break;
    }
    const auto& data = packet->EventData()["data"].get_ref<const std::string&>();
    const auto plain = online::AESTest::Decrypt(data, kRoomKey);
    auto inner = ParseBoundedJson(plain.value);
    if (!inner || !inner->contains("room")) {
      state.SkipWithError("broadcast did not decrypt");
      break;
    }
    benchmark::DoNotOptimize(inner);
  }
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_ParseRoomBroadcastWithDecrypt);

// The wire part alone, for comparison with the line above.
void BM_ParseRoomBroadcastFrameOnly(benchmark::State& state) {
  const std::string frame = BroadcastFrame();
  for (auto _ : state) {
    WireResult<SocketIoPacket> parsed;
    benchmark::DoNotOptimize(Parse(frame, parsed));
  }
}
BENCHMARK(BM_ParseRoomBroadcastFrameOnly);

void BM_ParseAimUpdate(benchmark::State& state) {
  const std::string frame = AimFrame();
  for (auto _ : state) {
    WireResult<SocketIoPacket> parsed;
    const SocketIoPacket* packet = Parse(frame, parsed);
    if (!packet || !packet->EventData().contains("direction")) {
      state.SkipWithError("frame did not parse");
      break;
    }
    benchmark::DoNotOptimize(packet);
  }
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_ParseAimUpdate);

}  // namespace
