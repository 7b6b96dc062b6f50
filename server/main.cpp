// carrom-server: the account backend and the game server as a program of its own.
// Flags are listed by --help; see the README for running it next to the game.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "server/backend/server_key.h"
#include "server/server.h"

namespace {

// Printed as it stands. The defaults and ranges in it are plain text, so a change to
// server::Options or to the checks in ParseFlags has to be repeated here.
constexpr const char* kUsage = R"(Usage: carrom-server [FLAGS]

Serves the account backend of the carrom game over HTTP and its game server over
Socket.IO (WebSocket).

  --data DIR             data folder: the RSA key and the SQLite database
                         (default: $XDG_DATA_HOME/carrom-server, else
                         ~/.local/share/carrom-server)
  --http-port N          the account backend's port (default 8080; 0 picks a free one)
  --game-port N          the game server's port (default 3000; 0 picks a free one)
  --bot-wait SECONDS     how long a player waits for opponents before bot seats fill
                         the room (default 10; fractions allowed, as for the times below)
  --turn-time SECONDS    a standard game's turn before it passes to the next player
                         (default 20)
  --arcade-time SECONDS  an arcade game's clock, after which the higher score wins
                         (default 300)
  --rejoin-window SECONDS
                         how long a dropped player's seat waits for him (default 120)
  --challenge-wait SECONDS
                         how long a friend's challenge waits to be accepted (default 120)
  --listen ADDRESS       the address to listen on (default 127.0.0.1; 0.0.0.0 for every
                         interface)
  --database URL         a postgresql://... connection string, or the path of a SQLite
                         file (default: accounts.sqlite3 in the data folder)
  --game-url URL         the game server's address handed out at sign-in, scheme, host
                         and port, as ws://HOST:PORT (default: this server's game
                         port on the listen address)
  --graph-api-host URL   the Graph API host of the game's social network when it is not
                         this server's own stand-in (http:// or https://, no trailing
                         "/"): the social attach asks it whose an access token is
  --handshake-limit N    handshakes per minute per peer address (default 600; 0: no limit)
  --signup-limit N       sign-ups per minute per peer address (default 60; 0: no limit)
  --workers N            threads for the account store (default 4)
  --scrypt-log2n N       cost of new password hashes, N = 2^this (default 14, 10 to 20)
  --print-public-key     print the public key for the game's "backendRsaPublicKey"
                         setting (making the key first if needed) and exit
  --help                 print this text and exit
)";

// Returns false so that ParseFlags can report and give up in one statement.
bool Fail(const std::string& message) {
  std::cerr << "carrom-server: " << message << " (see --help)\n";
  return false;
}

// The whole text must be a decimal number: "80x", "+80", " 80" and the empty text fail, as does a
// value too large for long. `out` may already be overwritten when the range check fails, so
// callers use it only on success.
bool ParseInt(std::string_view text, long lo, long hi, long& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

// A number of seconds ("10", "0.5") within [lo, hi], as milliseconds.
std::optional<std::chrono::milliseconds> ParseSeconds(const std::string& text, double lo, double hi) {
  // Only digits and dots get through, which keeps out forms strtod would take, such as "inf",
  // "nan", "1e3", "0x10", signs and leading spaces.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // strtod stops at what it cannot use, so "1.2.3" and "." end early and are refused. The negated
  // range test would also refuse a NaN.
  if (end != text.c_str() + text.size() || !(seconds >= lo && seconds <= hi)) return std::nullopt;
  // Adding 0.5 before the cast rounds to the nearest millisecond: 1.2346 seconds becomes 1234.6,
  // then 1235.1, then 1235.
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0 + 0.5));
}

// ws:// or wss://, a host, a port, nothing after it.
bool IsGameUrl(std::string_view url) {
  // The length of the scheme, or 0 when neither matches. rfind with position 0 tests only the
  // start of the text.
  std::size_t scheme = url.rfind("ws://", 0) == 0 ? 5 : url.rfind("wss://", 0) == 0 ? 6 : 0;
  if (scheme == 0) return false;
  std::string_view rest = url.substr(scheme);
  // The last colon separates the port, so a bracketed IPv6 host works: "[::1]:3000" splits into
  // "[::1]" and "3000". A colon at position 0 means that the host is missing.
  std::size_t colon = rest.rfind(':');
  long port = 0;
  return colon != std::string_view::npos && colon > 0 && rest.find('/') == std::string_view::npos &&
         ParseInt(rest.substr(colon + 1), 1, 65535, port);
}

struct Flags {
  server::Options options;
  bool printPublicKey = false;
  bool help = false;
};

