// libFuzzer target: every byte string as a received WebSocket frame, through the
// Engine.IO and Socket.IO parsers the two ends use. Besides crashes and sanitizer reports
// it checks one property: a packet that parses builds back to text that parses to the
// same packet, so what we relay is what we read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/wire/engine_io_packet.h"
#include "online/wire/socket_io_packet.h"
#include "online/wire/wire_json.h"

namespace {

using namespace online::wire;

void CheckSocketIo(std::string_view payload, std::string_view nsp) {
  const auto parsed = ParseSocketIoPacket(payload, nsp);
  if (!parsed.ok()) {
    if (parsed.Message().empty()) std::abort();
    return;
  }
  const auto& packet = parsed.value;
  (void)packet.EventName();
  (void)DumpJson(packet.EventData());
  const auto again = ParseSocketIoPacket(BuildSocketIoPacket(packet), nsp);
  if (!again.ok() || again.value.type != packet.type || again.value.nsp != packet.nsp ||
      again.value.ackId != packet.ackId || again.value.data != packet.data) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  const auto packet = ParseEngineIoFrame(frame, false, 64 * 1024);
  if (packet.ok()) {
    if (packet.value.type == EngineIoType::kOpen) {
      const auto open = ParseEngineIoOpen(packet.value.data);
      if (open.ok()) {
        const auto again = ParseEngineIoOpen(std::string_view(BuildEngineIoOpenFrame(open.value)).substr(1));
        if (!again.ok() || again.value.sid != open.value.sid) std::abort();
      }
    }
    if (packet.value.type == EngineIoType::kMessage) CheckSocketIo(packet.value.data, "/");
  }
  // The same bytes straight into the Socket.IO parser, for a named namespace too.
  CheckSocketIo(frame, "/admin");
  return 0;
}
