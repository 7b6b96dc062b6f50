// Determinism: the example shots of assets/shots/ (breaks, cuts, bank shots, pots and
// striker pots from the starting formation, made with carrom-shot --make), each played to
// rest on the authored board, with the step count, the number of potted bodies and the
// digest of the final raw state pinned. The suite runs in release and sanitizer builds,
// so the pinned values also compare optimisation levels; scripts/cross-check plays the
// same files on aarch64 and armhf. A change of the physics that is meant to change
// outcomes re-pins these values in the same commit and says so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/shot_runner.h"

namespace physics {
namespace {

struct PinnedShot {
  const char* file;
  std::int64_t steps;
  std::uint64_t digest;
  std::size_t potted;
};

const PinnedShot kShots[] = {
    {"angled-pot.shot.json", 122, 0x4b5083f47497083full, 1},
    {"backwards-off-near-wall.shot.json", 148, 0xad3324da58e1a104ull, 0},
    {"bank-other-wall.shot.json", 113, 0xe1fc0c4393884880ull, 0},
    {"bank-soft.shot.json", 132, 0x6690b11cc47cd928ull, 0},
    {"bank.shot.json", 147, 0x230ffe3a5023229eull, 1},
    {"break-from-left-end.shot.json", 149, 0x6bec4d43f9c92526ull, 1},
    {"break-from-right-end.shot.json", 126, 0x3559c1869c364013ull, 0},
    {"break-left.shot.json", 141, 0x1ad2653f1bba09ccull, 0},
    {"break-off-centre.shot.json", 143, 0x19f619a4f5a5fb11ull, 0},
    {"break-right.shot.json", 122, 0xa443bb9c78f839c2ull, 1},
    {"break-three-quarter.shot.json", 143, 0x7d6ea20df0f89053ull, 0},
    {"break.shot.json", 161, 0x779874ece87ed77eull, 0},
    {"cut-left.shot.json", 123, 0x59ec719df1f6f189ull, 0},
    {"cut-right.shot.json", 116, 0xec99a313fd47307aull, 1},
    {"gentle-touch.shot.json", 38, 0x6d208f893226c471ull, 0},
    {"pot-along-rack.shot.json", 143, 0xe0828494cf4433f0ull, 1},
    {"pot-far-corner.shot.json", 127, 0xa4cdccac060fdff5ull, 1},
    {"soft-break.shot.json", 104, 0xf095e2599373ca8bull, 0},
    {"striker-pot-other-side.shot.json", 24, 0xb0324f1025e0c5c9ull, 1},
    {"striker-pot.shot.json", 24, 0xcf2d161930d00feaull, 1},
    {"thin-cut.shot.json", 112, 0xc2375882a79ea823ull, 1},
};

ShotOutcome Play(const PinnedShot& s, ThreadMode mode) {
  std::ifstream file(std::string(CARROM_ASSETS_DIR) + "/shots/" + s.file);
  std::ostringstream text;
  text << file.rdbuf();
  const ShotReadResult shot = ParseShotDescription(text.str());
  const BoardReadResult board = LoadBoardDefinition(DefaultBoardPath());
  EXPECT_TRUE(shot.shot) << s.file << ": " << shot.error;
  EXPECT_TRUE(board.board) << board.error;
  if (!shot.shot || !board.board) return {};

  engine::Engine engine;
  BoardScene scene = BuildBoardScene(*board.board, {}, mode);
  engine.Frame(0.0);
  EXPECT_EQ(ApplyShot(*scene.world, *shot.shot), "") << s.file;
  return mode == ThreadMode::Worker ? RunShotToRestOnWorker(*scene.world, shot.shot->maxSteps)
                                    : RunShotToRest(*scene.world, shot.shot->maxSteps);
}

TEST(ShotDeterminism, PinnedDigestsOfShotsFromTheStartingFormation) {
  for (const PinnedShot& s : kShots) {
    const ShotOutcome o = Play(s, ThreadMode::Synchronous);
    EXPECT_TRUE(o.atRest) << s.file;
    EXPECT_EQ(o.steps, s.steps) << s.file;
    EXPECT_EQ(o.potted.size(), s.potted) << s.file;
    EXPECT_EQ(o.digest, s.digest) << s.file;
    if (o.steps != s.steps || o.digest != s.digest || o.potted.size() != s.potted) {
      std::printf("now: {\"%s\", %lld, 0x%016llxull, %zu},\n", s.file,
                  static_cast<long long>(o.steps), static_cast<unsigned long long>(o.digest),
                  o.potted.size());
    }
  }
}

TEST(ShotDeterminism, WorkerThreadAndSynchronousModesAgree) {
  for (const PinnedShot& s : kShots) {
    const ShotOutcome sync = Play(s, ThreadMode::Synchronous);
    const ShotOutcome worker = Play(s, ThreadMode::Worker);
    EXPECT_EQ(worker.steps, sync.steps) << s.file;
    EXPECT_EQ(worker.digest, sync.digest) << s.file;
  }
}

}  // namespace
}  // namespace physics
