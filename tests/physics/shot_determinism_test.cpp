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
    {"angled-pot.shot.json", 142, 0x0c68d7bee548fb1cull, 1},
    {"backwards-off-near-wall.shot.json", 145, 0x5fe485cc796218adull, 0},
    {"bank-other-wall.shot.json", 140, 0xfac14d31b4f6e7bfull, 2},
    {"bank-soft.shot.json", 137, 0x7e5beed1c6635bdcull, 0},
    {"bank.shot.json", 130, 0x3e2ea4f080767d83ull, 1},
    {"break-from-left-end.shot.json", 135, 0xd3f9de348f8e242eull, 0},
    {"break-from-right-end.shot.json", 123, 0xa24b187e392a033aull, 1},
    {"break-left.shot.json", 123, 0x1b78e57f0eaddfedull, 0},
    {"break-off-centre.shot.json", 129, 0xbb113223fafd00c2ull, 0},
    {"break-right.shot.json", 125, 0xb77cb3b812c2f50dull, 0},
    {"break-three-quarter.shot.json", 127, 0xd8a15cd692685492ull, 1},
    {"break.shot.json", 145, 0xf13b7c3ca435a3acull, 1},
    {"cut-left.shot.json", 121, 0xb60d579cfb1093b3ull, 0},
    {"cut-right.shot.json", 118, 0x1cf13612e8ffaaf1ull, 1},
    {"gentle-touch.shot.json", 44, 0x294363796e320b97ull, 0},
    {"pot-along-rack.shot.json", 135, 0xce93fe21aca9ed5eull, 2},
    {"pot-far-corner.shot.json", 131, 0xbcd6f127df181c63ull, 1},
    {"soft-break.shot.json", 106, 0x7a646c92334fd3e4ull, 0},
    {"striker-pot-other-side.shot.json", 16, 0x03236390cfa0257dull, 1},
    {"striker-pot.shot.json", 16, 0x221e2a99da8f6f9eull, 1},
    {"thin-cut.shot.json", 140, 0xa04053b3193b50e4ull, 2},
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
