/*
 * Turns the settings and outcomes of a load run into plain values: limits read from the
 * environment, accounts for the crowd, a port found in the server's log, and latency lists reduced
 * to benchmark counters. SignUp fills the account list that a CrowdSettings carries, StartPlaying
 * brings the crowd up or stops it with a reason, and ReportRelays turns a finished window into
 * figures through Quantile. Nothing is shared between calls, and failures come back as values:
 * false with an error text, a reason string, or a zero port.
 */
#include "load_setup.h"

#ifdef CARROM_BENCH_BACKEND

#include <sys/resource.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/backend/backend_client.h"

namespace bench::load {
namespace {
constexpr int kSignUpThreads = 8;
}

// Text that is not a number reads as 0 and is then clamped, so with lo = 1 it gives 1; the
// fallback is returned unclamped.
int EnvInt(const char* name, int fallback, int lo, int hi) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  return std::clamp(std::atoi(text), lo, hi);
}

// Lifts only the soft limit, up to the hard one. Child processes inherit it, so it must run before
// a server is started to help that server too.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

double Quantile(std::vector<double>& values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The index is rounded down, without interpolation: for 10 values and q = 0.99, 8.91 becomes 8,
  // the ninth smallest.
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// The result is judged by `error` alone, so it must be empty on entry.
bool SignUp(const std::string& url, const std::string& publicKey, std::size_t count,
            std::vector<Account>& accounts, std::string& error) {
  using server::testing::BackendClient;
  accounts.assign(count, {});
  std::mutex mutex;
  std::vector<std::thread> threads;
  for (int t = 0; t < kSignUpThreads; ++t) {
    threads.emplace_back([&, t] {
      BackendClient client(url, publicKey);
      // Threads stride through disjoint slots (with 20 accounts, thread 3 takes 3, 11 and 19), so
      // the presized vector needs no lock; the mutex guards only `error`.
      for (std::size_t i = static_cast<std::size_t>(t); i < count; i += kSignUpThreads) {
        Account& account = accounts[i];
        account.password = server::testing::RandomKey(16);
        nlohmann::json answer;
        if (client.HandShake() != 200 ||
            client.Call("signUp", {{"password", account.password}}, &answer) != 200 ||
            !answer.contains("userId")) {
          std::lock_guard lock(mutex);
          if (error.empty()) error = "sign-up failed: " + client.last.body.substr(0, 200);
          // Ends this thread's share only; the others carry on, so a failed call can leave
          // accounts partly filled.
          return;
        }
        account.userId = std::to_string(answer["userId"].get<std::int64_t>());
        account.token = client.token;
        account.key = client.key;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return error.empty();
}

ScratchFolder::ScratchFolder(const std::string& prefix)
    : path_((std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string()) {
  // mkdtemp writes the real name over the X's inside path_.
  made_ = ::mkdtemp(path_.data()) != nullptr;
}

ScratchFolder::~ScratchFolder() {
  if (!made_) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::uint16_t GamePort(server::testing::ServerProcess& server) {
  const std::string marker = "game server address ws://127.0.0.1:";
  const std::string log = server.Log();
  const auto at = log.find(marker);
  return at == std::string::npos
             ? 0
             : static_cast<std::uint16_t>(std::stoi(log.substr(at + marker.size())));
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // Advancing by one counts overlapping matches: "aa" occurs twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

std::string StartPlaying(Crowd& crowd, int rooms, std::chrono::seconds within) {
  crowd.Start();
  const int playing = crowd.WaitPlaying(within);
  if (playing >= rooms) return {};
  const std::string why = std::to_string(playing) + " of " + std::to_string(rooms) +
                          " rooms started; " + crowd.FirstFailure();
  crowd.Stop();
  return why;
}

void ReportRelays(benchmark::State& state, Measured& measured) {
  const auto aims = static_cast<double>(measured.aimMs.size());
  const auto strikes = static_cast<double>(measured.strikeMs.size());
  state.counters["aim_p50_ms"] = Quantile(measured.aimMs, 0.50);
  state.counters["aim_p99_ms"] = Quantile(measured.aimMs, 0.99);
  state.counters["strike_p50_ms"] = Quantile(measured.strikeMs, 0.50);
  state.counters["strike_p99_ms"] = Quantile(measured.strikeMs, 0.99);
  state.counters["relays_per_s"] = (aims + strikes) / measured.seconds;
  // Sent within the window and not received within a second after it: lost, or queued.
  state.counters["unreceived"] =
      static_cast<double>(measured.aimsSent + measured.strikesSent) - aims - strikes;
}

}  // namespace bench::load

#endif  // CARROM_BENCH_BACKEND
