// The computer opponent on the authored board, headless: the shot rig's board, striker
// and arrow, a rule format whose disc choice a test sets, the turn seat read from the
// rig's context, and a seeded generator of the test's own. Helpers prepare a board (the
// bodies a case needs placed, every other one pocketed) and drive frames of one fixed
// step each.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "ai/ai_manager_script.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "match/carrom_format.h"
#include "match/offline_quick_carrom_format.h"
#include "shot/shot_test_scene.h"

namespace ai::testing {

using Body = physics::DiscPhysicsObjectScript;
using physics::DiscType;

/// A disc choice fixed by the test.
class FixedRule : public match::IAIRule {
 public:
  std::vector<DiscType> GetEligibleDiscsType() const override { return kinds; }
  std::vector<DiscType> kinds{DiscType::White, DiscType::Queen};
};

/// A practice format whose disc choice is the test's.
class RuleOnlyFormat : public match::OfflineQuickCarromFormat {
 public:
  match::IAIRule* AIRule() const override { return rule; }
  match::IAIRule* rule = nullptr;
};

class AITest : public shot::testing::ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    // The computer's turn: not this device's player's, so the preview streams nothing.
    rig->context.isMyTurn = false;
    rig->sender.aims.clear();  // what the reset streamed while the turn was still ours
    format.rule = &rule;
    AIManagerSetup setup;
    setup.world = rig->scene.world;
    setup.striker = rig->striker;
    setup.arrow = rig->arrow;
    setup.anchors = rig->context.anchors;
    setup.format = &format;
    setup.turnAngle = [this] { return rig->context.seatAngle; };
    setup.random = &random;
    opponent = &engine::GameObject::Create("AIManager").AddComponent<AIManagerScript>(setup);
  }

  /// Every body but the striker and those in `keep` pocketed and out of play; those in
  /// `keep` in play at the given board points.
  void Prepare(const std::vector<std::pair<Body*, engine::Vec3>>& keep) {
    for (Body* d : rig->scene.world->Discs) {
      if (d == rig->scene.striker) continue;
      d->SetIsPotted(true);
      d->SetVisible(false);
    }
    for (const auto& [body, at] : keep) {
      body->SetIsPotted(false);
      body->SetVisible(true);
      body->SetPosition(physics::FixVector3(at));
    }
  }

  /// The n-th body of `kind` in the board's order.
  Body& Nth(DiscType kind, int n = 0) const {
    for (Body* d : rig->scene.world->Discs) {
      if (d->Type == kind && n-- == 0) return *d;
    }
    ADD_FAILURE() << "no such body";
    return *rig->scene.queen;
  }

  void PutStriker(engine::Vec3 at) { rig->Body().SetPosition(physics::FixVector3(at)); }
  engine::Vec3 StrikerAt() const { return rig->Body().Position().ToVector3(); }

  /// Runs frames of one fixed step until `done` holds or `limit` frames ran; returns the
  /// frames run.
  int RunUntil(const std::function<bool()>& done, int limit = 2000) {
    int frames = 0;
    while (!done() && frames < limit) {
      engine.Frame(0.02);
      ++frames;
    }
    return frames;
  }

  FixedRule rule;
  RuleOnlyFormat format;
  engine::Random random{1234};
  AIManagerScript* opponent = nullptr;
};

}  // namespace ai::testing
