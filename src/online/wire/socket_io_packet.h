// Socket.IO protocol 5 packets, each the data of one Engine.IO message packet.
//
// Wire format: <type digit>[<namespace>,][<ack id>][<JSON>]
//   0 CONNECT        client: optional auth object; server's acknowledgement {"sid": "..."}
//   1 DISCONNECT     no JSON
//   2 EVENT          a JSON array: the event name (a string), then its arguments
//   3 ACK            a JSON array of the answer's arguments; the ack id is required
//   4 CONNECT_ERROR  {"message": "..."} (older peers send a bare string)
//   5, 6             binary event and ack: refused (kBinary), this game sends none
// The namespace is omitted for the default "/"; a named one starts with '/' and ends at
// the first ','. Examples: "40", "40{\"sid\":\"x\"}", "42[\"hello\",{}]", "42/admin,7[\"x\"]".
// Dependencies: nlohmann::json. Threads: any; nothing here holds state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "online/wire/wire_result.h"

namespace online::wire {

enum class SocketIoType : char {
  kConnect = '0',
  kDisconnect = '1',
  kEvent = '2',
  kAck = '3',
  kConnectError = '4',
  kBinaryEvent = '5',
  kBinaryAck = '6',
};

inline constexpr std::string_view kDefaultNamespace = "/";
/// Longest namespace accepted, with its '/'.
inline constexpr std::size_t kMaxNamespaceLength = 128;

struct SocketIoPacket {
  SocketIoType type = SocketIoType::kEvent;
  std::string nsp = std::string(kDefaultNamespace);
  std::optional<std::uint64_t> ackId;
  nlohmann::json data;  // null when the packet carries no JSON

  /// For an event: its name, the first element of `data`.
  const std::string& EventName() const;
  /// For an event: its first argument (the game's data object), or null when it has none.
  const nlohmann::json& EventData() const;
};

/// The packet in `payload` (an Engine.IO message's data), checked for its type: a CONNECT
/// carries an object or nothing, a DISCONNECT nothing, an EVENT a non-empty array that
/// starts with a string, an ACK an array and an ack id, a CONNECT_ERROR an object or a
/// string. A packet of another namespace than `expectedNsp` is kWrongNamespace, with the
/// packet as parsed in `value`.
WireResult<SocketIoPacket> ParseSocketIoPacket(std::string_view payload,
                                               std::string_view expectedNsp = kDefaultNamespace);

/// The payload text of `packet` (without the Engine.IO "4").
std::string BuildSocketIoPacket(const SocketIoPacket& packet);

/// The whole WebSocket text frames ("4" + packet) of the common packets.
std::string ConnectFrame(std::string_view nsp, const nlohmann::json& auth = nullptr);
std::string ConnectAckFrame(std::string_view nsp, std::string_view sid);
std::string ConnectErrorFrame(std::string_view nsp, std::string_view message);
std::string DisconnectFrame(std::string_view nsp);
/// An event: `name` followed by `args` (an array of arguments; null for none; any other
/// value is the single argument).
std::string EventFrame(std::string_view nsp, std::string_view name, const nlohmann::json& args,
                       std::optional<std::uint64_t> ackId = std::nullopt);

}  // namespace online::wire
