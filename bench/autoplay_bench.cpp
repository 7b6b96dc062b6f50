// Cost of a whole unattended offline match: two computer players from the break to the
// result, headless, the board stepping on the calling thread (what `carrom --headless
// --autoplay` does per seed). Target: under 2 s of CPU per match.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/autoplay.h"

namespace {

void BM_UnattendedTwoPlayerMatch(benchmark::State& state) {
  std::uint64_t seed = 1;
  int turns = 0;
  for (auto _ : state) {
    const app::AutoplayMatch match = app::PlayAutoplayMatch(seed++, 2, [](const std::string&) {});
    turns += match.turns;
    benchmark::DoNotOptimize(match.finished);
  }
  state.counters["turns/match"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnattendedTwoPlayerMatch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
