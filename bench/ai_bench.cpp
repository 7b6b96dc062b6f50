// Computer opponent benchmarks on the authored board, seat 0, aiming at white and the
// queen.
//
// BM_GetAngleAndForce/*: one shot decision (every disc-pocket pair sorted, the ghost-ball
// aims, the sight tests, the pocket choice): on the starting formation, and on a mid-game
// board (the rack after six of the computer's own shots). Target: under 1 ms.
//
// BM_PocketRate/*: not a speed figure. Many seeded computer shots, each placed, chosen and
// played to rest exactly as in a turn (the arrow's sweep does not change a shot and is
// left out); the counter "rate" is the share of shots that pocket a white or the queen.
// "rack": every shot a break of the starting formation. "prepared": boards of four
// whites, the queen and four blacks scattered at random. "series": from the rack, shot
// after shot on the same board (pocketed discs stay out) until no white or queen is left
// or 40 shots were played.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ai/ai_manager_script.h"
#include "board_layouts.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "match/carrom_format.h"
#include "match/offline_quick_carrom_format.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "shot/arrow_script.h"
#include "shot/local_shot_context.h"
#include "shot/striker_script.h"

namespace {

using Body = physics::DiscPhysicsObjectScript;
using physics::DiscType;

class OwnColourRule : public match::IAIRule {
 public:
  std::vector<DiscType> GetEligibleDiscsType() const override {
    return {DiscType::White, DiscType::Queen};
  }
};

/// A practice format that aims at white and the queen.
class OwnColourFormat : public match::OfflineQuickCarromFormat {
 public:
  match::IAIRule* AIRule() const override { return &rule; }
  mutable OwnColourRule rule;
};

bool Eligible(const Body& b) {
  return b.Type == DiscType::White || b.Type == DiscType::Queen;
}

struct OpponentScene {
  engine::Engine engine;
  physics::BoardScene scene;
  std::unique_ptr<shot::LocalShotContext> context;
  shot::StrikerScript* striker = nullptr;
  shot::ArrowScript* arrow = nullptr;
  OwnColourFormat format;
  engine::Random random{7};
  ai::AIManagerScript* opponent = nullptr;

  bool Build() {
    const physics::BoardReadResult board =
        physics::LoadBoardDefinition(physics::DefaultBoardPath());
    if (!board.board) return false;
    scene = physics::BuildBoardScene(*board.board, {}, physics::ThreadMode::Synchronous);
    context = std::make_unique<shot::LocalShotContext>(scene);
    context->isMyTurn = false;
    striker = &scene.striker->gameObject().AddComponent<shot::StrikerScript>(*context);
    striker->SetRangePoints(scene);
    arrow = &engine::GameObject::Create("Arrow").AddComponent<shot::ArrowScript>(*context);
    arrow->striker = striker;
    striker->Arrow = arrow;
    scene.world->Striker = striker;
    ai::AIManagerSetup setup;
    setup.world = scene.world;
    setup.striker = striker;
    setup.arrow = arrow;
    setup.anchors = context->StrikerDefaultPositions();
    setup.format = &format;
    setup.turnAngle = [] { return 0; };
    setup.random = &random;
    opponent = &engine::GameObject::Create("AIManager").AddComponent<ai::AIManagerScript>(setup);
    engine.Frame(0.0);
    striker->Reset();
    return true;
  }

  /// The striker back in play on a spot the opponent chooses.
  void PlaceStriker() {
    Body& s = *scene.striker;
    s.SetIsPotted(false);
    s.SetVisible(true);
    s.SetVelocity(physics::FixVector3());
    striker->SetIsLineDrawingEnabled(true);
    s.SetPosition(physics::FixVector3(opponent->ChooseStrikerPosition()));
  }

  /// One computer shot from a fresh spot, played to rest; true when it pocketed a white
  /// or the queen.
  bool PlayOneShot() {
    PlaceStriker();
    engine::Vec3 target(0.0f);
    const physics::FixVector3 force(opponent->GetAngleAndForce(target));
    scene.world->ResetPottedDiscsArray();
    striker->AddForce(force, physics::FixVector3(target), false);
    for (int steps = 0; steps < 5000; ++steps) {
      scene.world->Step();
      if (scene.world->IsAtRest()) break;
    }
    engine.Frame(0.0);  // the main-thread work the shot posted
    const std::vector<Body*> potted = scene.world->PottedDiscs();
    return std::any_of(potted.begin(), potted.end(), [](const Body* b) { return Eligible(*b); });
  }

  bool AnyEligibleLeft() const {
    return std::any_of(scene.world->Discs.begin(), scene.world->Discs.end(),
                       [](const Body* b) { return Eligible(*b) && !b->IsPotted(); });
  }

  /// Four whites, the queen and four blacks at random (see board_layouts.h).
  void Scatter(engine::Random& r) { bench::ScatterNine(scene, r); }
};

void BM_GetAngleAndForce(benchmark::State& state, bool midGame) {
  OpponentScene s;
  if (!s.Build()) {
    state.SkipWithError("cannot read the board");
    return;
  }
  // Six of the computer's own shots from the rack scatter it and pocket a few discs.
  for (int i = 0; midGame && i < 6; ++i) s.PlayOneShot();
  s.PlaceStriker();
  engine::Vec3 target(0.0f);
  for (auto _ : state) benchmark::DoNotOptimize(s.opponent->GetAngleAndForce(target));
  state.counters["discs"] = static_cast<double>(s.opponent->GetAvailableDiscs().size());
  state.counters["pairs"] = static_cast<double>(s.opponent->GetClosestDiscs().size());
}
BENCHMARK_CAPTURE(BM_GetAngleAndForce, rack, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetAngleAndForce, midgame, true)->Unit(benchmark::kMicrosecond);

enum class Boards { Rack, Prepared, Series };
constexpr int kShots = 500;

void BM_PocketRate(benchmark::State& state, Boards boards) {
  OpponentScene s;
  if (!s.Build()) {
    state.SkipWithError("cannot read the board");
    return;
  }
  engine::Random layout(2024);
  int shots = 0, pocketed = 0;
  for (auto _ : state) {
    for (int round = 0; round < kShots; ++round) {
      switch (boards) {
        case Boards::Rack:
          s.scene.world->Reset();
          pocketed += s.PlayOneShot() ? 1 : 0;
          ++shots;
          break;
        case Boards::Prepared:
          s.Scatter(layout);
          pocketed += s.PlayOneShot() ? 1 : 0;
          ++shots;
          break;
        case Boards::Series:
          if (round % 40 == 0 || !s.AnyEligibleLeft()) s.scene.world->Reset();
          pocketed += s.PlayOneShot() ? 1 : 0;
          ++shots;
          break;
      }
    }
  }
  state.counters["shots"] = shots;
  state.counters["pocketed"] = pocketed;
  state.counters["rate"] = shots > 0 ? static_cast<double>(pocketed) / shots : 0.0;
}
BENCHMARK_CAPTURE(BM_PocketRate, rack, Boards::Rack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PocketRate, prepared, Boards::Prepared)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PocketRate, series, Boards::Series)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
