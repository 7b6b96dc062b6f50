// What the game server's load benchmarks share: accounts signed up through the account
// backend as the game makes its own, a scratch folder, the crowd's start, the relay
// figures they report, quantiles, and the open-file limit that thousands of sockets need.
#pragma once

#ifdef CARROM_BENCH_BACKEND

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "load_crowd.h"
#include "server/backend/server_process.h"

namespace bench::load {

/// An integer from the environment variable `name`, clamped to [lo, hi]; `fallback` unset.
int EnvInt(const char* name, int fallback, int lo, int hi);
/// Two sockets a room, and the server's as many again: more than a default limit of 1,024.
void RaiseOpenFileLimit();
/// The `q` quantile of `values` (sorts them).
double Quantile(std::vector<double>& values, double q);
/// `count` accounts made through the backend at `url` (a handshake and a sign-up each).
bool SignUp(const std::string& url, const std::string& publicKey, std::size_t count,
            std::vector<Account>& accounts, std::string& error);

/// A new folder under the temporary directory (named `prefix` and a random tail), removed
/// with all it holds at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
};

/// The game server's port, from carrom-server's start-up line; 0 when the log has none.
std::uint16_t GamePort(server::testing::ServerProcess& server);
/// How many times `what` occurs in `text`.
std::size_t Count(const std::string& text, const std::string& what);
/// Starts `crowd` and waits up to `within` for its `rooms` rooms to play. Empty when they all
/// do; otherwise why not, and the crowd is stopped.
std::string StartPlaying(Crowd& crowd, int rooms, std::chrono::seconds within);
/// The relay figures of a window: aim and strike latency (median, p99), relays a second and
/// those sent but not received. Sorts the latencies.
void ReportRelays(benchmark::State& state, Measured& measured);

}  // namespace bench::load

#endif  // CARROM_BENCH_BACKEND
