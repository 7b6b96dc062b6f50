// The bot player on the authored board, headless: the computer opponent's fixture (board,
// striker, arrow, a rule whose disc choice the test sets, seat angle from the rig's
// context) with the bot and its striker animation on it. Aim updates and strikes go to
// the rig's recording sender; each turn's seed is the test's `seed`; the gate that lets
// the bot play is the test's `mayPlay`.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/ai_manager_sharp_script.h"
#include "ai/ai_striker_animation_script.h"
#include "ai/ai_test_scene.h"

namespace ai::testing {

class BotTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    if (HasFatalFailure()) return;
    BotSetup setup;
    setup.world = rig->scene.world;
    setup.striker = rig->striker;
    setup.arrow = rig->arrow;
    setup.anchors = rig->context.anchors;
    setup.format = &format;
    setup.turnAngle = [this] { return rig->context.seatAngle; };
    setup.sender = &rig->sender;
    setup.botMayPlay = [this] { return mayPlay; };
    setup.turnSeed = [this] { return seed; };
    bot = &engine::GameObject::Create("AIManagerSharp")
               .AddComponent<AIManagerSharpScript>(setup, nullptr);
    animation = &engine::GameObject::Create("AIStrikerAnimation")
                     .AddComponent<AIStrikerAnimationScript>(setup, bot->random());
    bot->SetAnimation(animation);
    engine.Frame(0.0);  // Start
  }

  /// Whites and blacks spread over the board's middle, the queen at the centre: a board a
  /// few turns into a match.
  void MidGame() {
    std::vector<std::pair<Body*, engine::Vec3>> keep = {
        {&Nth(DiscType::Queen), {0.0f, 0.0f, 0.0f}}};
    const engine::Vec3 spots[] = {{-0.8f, 0, 0.9f},  {0.6f, 0, -1.2f}, {1.4f, 0, 1.1f},
                                  {-1.5f, 0, -0.4f}, {0.3f, 0, 1.8f},  {1.9f, 0, -0.2f},
                                  {-0.4f, 0, -2.0f}, {2.2f, 0, 2.0f}};
    for (int i = 0; i < 8; ++i) {
      keep.push_back({&Nth(i % 2 == 0 ? DiscType::White : DiscType::Black, i / 2), spots[i]});
    }
    Prepare(keep);
  }

  /// Runs fixed steps until the strike went out (or `limit` frames); returns the seconds.
  float PlayUntilStrike(int limit = 3000) {
    const std::size_t before = rig->sender.strikes.size();
    const int frames = RunUntil([&] { return rig->sender.strikes.size() > before; }, limit);
    return 0.02f * static_cast<float>(frames);
  }

  std::uint64_t seed = 1;
  bool mayPlay = true;
  AIManagerSharpScript* bot = nullptr;
  AIStrikerAnimationScript* animation = nullptr;
};

}  // namespace ai::testing
