// The game server's referee: one strike of a standard room played on the server, as one
// iteration: the check of the strike's disc list against the room's board, a fresh engine
// and board scene for the shot, the full-power break from the rack run to rest, and the
// board read back. The room's strand is held for this long per strike.
// Target: a few milliseconds, so a game thread serves hundreds of strikes a second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "physics/board_scene.h"
#include "physics/shot_aim.h"
#include "server/game/referee.h"

namespace {

nlohmann::json Raw(const physics::FixVector3& v) {
  const engine::Vec3 raw = v.ToVector3Raw();
  return {{"x", raw.x}, {"y", raw.y}, {"z", raw.z}};
}

void BM_RefereePlaysTheBreak(benchmark::State& state) {
  std::string error;
  const auto board = server::game::Referee::LoadBoard("", error);
  if (!board) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The break as the shooter's device sends it.
  nlohmann::json discs = nlohmann::json::array();
  nlohmann::json force, point;
  {
    engine::Engine engine;
    physics::BoardScene scene = physics::BuildBoardScene(*board, {}, physics::ThreadMode::Synchronous);
    engine.Frame(0.0);
    engine::Vec3 spot;
    physics::StrikerOnBaseline(*board, 0.0f, spot);
    const physics::ShotDescription shot = physics::AimShot(*scene.world, spot, 0.0f, 1.0f);
    for (const physics::ShotBodyState& body : shot.bodies)
      discs.push_back({{"position", Raw(body.position)}, {"isPotted", body.potted}});
    force = Raw(shot.force);
    point = Raw(shot.collisionPoint);
  }
  const server::game::Referee rack(board);
  for (auto _ : state) {
    state.PauseTiming();
    server::game::Referee referee = rack;
    state.ResumeTiming();
    const std::string refused = referee.PlayStrike(discs, force, point);
    if (!refused.empty()) {
      state.SkipWithError(refused.c_str());
      return;
    }
    benchmark::DoNotOptimize(referee.Digest());
  }
}
BENCHMARK(BM_RefereePlaysTheBreak)->Unit(benchmark::kMillisecond);

}  // namespace