bool ParseFlags(int argc, char** argv, Flags& flags) {
  server::Options& o = flags.options;
  // Set before the loop so that --data replaces it. It may be empty, which main checks after
  // parsing.
  o.dataDir = server::DefaultDataDir();
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::optional<std::string> value;
    // Accepts "--name=value" as well as "--name value". Only the first '=' splits, so a connection
    // string with "?a=b" in it stays whole. The value is copied out before the name is cut short.
    if (std::size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name == "--help" || name == "-h") {
      // Parsing goes on, so a wrong flag after --help is still reported and the help text is not
      // printed.
      flags.help = true;
      continue;
    }
    if (name == "--print-public-key") {
      flags.printPublicKey = true;
      continue;
    }
    // Keep this list in step with the chain of branches below. A name missing here is refused as
    // unknown even if it has a branch; a name here without a branch would take its value and do
    // nothing.
    static constexpr std::string_view kValued[] = {
        "--data",         "--database",  "--listen",
        "--game-url",     "--http-port", "--handshake-limit", "--game-port", "--bot-wait",
        "--signup-limit", "--workers",   "--scrypt-log2n", "--turn-time", "--rejoin-window",
        "--arcade-time",  "--challenge-wait", "--graph-api-host"};
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued))
      return Fail(name.rfind("--", 0) == 0 ? "unknown flag " + name : "unknown argument " + name);
    // "--data=" has a value, though an empty one, so it does not take the next argument. In the
    // separate form the next argument is taken as it is, even if it starts with "--".
    if (!value) {
      if (i + 1 >= argc) return Fail(name + " needs a value");
      value = argv[++i];
    }
    long number = 0;
    if (name == "--data") {
      if (value->empty()) return Fail("--data needs a folder");
      o.dataDir = *value;
    } else if (name == "--database") {
      o.database = *value;
    } else if (name == "--graph-api-host") {
      const bool web = value->rfind("http://", 0) == 0 || value->rfind("https://", 0) == 0;
      if (!web || value->back() == '/')
        return Fail("--graph-api-host takes an http:// or https:// address without a trailing /");
      o.graphApiHost = *value;
    } else if (name == "--listen") {
      o.listenAddress = *value;
    } else if (name == "--game-url") {
      if (!IsGameUrl(*value))
        return Fail("--game-url takes ws://HOST:PORT or wss://HOST:PORT, not " + *value);
      o.gameUrl = *value;
    } else if (name == "--http-port") {
      if (!ParseInt(*value, 0, 65535, number))
        return Fail("--http-port takes a port from 0 to 65535");
      o.httpPort = static_cast<std::uint16_t>(number);
    } else if (name == "--game-port") {
      if (!ParseInt(*value, 0, 65535, number))
        return Fail("--game-port takes a port from 0 to 65535");
      o.gamePort = static_cast<std::uint16_t>(number);
    } else if (name == "--bot-wait" || name == "--turn-time" || name == "--rejoin-window" ||
               name == "--arcade-time" || name == "--challenge-wait") {
      // Tests shorten these times to fractions of a second; a turn of no time would pass
      // every turn at once, so it needs a positive value.
      const double lowest = name == "--bot-wait" ? 0.0 : 0.05;
      // The five time flags share this check; the conditional expression below then selects the
      // member to set, with --rejoin-window as the case left over.
      std::optional<std::chrono::milliseconds> time = ParseSeconds(*value, lowest, 3600.0);
      if (!time) return Fail(name + " takes a number of seconds from " + (lowest > 0 ? "0.05" : "0") + " to 3600");
      (name == "--bot-wait"      ? o.botWait
       : name == "--turn-time"   ? o.turnTime
       : name == "--arcade-time" ? o.arcadeTime
       : name == "--challenge-wait" ? o.challengeWait
                                 : o.rejoinWindow) = *time;
    } else if (name == "--handshake-limit" || name == "--signup-limit") {
      // The upper bound also keeps the cast to int below from overflowing.
      if (!ParseInt(*value, 0, 1'000'000, number))
        return Fail(name + " takes a number of requests per minute");
      (name == "--handshake-limit" ? o.handshakesPerMinute : o.signUpsPerMinute) =
          static_cast<int>(number);
    } else if (name == "--workers") {
      if (!ParseInt(*value, 1, 256, number)) return Fail("--workers takes a number from 1 to 256");
      o.workerThreads = static_cast<int>(number);
      // One number sets both the worker threads and the store's connections, so the two stay
      // equal.
      o.store.connections = static_cast<int>(number);
    } else if (name == "--scrypt-log2n") {
      if (!ParseInt(*value, 10, 20, number))
        return Fail("--scrypt-log2n takes a number from 10 to 20");
      // The exponent is stored, not the cost itself: 14 stands for N = 16384, and each step up
      // doubles it.
      o.store.passwordCost.log2N = static_cast<int>(number);
    }
  }
  // Flags are applied in order, so when one is repeated the last value stands.
  return true;
}

}  // namespace

// Exits with 2 for a wrong command line or no data folder and with 1 when the key cannot be loaded
// or made; otherwise the result is 0 after printing, or what Run returns.
int main(int argc, char** argv) {
  Flags flags;
  if (!ParseFlags(argc, argv, flags)) return 2;
  if (flags.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Comes after --help, which needs no folder, and before --print-public-key, which reads or
  // creates the key in it.
  if (flags.options.dataDir.empty()) {
    std::cerr << "carrom-server: no data folder: pass --data DIR or set XDG_DATA_HOME or HOME\n";
    return 2;
  }
  if (flags.printPublicKey) {
    std::string error;
    auto key = server::backend::ServerKey::LoadOrCreate(flags.options.dataDir, error);
    if (!key) {
      std::cerr << "carrom-server: " << error << "\n";
      return 1;
    }
    // Standard output carries nothing but the key, so it can be redirected to a file; errors go to
    // standard error.
    std::cout << key->PublicKeyXml() << "\n";
    return 0;
  }
  return server::Run(flags.options);
}
