// Engine.IO protocol 4 packets as they travel in WebSocket text frames.
//
// Wire format: one packet per frame, a type digit followed by the packet's data.
//   0 open     data: JSON {"sid", "upgrades", "pingInterval", "pingTimeout", "maxPayload"}
//   1 close    no data
//   2 ping     the server sends it every pingInterval ms; data "probe" only while upgrading
//   3 pong     the client's answer to a ping, echoing its data
//   4 message  data: one Socket.IO packet (online/wire/socket_io_packet.h)
//   5 upgrade  not used over a direct WebSocket
//   6 noop     no data
// Binary frames carry attachments of binary Socket.IO packets, which this game never
// sends: they are refused as kBinary.
// Dependencies: nlohmann::json. Threads: any; nothing here holds state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/wire/wire_result.h"

namespace online::wire {

enum class EngineIoType : char {
  kOpen = '0',
  kClose = '1',
  kPing = '2',
  kPong = '3',
  kMessage = '4',
  kUpgrade = '5',
  kNoop = '6',
};

struct EngineIoPacket {
  EngineIoType type = EngineIoType::kNoop;
  std::string data;  // everything after the type digit
};

/// The fields of the open packet that starts every connection.
struct EngineIoOpen {
  std::string sid;                    // the Engine.IO session id
  std::vector<std::string> upgrades;  // transports to upgrade to; empty on a direct WebSocket
  std::int64_t pingIntervalMs = 25000;
  std::int64_t pingTimeoutMs = 20000;
  std::int64_t maxPayload = 1000000;  // bytes; 0 when the peer did not say
};

/// Longest session id accepted in an open packet, and the range of its two times (ms).
inline constexpr std::size_t kMaxSidLength = 128;
inline constexpr std::int64_t kMaxPingMs = 3600000;

/// The packet in one received frame. `binary` says whether it came as a binary frame;
/// frames longer than `maxBytes` are refused before they are looked at.
WireResult<EngineIoPacket> ParseEngineIoFrame(std::string_view frame, bool binary,
                                              std::size_t maxBytes);

/// The text frame of a packet: its type digit, then `data`.
std::string BuildEngineIoFrame(EngineIoType type, std::string_view data = {});

/// The fields of an open packet's data, checked: "sid" a non-empty string of at most
/// kMaxSidLength characters, "upgrades" an array of strings, "pingInterval" and
/// "pingTimeout" whole numbers from 1 to kMaxPingMs, "maxPayload" a whole number >= 0 when
/// present.
WireResult<EngineIoOpen> ParseEngineIoOpen(std::string_view data);

/// The whole open frame ("0{...}") for `open`.
std::string BuildEngineIoOpenFrame(const EngineIoOpen& open);

}  // namespace online::wire
