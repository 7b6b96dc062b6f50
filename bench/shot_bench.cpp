// Aim preview benchmarks: one ArrowScript::LineDrawing on the authored board's starting
// formation, the striker on seat 0's spot. "rack" aims through the rack (every disc swept,
// the nearest contact chosen, the after-contact directions resolved with the physics
// world's collision response); "wall" aims where no disc is met, so the walls are swept
// too. The preview runs on every drag and swipe event. Target: under 20 us per call.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "shot/arrow_script.h"
#include "shot/local_shot_context.h"
#include "shot/striker_script.h"

namespace {

struct PreviewScene {
  engine::Engine engine;
  physics::BoardScene scene;
  std::unique_ptr<shot::LocalShotContext> context;
  shot::StrikerScript* striker = nullptr;
  shot::ArrowScript* arrow = nullptr;

  bool Build() {
    const physics::BoardReadResult board =
        physics::LoadBoardDefinition(physics::DefaultBoardPath());
    if (!board.board) return false;
    scene = physics::BuildBoardScene(*board.board, {}, physics::ThreadMode::Synchronous);
    context = std::make_unique<shot::LocalShotContext>(scene);
    striker = &scene.striker->gameObject().AddComponent<shot::StrikerScript>(*context);
    striker->SetRangePoints(scene);
    arrow = &engine::GameObject::Create("Arrow").AddComponent<shot::ArrowScript>(*context);
    arrow->striker = striker;
    striker->Arrow = arrow;
    engine.Frame(0.0);
    striker->Reset();
    return true;
  }
};

void RunPreview(benchmark::State& state, float rotation, bool expectDisc) {
  PreviewScene p;
  if (!p.Build()) {
    state.SkipWithError("cannot read the board");
    return;
  }
  p.arrow->SetRotation(rotation);
  if ((p.arrow->LineDrawing() != nullptr) != expectDisc) {
    state.SkipWithError("the aim does not meet what this benchmark measures");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(p.arrow->LineDrawing());
  state.counters["discs"] = p.arrow->CollidedDiscsCount();
}

void BM_LineDrawingThroughTheRack(benchmark::State& state) {
  RunPreview(state, 0.0f, true);  // seat 0 aims along +x, straight at the queen
}
BENCHMARK(BM_LineDrawingThroughTheRack)->Unit(benchmark::kMicrosecond);

void BM_LineDrawingToAWall(benchmark::State& state) {
  RunPreview(state, 80.0f, false);  // steeply across, clear of the rack
}
BENCHMARK(BM_LineDrawingToAWall)->Unit(benchmark::kMicrosecond);

}  // namespace
