// The parts of the client that need no socket: the address and the reconnection waits.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "online/wire/socket_io_client.h"

namespace online::wire {

namespace {
constexpr std::string_view kScheme = "ws://";
constexpr std::string_view kDefaultTarget = "/socket.io/?EIO=4&transport=websocket";
}  // namespace

// The reference points into args, or to one static null that outlives every event.
const nlohmann::json& SocketIoClientEvent::Data() const {
  static const nlohmann::json kNull;
  return args.is_array() && !args.empty() ? args.front() : kNull;
}

bool ParseWsAddress(std::string_view url, WsAddress& out) {
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view rest = url.substr(kScheme.size());
  const auto slash = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, slash);
  std::string_view target = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  const auto colon = authority.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view host = authority.substr(0, colon);
  const std::string_view port = authority.substr(colon + 1);
  int portNumber = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), portNumber);
  if (error != std::errc{} || end != port.data() + port.size() || portNumber < 1 || portNumber > 65535) {
    return false;
  }
  for (const char c : host) {
    // Host names and IPv4 addresses only: nothing that could split the request line.
    const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    if (!fine) return false;
  }
  for (const char c : target) {
    // A byte above 0x7f is negative where char is signed and fails the first test; elsewhere it
    // fails the second.
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  if (target.empty() || target == "/") target = kDefaultTarget;
  if (target.front() == '?') return false;
  out = WsAddress{std::string(host), std::string(port), std::string(target)};
  return true;
}

int ReconnectDelayMs(const SocketIoClientOptions& options, int attempt, double unit) {
  const double cap = std::max(0, options.reconnectDelayMaxMs);
  // With the default options, attempts 0, 1, 2 and 3 give 1000, 2000, 4000 and 5000 ms.
  const double base = std::min(cap, std::max(0, options.reconnectDelayMs) *
                                        std::pow(2.0, std::clamp(attempt, 0, 30)));
  const double jitter = std::clamp(options.reconnectJitter, 0.0, 1.0);
  // Maps unit 0..1 to a factor of 1-jitter..1+jitter: at jitter 0.5 a base of 1000 becomes 500 to
  // 1500. The last clamp then turns 5000 into 2500 to 5000.
  const double varied = base * (1.0 + jitter * (2.0 * std::clamp(unit, 0.0, 1.0) - 1.0));
  return static_cast<int>(std::clamp(varied, 0.0, cap));
}

}  // namespace online::wire
