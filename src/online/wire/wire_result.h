// What the wire parsers return: a value, or the kind of fault and a short reason that is
// safe to log. Frames arrive from the network, so a fault is a value to check, never an
// exception, and a reason never quotes the frame (it may carry a token or a key).
// Threads: any.
#pragma once

#include <string>
#include <utility>

namespace online::wire {

enum class WireError {
  kNone,
  kEmpty,           // a frame or packet without even a type character
  kOversized,       // longer than the limit the caller gave
  kBinary,          // a binary WebSocket frame or a binary Socket.IO packet: not spoken here
  kBadType,         // the type character is not one of the protocol's digits
  kBadJson,         // the JSON part is truncated, malformed or nested too deeply
  kBadNamespace,    // a namespace that is not "/name" of printable characters
  kWrongNamespace,  // a well-formed packet for another namespace than the caller's
  kBadAckId,        // an acknowledgement id that is not a number of at most 15 digits
  kBadData,         // JSON of the wrong shape for the packet type (an event that is no array)
  kBadOpen,         // an Engine.IO open packet that lacks or misstates a field
};

/// A short name of the fault for log lines: "bad type", "oversized".
const char* WireErrorName(WireError error);

template <typename T>
struct WireResult {
  T value{};  // on kWrongNamespace: the packet as parsed, so a server can refuse the namespace
  WireError error = WireError::kNone;
  std::string detail;  // what went wrong, without quoting the input

  bool ok() const { return error == WireError::kNone; }

  static WireResult Success(T v) { return WireResult{std::move(v), WireError::kNone, {}}; }
  static WireResult Failure(WireError e, std::string why, T partial = T{}) {
    return WireResult{std::move(partial), e, std::move(why)};
  }

  /// One line for the log: "bad type: '9' is not an Engine.IO packet type".
  std::string Message() const { return std::string(WireErrorName(error)) + ": " + detail; }
};

}  // namespace online::wire
