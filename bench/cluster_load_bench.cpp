// The game server's load spread over a cluster: the same crowd as GameServerLoad (rooms of
// two, the turn holder aiming 10 times a second and striking every 5 s), against one
// carrom-server process and against three, all of them on one Redis (started here on a
// Unix socket) and one data folder (the key, and the accounts in SQLite). With three
// processes client i connects to process i % 3 and the cluster's queue pairs them, so most
// rooms have their players on two processes and every relay crosses Redis.
//
// Reported per run: the rooms each process holds, the relay latency of aims and strikes
// (median, p99), the servers' CPU in all (and Redis's), and that CPU per room.
// CARROM_LOAD_ROOMS (1000) and CARROM_LOAD_SECONDS (60, after 5 s of warm-up) as there.
#include <benchmark/benchmark.h>

#ifdef CARROM_BENCH_BACKEND

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "load_crowd.h"
#include "load_setup.h"
#include "process_stats.h"
#include "server/backend/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::load::Count;
using bench::load::GamePort;

constexpr auto kWarmUp = std::chrono::seconds(5);
constexpr auto kStartWithin = std::chrono::seconds(180);

// Debian's redis-server on a Unix socket in `folder`, stopped at the end.
class BenchRedis {
 public:
  explicit BenchRedis(const std::string& folder) : socket_(folder + "/redis.sock") {
    const std::string log = folder + "/redis.log";
    pid_ = fork();
    if (pid_ == 0) {
      execl("/usr/bin/redis-server", "redis-server", "--port", "0", "--unixsocket",
            socket_.c_str(), "--save", "", "--appendonly", "no", "--logfile", log.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 400 && !std::filesystem::exists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~BenchRedis() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  BenchRedis(const BenchRedis&) = delete;
  BenchRedis& operator=(const BenchRedis&) = delete;

  bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }
  std::string Url() const { return "unix://" + socket_; }
  pid_t Pid() const { return pid_; }

 private:
  std::string socket_;
  pid_t pid_ = -1;
};

void BM_ClusterLoad(benchmark::State& state) {
  const int processes = static_cast<int>(state.range(0));
  const int rooms = bench::load::EnvInt("CARROM_LOAD_ROOMS", 1000, 1, 5000);
  const int seconds = bench::load::EnvInt("CARROM_LOAD_SECONDS", 60, 1, 3600);
  bench::load::RaiseOpenFileLimit();
  const bench::load::ScratchFolder scratch("carrom-cluster-bench");
  if (!scratch.Made()) return state.SkipWithError("no temporary folder");
  const std::string& folder = scratch.Path();

  BenchRedis redis(folder);
  if (!redis.Running()) return state.SkipWithError("redis-server did not start");
  const std::string data = folder + "/data";
  auto key =
      server::testing::RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"});
  if (key.exitCode != 0) return state.SkipWithError(key.err.c_str());
  std::vector<std::unique_ptr<server::testing::ServerProcess>> servers;
  bench::load::CrowdSettings settings;
  settings.rooms = rooms;
  for (int i = 0; i < processes; ++i) {
    servers.push_back(std::make_unique<server::testing::ServerProcess>(
        CARROM_SERVER_PROGRAM,
        std::vector<std::string>{"--data", data, "--redis", redis.Url(), "--handshake-limit", "0",
                                 "--signup-limit", "0", "--scrypt-log2n", "10", "--bot-wait",
                                 "3600"}));
    if (servers.back()->Port() == 0) return state.SkipWithError("carrom-server did not start");
    const std::uint16_t port = GamePort(*servers.back());
    if (port == 0) return state.SkipWithError("no game port in carrom-server's log");
    settings.ports.push_back(port);
  }
  std::string error;
  if (!bench::load::SignUp(servers[0]->Url(), key.out.substr(0, key.out.find('\n')),
                           2 * static_cast<std::size_t>(rooms), settings.accounts, error))
    return state.SkipWithError(error.c_str());

  for (auto _ : state) {
    bench::load::Crowd crowd(settings);
    if (std::string why = bench::load::StartPlaying(crowd, rooms, kStartWithin); !why.empty())
      return state.SkipWithError(why.c_str());
    std::this_thread::sleep_for(kWarmUp);
    auto serversCpu = [&] {
      double cpu = 0;
      for (const auto& server : servers) cpu += bench::CpuSeconds(server->Pid());
      return cpu;
    };
    const double cpuBefore = serversCpu();
    const double redisBefore = bench::CpuSeconds(redis.Pid());
    const double ownBefore = bench::CpuSeconds(getpid());
    const auto start = Clock::now();
    crowd.BeginWindow();
    std::this_thread::sleep_until(start + std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = serversCpu() - cpuBefore;
    const double redisCpu = bench::CpuSeconds(redis.Pid()) - redisBefore;
    const double own = bench::CpuSeconds(getpid()) - ownBefore;
    bench::load::Measured measured = crowd.EndWindow();
    state.SetIterationTime(wall);

    bench::load::ReportRelays(state, measured);
    state.counters["servers_cpu_pct"] = 100.0 * cpu / wall;
    state.counters["redis_cpu_pct"] = 100.0 * redisCpu / wall;
    // Milliseconds of CPU each room costs a second, the servers' and Redis's together.
    state.counters["cpu_ms_per_room_s"] = 1000.0 * (cpu + redisCpu) / wall / rooms;
    // The crowd's own CPU (its sockets, and the physics of every strike it plays).
    state.counters["load_cpu_pct"] = 100.0 * own / wall;
    state.counters["client_failures"] = crowd.Failed();
    crowd.Stop();
  }
  double refusals = 0;
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const std::string log = servers[i]->Log();
    // The rooms each process made and held (a room lives on the process that made it).
    state.counters["rooms_p" + std::to_string(i)] =
        static_cast<double>(Count(log, " players (0 bots)"));
    refusals += static_cast<double>(Count(log, " refused: "));
    servers[i]->Signal(SIGTERM);
  }
  state.counters["server_refusals"] = refusals;
}
BENCHMARK(BM_ClusterLoad)
    ->ArgName("processes")
    ->Arg(1)
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

#endif  // CARROM_BENCH_BACKEND
