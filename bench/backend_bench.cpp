// The account backend under load: one carrom-server process on loopback, 50 concurrent
// clients, each making a handshake and a sign-in again and again, as the game does at every
// start. Reported: pairs (handshake + sign-in) per second, the latency of a pair (median
// and p99), and the share of the server's CPU time that the password hash takes.
// The server runs with its defaults (4 store workers, the real scrypt cost); its store is
// the SQLite file in its data folder, or a schema on a PostgreSQL of Debian's started by
// this program. Wall-clock time: the work happens in another process.
#include <benchmark/benchmark.h>

#ifdef CARROM_BENCH_BACKEND

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "process_stats.h"
#include "server/backend/backend_client.h"
#include "server/backend/server_process.h"
#include "server/store/password_hash.h"
#ifdef CARROM_BENCH_POSTGRES
#include "server/store/test_postgres.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using bench::CpuSeconds;
using nlohmann::json;
using server::testing::BackendClient;

constexpr int kClients = 50;
constexpr auto kRunFor = std::chrono::seconds(5);

// The CPU time of one password check at the default cost (the thread's own CPU time, so a
// busy machine's waits do not count).
double SecondsPerHash() {
  server::store::PasswordHashCost cost;
  const std::string stored = server::store::HashPassword("Pw4kQ9zTx2", cost);
  const auto cpuNow = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  const double start = cpuNow();
  constexpr int kRounds = 10;
  for (int i = 0; i < kRounds; ++i)
    benchmark::DoNotOptimize(server::store::VerifyPassword("Pw4kQ9zTx2", stored));
  return (cpuNow() - start) / kRounds;
}

void BM_BackendHandshakeSignIn(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  std::string folder =
      (std::filesystem::temp_directory_path() / "carrom-backend-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no temporary folder");
  const std::string data = folder + "/data";
  std::vector<std::string> args = {"--data", data, "--handshake-limit", "0", "--signup-limit", "0"};
  if (postgres) {
#ifdef CARROM_BENCH_POSTGRES
    auto& pg = server::store::testing::TestPostgres::Shared();
    if (!pg.Running()) return state.SkipWithError(pg.Error().c_str());
    args.insert(args.end(), {"--database", pg.NewSchemaConnection()});
#else
    return state.SkipWithError("built without the PostgreSQL helper");
#endif
  }
  auto key =
      server::testing::RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"});
  if (key.exitCode != 0) return state.SkipWithError(key.err.c_str());
  const std::string publicKey = key.out.substr(0, key.out.find('\n'));
  server::testing::ServerProcess server(CARROM_SERVER_PROGRAM, args);
  if (server.Port() == 0) return state.SkipWithError("carrom-server did not start");

  // One account per client, made before the clock starts.
  std::vector<std::pair<std::string, std::string>> accounts(kClients);
  for (auto& [id, password] : accounts) {
    BackendClient client(server.Url(), publicKey);
    password = server::testing::RandomKey();
    json answer;
    if (client.HandShake() != 200 ||
        client.Call("signUp", {{"password", password}}, &answer) != 200)
      return state.SkipWithError("sign-up failed");
    id = std::to_string(answer["userId"].get<std::int64_t>());
  }

  for (auto _ : state) {
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    const double cpuBefore = CpuSeconds(server.Pid());
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        BackendClient client(server.Url(), publicKey);
        std::vector<double> mine;
        while (Clock::now() - start < kRunFor) {
          const auto begin = Clock::now();
          if (client.HandShake() != 200 ||
              client.Call("signIn", {{"userId", accounts[c].first},
                                     {"password", accounts[c].second}}) != 200) {
            ++failures;
            continue;
          }
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
        std::lock_guard lock(mutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
      });
    }
    for (auto& client : clients) client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds(server.Pid()) - cpuBefore;
    state.SetIterationTime(seconds);

    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
      return latencies.empty() ? 0.0
                               : latencies[static_cast<std::size_t>(
                                     q * static_cast<double>(latencies.size() - 1))];
    };
    const double pairs = static_cast<double>(latencies.size());
    state.counters["pairs_per_s"] = pairs / seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["failures"] = failures.load();
    const double hash = SecondsPerHash();
    state.counters["scrypt_cpu_ms"] = hash * 1e3;
    state.counters["server_cpu_ms_per_pair"] = pairs > 0 ? cpu * 1e3 / pairs : 0;
    state.counters["scrypt_cpu_share"] = cpu > 0 ? pairs * hash / cpu : 0;
  }
  server.Signal(SIGTERM);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BackendHandshakeSignIn)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

#endif  // CARROM_BENCH_BACKEND
