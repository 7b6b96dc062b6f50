// The authored board built headless for the striker and arrow tests: the board scene in
// synchronous mode, a LocalShotContext standing in for the match, a drag region, the
// StrikerScript on the striker's object and the ArrowScript on an object of its own.
// Senders and trail effects that record what they were given.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "shot/arrow_script.h"
#include "shot/drag_source.h"
#include "shot/local_shot_context.h"
#include "shot/striker_script.h"

namespace shot::testing {

struct SentStrike {
  engine::Vec3 strikerPosition, collisionPoint, force;
  std::vector<DiscPositionAndPotStatus> positions;
  bool isBD = false;
};

struct SentAim {
  engine::Vec3 position, direction;
  bool isBD = false;
};

class RecordingSender : public StrikeSender {
 public:
  void SendStrikeData(engine::Vec3 s, engine::Vec3 c, engine::Vec3 f,
                      const std::vector<DiscPositionAndPotStatus>& positions, bool isBD) override {
    strikes.push_back({s, c, f, positions, isBD});
  }
  void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) override {
    aims.push_back({position, direction, isBD});
  }
  std::vector<SentStrike> strikes;
  std::vector<SentAim> aims;
};

class FakeTrail : public TrailEffect {
 public:
  explicit FakeTrail(std::size_t keys) : colors(keys, engine::Color::White()) {}
  void Play() override { playing = true; }
  void Stop() override { playing = false; }
  bool IsPlaying() const override { return playing; }
  const std::vector<engine::Color>& ColorKeys() const override { return colors; }
  void SetColorKeys(std::vector<engine::Color> keys) override { colors = std::move(keys); }
  bool playing = false;
  std::vector<engine::Color> colors;
};

/// One board with its striker and arrow. `rootName` lets a test build a second board.
struct ShotRig {
  explicit ShotRig(const physics::BoardDefinition& board,
                   const std::string& rootName = "CarromBoard")
      : scene(physics::BuildBoardScene(board, {}, physics::ThreadMode::Synchronous, rootName)),
        context(scene) {
    context.sender = &sender;
    striker = &scene.striker->gameObject().AddComponent<StrikerScript>(context);
    striker->HitRegion = &drag;
    striker->SetRangePoints(scene);
    errorSymbol = &engine::GameObject::Create(rootName + "StrikerErrorSymbol");
    striker->StrikerErrorSymbol = errorSymbol;
    engine::GameObject& arrowObject = engine::GameObject::Create(rootName + "Arrow");
    arrowObject.transform().SetPosition(engine::Vec3(0.0f, 0.05f, 0.0f));
    arrow = &arrowObject.AddComponent<ArrowScript>(context);
    arrow->striker = striker;
    striker->Arrow = arrow;
    scene.world->Striker = striker;
  }

  physics::DiscPhysicsObjectScript& Body() const { return *scene.striker; }
  /// Every body of the board's Discs but the striker out of play.
  void ClearBoard() {
    for (physics::DiscPhysicsObjectScript* d : scene.world->Discs) {
      if (d != scene.striker) d->SetIsEnabled(false);
    }
  }
  /// Plays the running shot to rest; returns the steps it took.
  int PlayToRest(int limit = 5000) {
    int steps = 0;
    do {
      scene.world->Step();
      ++steps;
    } while (!scene.world->IsAtRest() && steps < limit);
    return steps;
  }

  physics::BoardScene scene;
  LocalShotContext context;
  RecordingSender sender;
  DragSource drag;
  StrikerScript* striker = nullptr;
  ArrowScript* arrow = nullptr;
  engine::GameObject* errorSymbol = nullptr;
};

class ShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    board = *read.board;
    rig = std::make_unique<ShotRig>(board);
    engine.Frame(0.0);  // Start: world, striker, arrow
    rig->striker->Reset();
  }

  engine::Engine engine;
  physics::BoardDefinition board;
  std::unique_ptr<ShotRig> rig;
};

/// The transport round trip of a vector.
inline physics::FixVector3 RoundTrip(const physics::FixVector3& v) {
  return physics::FixVector3::FromRaw(v.ToVector3Raw());
}

}  // namespace shot::testing
