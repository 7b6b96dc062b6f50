// Physics benchmarks: a full-power break from the starting formation of the authored
// board, run to rest on the calling thread (synchronous mode), as one iteration. Reports
// the time per whole shot and, as "step", the time per simulation step. Target: a whole
// break in under 2 ms on one core.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/shot_runner.h"

namespace {

void BM_FullPowerBreakToRest(benchmark::State& state) {
  std::ifstream file(std::string(CARROM_ASSETS_DIR) + "/shots/break.shot.json");
  std::ostringstream text;
  text << file.rdbuf();
  const physics::ShotReadResult shot = physics::ParseShotDescription(text.str());
  const physics::BoardReadResult board = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  if (!shot.shot || !board.board) {
    state.SkipWithError("cannot read the break or the board");
    return;
  }
  engine::Engine engine;
  physics::BoardScene scene =
      physics::BuildBoardScene(*board.board, {}, physics::ThreadMode::Synchronous);
  engine.Frame(0.0);

  std::int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    physics::ApplyShot(*scene.world, *shot.shot);  // back to the rack, striker struck
    state.ResumeTiming();
    const physics::ShotOutcome outcome = physics::RunShotToRest(*scene.world, shot.shot->maxSteps);
    steps += outcome.steps;
    benchmark::DoNotOptimize(outcome.digest);
  }
  state.counters["steps/shot"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullPowerBreakToRest)->Unit(benchmark::kMillisecond);

}  // namespace
