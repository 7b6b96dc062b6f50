// Cost of the match controller's end-of-shot work on the main thread: one whole decision
// of a shot (the rules, the striker and aim reset with its trajectory preview, the timer
// reset) on the authored board of an offline match, and the return of a pocketed disc to
// a crowded centre (the starting rack). Target: each well under a fixed step (20 ms), the
// decision under 1 ms so the frame that decides a shot never stutters.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_scene.h"
#include "physics/board_definition.h"

namespace {

struct OfflineMatch {
  OfflineMatch() {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    scene = match::BuildMatchScene(*read.board, physics::ThreadMode::Synchronous);
    engine.Frame(0.0);
    scene.root->Offline2PlayersGame(false);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);
  }
  engine::Engine engine{7};
  match::MatchScene scene;
};

void BM_CheckForTurnDecision(benchmark::State& state) {
  OfflineMatch m;
  match::CarromManager& carrom = *m.scene.carrom;
  physics::CollisionScript& board = *m.scene.board.world;
  for (auto _ : state) {
    // An empty shot at rest with the rest wait over: decided at once, the turn passes.
    board.waitAfterTurn = match::CarromManager::kRestWait;
    carrom.bForceApplied = true;
    carrom.CheckForTurn(board);
    benchmark::DoNotOptimize(carrom.isMyTurn);
  }
}
BENCHMARK(BM_CheckForTurnDecision)->Unit(benchmark::kMicrosecond);

void BM_PutTheDiscBackCrowdedCentre(benchmark::State& state) {
  OfflineMatch m;
  physics::DiscPhysicsObjectScript& disc = *m.scene.board.discs[1];  // one of the rack
  for (auto _ : state) {
    disc.SetIsPotted(true);
    m.scene.carrom->PutTheDiscBack(disc);
    benchmark::DoNotOptimize(disc.Position());
  }
}
BENCHMARK(BM_PutTheDiscBackCrowdedCentre)->Unit(benchmark::kMicrosecond);

}  // namespace
