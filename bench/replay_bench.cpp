// Cost of the replays. Recording: one frame of 20 bodies (and of all 24 of the authored
// board: discs, queen, striker and the four hidden jammers), the
// work the recorder adds to every fixed step of a match (target: far below a fixed step,
// a few microseconds), both while the player aims (21 frames kept, the oldest dropped)
// and during a shot (every frame kept). Memory: the replay data kept over the first 40
// shots of an unattended match, the computer on both seats (target: under 20 MB; the
// counter "bytes_all" is what 40 shots would hold if every one had pocketed something).
// Playback: one whole headless frame of the match while a replay plays (the player moves
// every body and glides the camera; the world steps at rest).
#include <benchmark/benchmark.h>

#include "ai/ai_manager_script.h"
#include "ai/computer_opponent.h"
#include "app/local_seat_autoplay.h"
#include "app/replay_setup.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_scene.h"
#include "physics/board_definition.h"
#include "replay/replay_manager.h"
#include "replay/replay_player.h"
#include "replay/replay_scene_organizer.h"

namespace {

using replay::ReplayManager;

// An unattended offline match with the replays, played for up to `shots` decided shots.
struct RecordedMatch {
  explicit RecordedMatch(int shots) {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    scene = match::BuildMatchScene(*read.board, physics::ThreadMode::Synchronous);
    match::CarromManager& carrom = *scene.carrom;
    ai::AIManagerScript& computer = ai::AddComputerOpponent(carrom, *scene.striker, *scene.arrow);
    engine::GameObject::Create("LocalSeatAutoplay")
        .AddComponent<app::LocalSeatAutoplay>(carrom, computer);
    camera = &engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    replays = app::AddReplays(scene, camera);
    engine.Frame(0.0);
    scene.root->Offline2PlayersGame(false);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02);
    replays.manager->Reset();  // as the game screen does when it shows
    replays.manager->StartRecording();
    // Just before the recorder restarts, the shot it recorded is complete.
    engine::Subscription decided = carrom.OnDiscsCameToRestEvent.Subscribe([this] {
      ++decidedShots;
      if (const ReplayManager::ReplayInstance* shot = replays.manager->CurrentReplayInstance())
        bytesAllShots += shot->MemoryBytes();
    });
    // A match that ends first is followed by another; the kept shots add up, as they
    // would over one long match.
    while (decidedShots < shots && engine.time().time < 7200.0) {
      engine.Frame(0.02);
      if (scene.display->results.empty()) continue;
      scene.display->results.clear();
      scene.root->Offline2PlayersGame(false);
    }
    computer.Stop();
  }
  engine::Engine engine{7};
  match::MatchScene scene;
  engine::Camera* camera = nullptr;
  app::ReplayParts replays;
  int decidedShots = 0;
  std::size_t bytesAllShots = 0;
};

// The tracks of the first `bodies` bodies of the board, as the recorder makes them.
ReplayManager::ReplayInstance TracksOf(const physics::CollisionScript& world, std::size_t bodies) {
  ReplayManager::ReplayInstance shot;
  for (std::size_t i = 0; i < bodies && i < world.Discs.size(); ++i) {
    physics::DiscPhysicsObjectScript* body = world.Discs[i];
    auto track = std::make_unique<ReplayManager::ReplayDisc>();
    track->Disc = body;
    shot.ReplayObjects.push_back(std::move(track));
  }
  return shot;
}

void BM_RecordFrameWhileAiming(benchmark::State& state) {
  RecordedMatch m(0);
  ReplayManager::ReplayInstance shot =
      TracksOf(*m.scene.board.world, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) shot.RecordFrame();
  state.counters["bodies"] = static_cast<double>(shot.ReplayObjects.size());
}
BENCHMARK(BM_RecordFrameWhileAiming)->Arg(20)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_RecordFrameDuringAShot(benchmark::State& state) {
  RecordedMatch m(0);
  ReplayManager::ReplayInstance shot =
      TracksOf(*m.scene.board.world, static_cast<std::size_t>(state.range(0)));
  shot.OnForceApplied();
  int frames = 0;
  for (auto _ : state) {
    shot.RecordFrame();
    if (++frames == 1500) {  // a long shot's worth; start another
      state.PauseTiming();
      shot = TracksOf(*m.scene.board.world, static_cast<std::size_t>(state.range(0)));
      shot.OnForceApplied();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(shot.ReplayObjects.size());
}
BENCHMARK(BM_RecordFrameDuringAShot)->Arg(20)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_ReplayMemoryOf40Shots(benchmark::State& state) {
  std::size_t bytes = 0, bytesAll = 0, kept = 0;
  int shots = 0;
  for (auto _ : state) {
    RecordedMatch m(40);
    bytes = m.replays.manager->MemoryBytes();
    bytesAll = m.bytesAllShots;
    kept = m.replays.manager->Replays().size();
    shots = m.decidedShots;
  }
  state.counters["shots"] = shots;
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["MB_kept"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["MB_all"] = static_cast<double>(bytesAll) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReplayMemoryOf40Shots)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlaybackFrame(benchmark::State& state) {
  RecordedMatch m(40);
  replay::ReplaySceneOrganizer& organizer = *m.replays.organizer;
  const auto count = static_cast<int>(m.replays.manager->Replays().size());
  if (count == 0) {
    state.SkipWithError("no kept shots");
    return;
  }
  organizer.Play();
  for (auto _ : state) {
    m.engine.Frame(0.02);
    if (organizer.currentReplayIndex >= count) {
      state.PauseTiming();
      organizer.Play();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
