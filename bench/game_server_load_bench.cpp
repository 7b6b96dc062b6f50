// The game server under the load of a busy evening: 1,000 rooms of two players on
// loopback, the turn holder of each room streaming aim updates 10 times a second and
// striking every 5 s, the turn then passing to the other player. Reported: the relay
// latency of aim updates and of strikes (sending to receipt by the other player, median
// and p99), the server process's CPU (% of one core) and resident memory (at the start
// and end of the window, and its peak), sampled from /proc.
//
// Two servers in turn, with the same clients (bench/load_crowd.h):
//   server:0  carrom-server. Its clients sign up through the account backend (at a cheap
//             password-hash cost, so that 2,000 accounts take seconds, not minutes), log in
//             to the game server as the game does and are paired by its matchmaker.
//   server:1  the official Socket.IO server (npm, from the test peers in the build folder)
//             running bench/socketio_relay.js, which relays without any checks.
// CARROM_LOAD_ROOMS and CARROM_LOAD_SECONDS change the rooms (1000) and the measured
// window (60 s, after 5 s of warm-up). Wall-clock time: the work happens in another
// process. Not run in CI: it takes minutes and most of a core or two.
#include <benchmark/benchmark.h>

#ifdef CARROM_BENCH_BACKEND

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "load_crowd.h"
#include "load_setup.h"
#include "process_stats.h"
#include "server/backend/backend_client.h"
#include "server/backend/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr auto kWarmUp = std::chrono::seconds(5);
constexpr auto kStartWithin = std::chrono::seconds(180);

using bench::load::EnvInt;
using bench::load::Count;
using bench::load::GamePort;
using bench::load::RaiseOpenFileLimit;
using bench::load::SignUp;

// The relay script on Node.js, its output in a file; stopped with SIGTERM.
class NodeRelay {
 public:
  NodeRelay(const std::string& folder, std::string& error) {
    const std::string modules = std::string(CARROM_NPM_PEERS) + "/node_modules";
    if (!std::filesystem::exists(modules + "/socket.io/package.json")) {
      error = "socket.io is not installed in " + std::string(CARROM_NPM_PEERS) +
              " (ctest -R socketio_npm_peers installs it)";
      return;
    }
    const std::string log = folder + "/relay.log";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("NODE_PATH", modules.c_str(), 1);
      std::FILE* out = std::freopen(log.c_str(), "w", stdout);
      if (out) dup2(fileno(out), 2);
      execlp("node", "node", CARROM_SOCKETIO_RELAY, "0", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream in(log);
      std::string word;
      int port = 0;
      if (in >> word >> port && word == "port") port_ = static_cast<std::uint16_t>(port);
    }
    if (port_ == 0) error = "the relay did not start (node on the PATH?)";
  }
  ~NodeRelay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  NodeRelay(const NodeRelay&) = delete;
  NodeRelay& operator=(const NodeRelay&) = delete;

