/*
 * Converts between Engine.IO text frames and typed packets, in both directions. A received frame
 * goes through ParseEngineIoFrame, which splits off the type digit; the data of an open packet
 * then goes through ParseEngineIoOpen, which checks its JSON field by field. Both stop at the
 * first fault and return a failure with a WireError and a detail text. The builders check nothing,
 * so they can produce an open frame that the parser would refuse.
 */
#include "online/wire/engine_io_packet.h"

#include <fmt/format.h>

#include "online/wire/wire_json.h"

namespace online::wire {

const char* WireErrorName(WireError error) {
  switch (error) {
    case WireError::kNone: return "no error";
    case WireError::kEmpty: return "empty";
    case WireError::kOversized: return "oversized";
    case WireError::kBinary: return "binary";
    case WireError::kBadType: return "bad type";
    case WireError::kBadJson: return "bad JSON";
    case WireError::kBadNamespace: return "bad namespace";
    case WireError::kWrongNamespace: return "wrong namespace";
    case WireError::kBadAckId: return "bad ack id";
    case WireError::kBadData: return "bad data";
    case WireError::kBadOpen: return "bad open packet";
  }
  // Reached by a value that none of the cases names, such as one cast from an integer.
  return "unknown";
}

WireResult<EngineIoPacket> ParseEngineIoFrame(std::string_view frame, bool binary,
                                              std::size_t maxBytes) {
  using Result = WireResult<EngineIoPacket>;
  // Size is tested first, so an overlong frame counts as oversized even if it is also binary.
  if (frame.size() > maxBytes) {
    return Result::Failure(WireError::kOversized,
                           fmt::format("{} bytes, the limit is {}", frame.size(), maxBytes));
  }
  if (binary) return Result::Failure(WireError::kBinary, "binary frames are not accepted");
  if (frame.empty()) return Result::Failure(WireError::kEmpty, "frame without a packet type");
  const char type = frame.front();
  if (type < '0' || type > '6') {
    return Result::Failure(WireError::kBadType,
                           fmt::format("character {} is not an Engine.IO packet type",
                                       static_cast<int>(static_cast<unsigned char>(type))));
  }
  // The enumerators are the digit characters themselves, so a cast is enough: "2probe" becomes
  // kPing with the data "probe", and "1" becomes kClose with empty data.
  return Result::Success(EngineIoPacket{static_cast<EngineIoType>(type), std::string(frame.substr(1))});
}

std::string BuildEngineIoFrame(EngineIoType type, std::string_view data) {
  std::string frame;
  frame.reserve(1 + data.size());
  frame.push_back(static_cast<char>(type));
  frame.append(data);
  return frame;
}

namespace {

// A whole number within [low, high] under `key`, or false.
bool ReadWholeNumber(const nlohmann::json& object, const char* key, std::int64_t low,
                     std::int64_t high, std::int64_t& out) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_number_integer()) return false;
  // nlohmann keeps parsed non-negative integers as unsigned. The limit is tested before the cast,
  // since 18446744073709551615 would otherwise turn into -1. `high` must not be negative, or its
  // own cast would give a huge limit.
  if (it->is_number_unsigned()) {
    const std::uint64_t value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(high)) return false;
    out = static_cast<std::int64_t>(value);
  } else {
    out = it->get<std::int64_t>();
  }
  // `out` may already hold a value below `low` when this returns false, so it counts only after
  // true.
  return out >= low && out <= high;
}

}  // namespace

WireResult<EngineIoOpen> ParseEngineIoOpen(std::string_view data) {
  using Result = WireResult<EngineIoOpen>;
  const auto json = ParseBoundedJson(data);
  if (!json) return Result::Failure(WireError::kBadJson, "open packet data is not JSON");
  if (!json->is_object()) return Result::Failure(WireError::kBadOpen, "open packet data is not an object");
  EngineIoOpen open;
  const auto sid = json->find("sid");
  // The type test must precede get_ref, which throws when the value is not a string.
  if (sid == json->end() || !sid->is_string() || sid->get_ref<const std::string&>().empty() ||
      sid->get_ref<const std::string&>().size() > kMaxSidLength) {
    return Result::Failure(WireError::kBadOpen, "\"sid\" missing, empty, too long or not a string");
  }
  open.sid = sid->get<std::string>();
  const auto upgrades = json->find("upgrades");
  if (upgrades == json->end() || !upgrades->is_array()) {
    return Result::Failure(WireError::kBadOpen, "\"upgrades\" missing or not an array");
  }
  for (const auto& upgrade : *upgrades) {
    if (!upgrade.is_string()) return Result::Failure(WireError::kBadOpen, "\"upgrades\" holds a non-string");
    open.upgrades.push_back(upgrade.get<std::string>());
  }
  if (!ReadWholeNumber(*json, "pingInterval", 1, kMaxPingMs, open.pingIntervalMs)) {
    return Result::Failure(WireError::kBadOpen,
                           fmt::format("\"pingInterval\" missing or outside 1..{} ms", kMaxPingMs));
  }
  if (!ReadWholeNumber(*json, "pingTimeout", 1, kMaxPingMs, open.pingTimeoutMs)) {
    return Result::Failure(WireError::kBadOpen,
                           fmt::format("\"pingTimeout\" missing or outside 1..{} ms", kMaxPingMs));
  }
  // An absent "maxPayload" must read as 0, not as the struct's default of 1000000, which would
  // pass for a limit the peer had stated.
  open.maxPayload = 0;
  if (json->contains("maxPayload") &&
      !ReadWholeNumber(*json, "maxPayload", 0, INT64_MAX - 1, open.maxPayload)) {
    return Result::Failure(WireError::kBadOpen, "\"maxPayload\" is not a whole number >= 0");
  }
  return Result::Success(std::move(open));
}

std::string BuildEngineIoOpenFrame(const EngineIoOpen& open) {
  // nlohmann makes an object of this list because each entry is a pair that starts with a string.
  nlohmann::json data = {{"sid", open.sid},
                         {"upgrades", open.upgrades},
                         {"pingInterval", open.pingIntervalMs},
                         {"pingTimeout", open.pingTimeoutMs},
                         {"maxPayload", open.maxPayload}};
  return BuildEngineIoFrame(EngineIoType::kOpen, DumpJson(data));
}

}  // namespace online::wire
