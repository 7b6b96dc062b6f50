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
#include "physics/shot_command.h"
#include "physics/shot_runner.h"

namespace physics {
namespace {

struct PinnedShot {
  const char* file;
  // What the file was made from: carrom-shot --make ANGLE POWER --at AT.
  float angle;  // degrees, 0 is across the board at the rack
  float power;  // 0..1 of full speed
  float at;     // millimetres along seat 0's baseline from its middle
  std::int64_t steps;
  std::uint64_t digest;
  std::size_t potted;
};

// clang-format off
const PinnedShot kShots[] = {
    {"angled-pot.shot.json", 45.0f, 0.9f, -219.0f, 142, 0xb66ef3abecbbf05eull, 1},
    {"backwards-off-near-wall.shot.json", 180.0f, 1.0f, 50.0f, 145, 0x5fe485cc796218adull, 0},
    {"bank-other-wall.shot.json", -70.7f, 1.0f, 0.0f, 140, 0xd2ba674483aac426ull, 2},
    {"bank-soft.shot.json", 60.0f, 0.9f, 100.0f, 137, 0xb29550a8c8c6d60aull, 0},
    {"bank.shot.json", 70.7f, 1.0f, 0.0f, 130, 0x04d8b9d72c43d39aull, 1},
    {"break-from-left-end.shot.json", 26.0f, 1.0f, -219.1f, 135, 0x5dee4e585abeb5c1ull, 0},
    {"break-from-right-end.shot.json", -26.0f, 1.0f, 219.1f, 123, 0x85b3b72ad325b05aull, 1},
    {"break-left.shot.json", 2.0f, 1.0f, 0.0f, 123, 0x687e056394b8d78full, 0},
    {"break-off-centre.shot.json", 0.0f, 1.0f, 20.0f, 129, 0xacebfd098b1d6e61ull, 0},
    {"break-right.shot.json", -2.0f, 1.0f, 0.0f, 125, 0x68ebd608de32559eull, 0},
    {"break-three-quarter.shot.json", 0.0f, 0.75f, 0.0f, 127, 0x407a40019f260634ull, 1},
    {"break.shot.json", 0.0f, 1.0f, 0.0f, 145, 0xa55bec36671ebdcdull, 1},
    {"cut-left.shot.json", 20.0f, 0.8f, -150.0f, 121, 0x5f6dc272b9a1672dull, 0},
    {"cut-right.shot.json", -20.0f, 0.8f, 150.0f, 118, 0x1cf13612e8ffaaf1ull, 1},
    {"gentle-touch.shot.json", 0.0f, 0.1f, 0.0f, 44, 0x294363796e320b97ull, 0},
    {"pot-along-rack.shot.json", -3.0f, 1.0f, 0.0f, 135, 0x64375c8890bbae75ull, 2},
    {"pot-far-corner.shot.json", 1.0f, 1.0f, 0.0f, 131, 0x84512c9d7df44e66ull, 1},
    {"soft-break.shot.json", 0.0f, 0.5f, 0.0f, 106, 0x40c91a546f57d8cfull, 0},
    {"striker-pot-other-side.shot.json", -12.07f, 0.7f, -219.1f, 16, 0x03236390cfa0257dull, 1},
    {"striker-pot.shot.json", 12.07f, 0.7f, 219.1f, 16, 0x221e2a99da8f6f9eull, 1},
    {"thin-cut.shot.json", 14.0f, 0.9f, -100.0f, 140, 0x316aaf7b79f78085ull, 2},
};
// clang-format on

std::string FileText(const PinnedShot& s) {
  std::ifstream file(std::string(CARROM_ASSETS_DIR) + "/shots/" + s.file);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

ShotOutcome Play(const PinnedShot& s, ThreadMode mode) {
  const ShotReadResult shot = ParseShotDescription(FileText(s));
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

// The files are exactly what the shot maker gives for their recorded angle, power and
// place, so a change of the physics can remake them from this table (the maker's aim and
// transport rounding must not drift either).
TEST(ShotDeterminism, ShippedFilesAreWhatTheMakerGivesForTheirRecordedAim) {
  auto text = [](float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));  // exact round trip
    return std::string(buffer);
  };
  for (const PinnedShot& s : kShots) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code =
        RunShotCommand({"--make", text(s.angle), text(s.power), "--at", text(s.at)}, in, out, err);
    ASSERT_EQ(code, 0) << s.file << ": " << err.str();
    EXPECT_EQ(out.str(), FileText(s)) << s.file;
  }
}

}  // namespace
}  // namespace physics