  pid_t Pid() const { return pid_; }
  std::uint16_t Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

// The steady window: the crowd plays, the server's process is sampled once a second.
void Measure(benchmark::State& state, bench::load::Crowd& crowd, pid_t pid, int seconds) {
  std::this_thread::sleep_for(kWarmUp);
  const double cpuBefore = bench::CpuSeconds(pid);
  const double ownBefore = bench::CpuSeconds(getpid());
  const std::size_t rssStart = bench::ResidentBytes(pid);
  std::size_t rssPeak = rssStart;
  std::size_t rssMiddle = rssStart;  // with the start and the end: growth, or a plateau
  const auto start = Clock::now();
  crowd.BeginWindow();
  for (int s = 1; s <= seconds; ++s) {
    std::this_thread::sleep_until(start + std::chrono::seconds(s));
    const std::size_t rss = bench::ResidentBytes(pid);
    rssPeak = std::max(rssPeak, rss);
    if (s == seconds / 2) rssMiddle = rss;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = bench::CpuSeconds(pid) - cpuBefore;
  const double own = bench::CpuSeconds(getpid()) - ownBefore;
  const std::size_t rssEnd = bench::ResidentBytes(pid);
  bench::load::Measured measured = crowd.EndWindow();
  state.SetIterationTime(wall);

  constexpr double kMiB = 1024.0 * 1024.0;
  bench::load::ReportRelays(state, measured);  // sorts the latencies: the last is the largest
  state.counters["aim_max_ms"] = measured.aimMs.empty() ? 0 : measured.aimMs.back();
  state.counters["server_cpu_pct"] = 100.0 * cpu / wall;
  state.counters["server_rss_start_mb"] = static_cast<double>(rssStart) / kMiB;
  state.counters["server_rss_mid_mb"] = static_cast<double>(rssMiddle) / kMiB;
  state.counters["server_rss_end_mb"] = static_cast<double>(rssEnd) / kMiB;
  state.counters["server_rss_peak_mb"] = static_cast<double>(rssPeak) / kMiB;
  state.counters["load_cpu_pct"] = 100.0 * own / wall;
  state.counters["client_failures"] = crowd.Failed();
}

void BM_GameServerLoad(benchmark::State& state) {
  const bool official = state.range(0) == 1;
  const int rooms = EnvInt("CARROM_LOAD_ROOMS", 1000, 1, 5000);
  const int seconds = EnvInt("CARROM_LOAD_SECONDS", 60, 1, 3600);
  RaiseOpenFileLimit();
  const bench::load::ScratchFolder scratch("carrom-load-bench");
  if (!scratch.Made()) return state.SkipWithError("no temporary folder");
  const std::string& folder = scratch.Path();

  bench::load::CrowdSettings settings;
  settings.rooms = rooms;
  std::unique_ptr<server::testing::ServerProcess> ours;
  std::unique_ptr<NodeRelay> relay;
  pid_t pid = -1;
  if (official) {
    std::string error;
    relay = std::make_unique<NodeRelay>(folder, error);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    settings.peer = bench::load::Peer::kOfficial;
    settings.port = relay->Port();
    pid = relay->Pid();
  } else {
    const std::string data = folder + "/data";
    auto key =
        server::testing::RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"});
    if (key.exitCode != 0) return state.SkipWithError(key.err.c_str());
    // Rate limits off and a cheap hash for the setup's 2,000 sign-ups; no bot seats
    // while the crowd pairs up.
    ours = std::make_unique<server::testing::ServerProcess>(
        CARROM_SERVER_PROGRAM,
        std::vector<std::string>{"--data", data, "--handshake-limit", "0", "--signup-limit", "0",
                                 "--scrypt-log2n", "10", "--bot-wait", "3600"});
    if (ours->Port() == 0) return state.SkipWithError("carrom-server did not start");
    settings.port = GamePort(*ours);
    if (settings.port == 0) return state.SkipWithError("no game port in carrom-server's log");
    std::string error;
    if (!SignUp(ours->Url(), key.out.substr(0, key.out.find('\n')),
                2 * static_cast<std::size_t>(rooms), settings.accounts, error))
      return state.SkipWithError(error.c_str());
    pid = ours->Pid();
  }

  for (auto _ : state) {
    bench::load::Crowd crowd(settings);
    if (std::string why = bench::load::StartPlaying(crowd, rooms, kStartWithin); !why.empty())
      return state.SkipWithError(why.c_str());
    Measure(state, crowd, pid, seconds);
    crowd.Stop();
  }
  if (ours) {
    const std::string log = ours->Log();
    state.counters["server_refusals"] = static_cast<double>(Count(log, " refused: "));
    ours->Signal(SIGTERM);
  }
}
BENCHMARK(BM_GameServerLoad)
    ->ArgName("server")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

#endif  // CARROM_BENCH_BACKEND
