// Determinism: shots from the starting formation of the authored board, each played to
// rest, with the digest of the final raw state and the step count pinned. The suite runs
// in release and sanitizer builds, so the pinned values also compare optimisation levels;
// carrom-shot compares the example shots across machines (scripts/cross-check). If a
// change of the physics is meant to change outcomes, re-pin these values in the same
// change and say so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/shot_aim.h"
#include "physics/shot_runner.h"

namespace physics {
namespace {

struct PinnedShot {
  const char* name;
  float angle;  // degrees, 0 is across the board at the rack
  float power;  // 0..1
  float at;     // millimetres along seat 0's baseline
  std::int64_t steps;
  std::uint64_t digest;
};

// clang-format off
const PinnedShot kShots[] = {
    {"full break",                 0.0f,   1.00f,    0.0f, 161, 0x779874ece87ed77eull},
    {"three-quarter break",        0.0f,   0.75f,    0.0f, 143, 0x7d6ea20df0f89053ull},
    {"half break",                 0.0f,   0.50f,    0.0f, 104, 0xf095e2599373ca8bull},
    {"break a little left",        2.0f,   1.00f,    0.0f, 141, 0x1ad2653f1bba09ccull},
    {"break a little right",      -2.0f,   1.00f,    0.0f, 122, 0xa443bb9c78f839c2ull},
    {"break from the left end",   26.0f,   1.00f, -219.1f, 149, 0x6bec4d43f9c92526ull},
    {"break from the right end", -26.0f,   1.00f,  219.1f, 126, 0x3559c1869c364013ull},
    {"off-centre break",           0.0f,   1.00f,   20.0f, 143, 0x19f619a4f5a5fb11ull},
    {"cut left",                  20.0f,   0.80f, -150.0f, 123, 0x59ec719df1f6f189ull},
    {"cut right",                -20.0f,   0.80f,  150.0f, 116, 0xec99a313fd47307aull},
    {"thin cut",                  14.0f,   0.90f, -100.0f, 112, 0xc2375882a79ea823ull},
    {"pot into the far corner",    3.0f,   1.00f,    0.0f, 127, 0xa4cdccac060fdff5ull},
    {"pot along the rack",        -3.0f,   1.00f,    0.0f, 143, 0xe0828494cf4433f0ull},
    {"angled pot",                45.0f,   1.00f, -219.0f, 122, 0x4b5083f47497083full},
    {"bank off the +z wall",      70.7f,   1.00f,    0.0f, 147, 0x230ffe3a5023229eull},
    {"bank off the -z wall",     -70.7f,   1.00f,    0.0f, 113, 0xe1fc0c4393884880ull},
    {"bank, soft",                60.0f,   0.90f,  100.0f, 132, 0x6690b11cc47cd928ull},
    {"striker pot",               12.07f,  0.70f,  219.1f, 24, 0xcf2d161930d00feaull},
    {"striker pot, other side",  -12.07f,  0.70f, -219.1f, 24, 0xb0324f1025e0c5c9ull},
    {"backwards off the near wall", 180.0f, 1.00f,  50.0f, 148, 0xad3324da58e1a104ull},
    {"gentle touch",               0.0f,   0.15f,    0.0f, 38, 0x6d208f893226c471ull},
};
// clang-format on

ShotOutcome Play(const PinnedShot& s, ThreadMode mode) {
  const BoardReadResult board = LoadBoardDefinition(DefaultBoardPath());
  EXPECT_TRUE(board.board) << board.error;
  if (!board.board) return {};
  engine::Engine engine;
  BoardScene scene = BuildBoardScene(*board.board, {}, mode);
  engine.Frame(0.0);
  engine::Vec3 spot = board.board->seats[0];
  spot.z += s.at * 0.001f * board.board->unitsPerMetre;
  const ShotDescription shot = AimShot(*scene.world, spot, s.angle, s.power);
  EXPECT_EQ(ApplyShot(*scene.world, shot), "");
  return mode == ThreadMode::Worker ? RunShotToRestOnWorker(*scene.world, shot.maxSteps)
                                    : RunShotToRest(*scene.world, shot.maxSteps);
}

TEST(ShotDeterminism, PinnedDigestsOfShotsFromTheStartingFormation) {
  bool printed = false;
  for (const PinnedShot& s : kShots) {
    const ShotOutcome o = Play(s, ThreadMode::Synchronous);
    EXPECT_TRUE(o.atRest) << s.name;
    EXPECT_EQ(o.steps, s.steps) << s.name;
    EXPECT_EQ(o.digest, s.digest) << s.name;
    if (o.steps != s.steps || o.digest != s.digest) {
      if (!printed) std::printf("Outcomes now (name, steps, digest):\n");
      printed = true;
      std::printf("    {\"%s\", %lld, 0x%016llxull, potted %zu},\n", s.name,
                  static_cast<long long>(o.steps), static_cast<unsigned long long>(o.digest),
                  o.potted.size());
    }
  }
}

TEST(ShotDeterminism, WorkerThreadAndSynchronousModesAgree) {
  for (const PinnedShot& s : kShots) {
    const ShotOutcome sync = Play(s, ThreadMode::Synchronous);
    const ShotOutcome worker = Play(s, ThreadMode::Worker);
    EXPECT_EQ(worker.steps, sync.steps) << s.name;
    EXPECT_EQ(worker.digest, sync.digest) << s.name;
  }
}

}  // namespace
}  // namespace physics
