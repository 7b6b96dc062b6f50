/*
 * Turns the payload of an Engine.IO message into a checked Socket.IO packet, and packets back into
 * text. Parsing goes once from left to right and cuts each part off the front as it is read, so
 * its steps must stay in the order of the wire format. The JSON's shape is checked before the
 * namespace, which means a packet reported as kWrongNamespace is otherwise well formed. The frame
 * helpers fill in a packet and send it through one builder, then wrap the text as an Engine.IO
 * message.
 */
#include "online/wire/socket_io_packet.h"

#include <fmt/format.h>

#include "online/wire/engine_io_packet.h"
#include "online/wire/wire_json.h"

namespace online::wire {
namespace {

using Result = WireResult<SocketIoPacket>;

// Ack ids are counters; fifteen digits keep them well inside 53 bits, as JavaScript peers need.
constexpr std::size_t kMaxAckIdDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A namespace: '/' then printable ASCII other than ','.
bool IsValidNamespace(std::string_view nsp) {
  if (nsp.empty() || nsp.front() != '/' || nsp.size() > kMaxNamespaceLength) return false;
  for (const char c : nsp) {
    if (c < 0x21 || c > 0x7e || c == ',') return false;
  }
  return true;
}

// The shape check of each packet type's JSON; empty when it fits.
std::string ShapeFault(const SocketIoPacket& packet) {
  const auto& data = packet.data;
  switch (packet.type) {
    case SocketIoType::kConnect:
      return data.is_null() || data.is_object() ? "" : "CONNECT data is not an object";
    case SocketIoType::kDisconnect:
      return data.is_null() ? "" : "DISCONNECT carries data";
    case SocketIoType::kEvent:
      if (!data.is_array()) return "EVENT data is not an array";
      // The empty test must come first, because front() on an empty array is undefined.
      if (data.empty() || !data.front().is_string()) return "EVENT does not start with its name";
      return "";
    case SocketIoType::kAck:
      if (!packet.ackId) return "ACK without an ack id";
      return data.is_array() ? "" : "ACK data is not an array";
    case SocketIoType::kConnectError:
      return data.is_object() || data.is_string() ? "" : "CONNECT_ERROR data is not an object";
    // The parser refuses both binary types before it gets here; any other caller's would end at
    // the message below.
    case SocketIoType::kBinaryEvent:
    case SocketIoType::kBinaryAck:
      break;
  }
  return "unexpected packet type";
}

}  // namespace

// Refers to the string inside `data` without copying it, so the result is good only while the
// packet lives unchanged.
const std::string& SocketIoPacket::EventName() const {
  static const std::string kNone;
  if (!data.is_array() || data.empty() || !data.front().is_string()) return kNone;
  return data.front().get_ref<const std::string&>();
}

const nlohmann::json& SocketIoPacket::EventData() const {
  static const nlohmann::json kNull;
  // Element 0 is the event's name, so a first argument needs at least two elements.
  if (!data.is_array() || data.size() < 2) return kNull;
  return data[1];
}

WireResult<SocketIoPacket> ParseSocketIoPacket(std::string_view payload, std::string_view expectedNsp) {
  if (payload.empty()) return Result::Failure(WireError::kEmpty, "message without a Socket.IO packet");
  const char type = payload.front();
  if (type < '0' || type > '6') {
    return Result::Failure(WireError::kBadType,
                           fmt::format("character {} is not a Socket.IO packet type",
                                       static_cast<int>(static_cast<unsigned char>(type))));
  }
  if (type == '5' || type == '6') {
    return Result::Failure(WireError::kBinary, "binary Socket.IO packets are not accepted");
  }
  SocketIoPacket packet;
  // The enumerators are the digit characters themselves, and the range test above has left only
  // values that exist.
  packet.type = static_cast<SocketIoType>(type);
  std::string_view rest = payload.substr(1);

  if (!rest.empty() && rest.front() == '/') {
    const auto comma = rest.find(',');
    // Without a comma the namespace takes all that is left: "1/admin" gives "/admin" and an empty
    // rest.
    const std::string_view nsp = rest.substr(0, comma);
    if (!IsValidNamespace(nsp)) {
      return Result::Failure(WireError::kBadNamespace, "namespace is too long or holds bad characters");
    }
    packet.nsp = std::string(nsp);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }

  // Digits here are read as the ack id, never as JSON: "212[\"x\"]" is an EVENT with id 12. No
  // packet type accepts a bare number as its data, so nothing valid is lost.
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  if (digits > 0) {
    // Checked before the sum below, which at 15 digits or fewer cannot overflow 64 bits.
    if (digits > kMaxAckIdDigits) {
      return Result::Failure(WireError::kBadAckId, fmt::format("ack id of {} digits", digits));
    }
    std::uint64_t id = 0;
    for (std::size_t i = 0; i < digits; ++i) id = id * 10 + static_cast<std::uint64_t>(rest[i] - '0');
    packet.ackId = id;
    rest = rest.substr(digits);
  }

  if (!rest.empty()) {
    auto json = ParseBoundedJson(rest);
    if (!json) return Result::Failure(WireError::kBadJson, "packet JSON is malformed, truncated or too deep");
    packet.data = std::move(*json);
  }
  if (const std::string fault = ShapeFault(packet); !fault.empty()) {
    return Result::Failure(WireError::kBadData, fault);
  }
  if (packet.nsp != expectedNsp) {
    // Built in a statement of its own because the packet is moved away in the next one. It gives
    // only the length, as reasons must not quote the input.
    std::string why = fmt::format("packet for namespace of {} characters", packet.nsp.size());
    return Result::Failure(WireError::kWrongNamespace, std::move(why), std::move(packet));
  }
  return Result::Success(std::move(packet));
}

std::string BuildSocketIoPacket(const SocketIoPacket& packet) {
  std::string text(1, static_cast<char>(packet.type));
  // For an event "x" in "/admin" with ack id 7 the text becomes 2/admin,7["x"]; in the default
  // namespace it is 27["x"].
  if (packet.nsp != kDefaultNamespace) {
    text += packet.nsp;
    text += ',';
  }
  if (packet.ackId) text += std::to_string(*packet.ackId);
  // Null data adds nothing, so a CONNECT without auth is "0" and not "0null".
  if (!packet.data.is_null()) text += DumpJson(packet.data);
  return text;
}

namespace {

std::string Frame(SocketIoPacket packet) {
  return BuildEngineIoFrame(EngineIoType::kMessage, BuildSocketIoPacket(packet));
}

}  // namespace

std::string ConnectFrame(std::string_view nsp, const nlohmann::json& auth) {
  return Frame({SocketIoType::kConnect, std::string(nsp), std::nullopt, auth});
}

std::string ConnectAckFrame(std::string_view nsp, std::string_view sid) {
  // A braced list of pairs that each start with a string becomes a JSON object, here {"sid":
  // "..."}.
  return Frame({SocketIoType::kConnect, std::string(nsp), std::nullopt, {{"sid", std::string(sid)}}});
}

std::string ConnectErrorFrame(std::string_view nsp, std::string_view message) {
  return Frame({SocketIoType::kConnectError, std::string(nsp), std::nullopt, {{"message", std::string(message)}}});
}

std::string DisconnectFrame(std::string_view nsp) {
  return Frame({SocketIoType::kDisconnect, std::string(nsp), std::nullopt, nullptr});
}

std::string EventFrame(std::string_view nsp, std::string_view name, const nlohmann::json& args,
                       std::optional<std::uint64_t> ackId) {
  nlohmann::json data = nlohmann::json::array({std::string(name)});
  // An array is spread out: "move" with [1,2] gives ["move",1,2]. To send one array as a single
  // argument, the caller wraps it in another array.
  if (args.is_array()) {
    for (const auto& arg : args) data.push_back(arg);
  } else if (!args.is_null()) {
    data.push_back(args);
  }
  return Frame({SocketIoType::kEvent, std::string(nsp), ackId, std::move(data)});
}

}  // namespace online::wire
