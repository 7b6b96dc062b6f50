// The bot's striker animation: the candidate it plays, the movement patterns drawn from
// their sets, the errors by streak and what they do to the force, a whole turn from the
// first aim update to the strike, the gate that holds it, and the opening break.
#include "ai/ai_striker_animation_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/bot_test_scene.h"
#include "physics/collision_script.h"
#include "server/game/value_checks.h"

namespace ai {
namespace {

using physics::DiscType;
using testing::Body;
using testing::BotTest;
using Candidate = AIStrikerAnimationScript::Candidate;

class AnimationTest : public BotTest {
 protected:
  // The mid-game board's scored candidates of seat 0, the first `n` of them.
  std::vector<Candidate> Candidates(std::size_t n) {
    MidGame();
    rig->context.seatAngle = 0;
    bot->TakeTurn(0, 1);
    animation->Stop();
    std::vector<Candidate> list = bot->StrikerPositionDataMainList;
    EXPECT_GE(list.size(), n);
    list.resize(std::min(n, list.size()), list.front());
    return list;
  }
  // Starts a turn of `list` at `streak` consecutive turns, drawing from `seedValue`.
  void Start(const std::vector<Candidate>& list, int streak, std::uint64_t seedValue) {
    bot->random().InitState(seedValue);
    animation->streak = streak - 1;
    animation->SetData(1, 1, list, {list.front().strikerBasePosition}, bot->StrikerMinPosition,
                       bot->StrikerMaxPosition, false);
  }
};

std::multiset<int> Multiset(const int* begin, const int* end) {
  return {begin, end};
}

// With three candidates or fewer only the short set plays (patterns 1, 2, 6 and 7), with
// more the long one; each set's entries are used up before any comes again.
TEST_F(AnimationTest, PatternSetsFollowTheCandidateCountWithoutRepetition) {
  const struct {
    std::size_t candidates;
    std::multiset<int> set;
  } cases[] = {
      {1, Multiset(std::begin(AIStrikerAnimationScript::kShortSet),
                   std::end(AIStrikerAnimationScript::kShortSet))},
      {3, Multiset(std::begin(AIStrikerAnimationScript::kShortSet),
                   std::end(AIStrikerAnimationScript::kShortSet))},
      {4, Multiset(std::begin(AIStrikerAnimationScript::kLongSet),
                   std::end(AIStrikerAnimationScript::kLongSet))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidates);
    const std::vector<Candidate> list = Candidates(c.candidates);
    // The turn that listed the candidates drew from a set too: start the rounds afresh.
    animation->StrikerFunctionsCurrentList.clear();
    animation->StrikerFunctionsCurrentShortList.clear();
    for (int round = 0; round < 4; ++round) {
      std::multiset<int> drawn;
      for (std::size_t i = 0; i < c.set.size(); ++i) {
        Start(list, 0, static_cast<std::uint64_t>(round * 100 + static_cast<int>(i)));
        drawn.insert(animation->currentStrikerFunction);
      }
      EXPECT_EQ(drawn, c.set) << "round " << round;
    }
  }
}

// Three times in seven the bot plays one of the candidates scoring within X/2 of the best
// instead of the best; never one beyond.
TEST_F(AnimationTest, TheCandidatePlayedIsTheBestOrOneNearlyAsGood) {
  std::vector<Candidate> list = Candidates(4);
  const float x = rig->scene.world->boardExtents.x;
  const float scores[] = {1.0f, 1.1f, 1.2f + 0.4f * x, 1.0f + 0.6f * x};
  for (std::size_t i = 0; i < 4; ++i) list[i].score = scores[i];
  std::map<int, int> played;
  const int turns = 3500;
  for (int i = 0; i < turns; ++i) {
    Start(list, -1, static_cast<std::uint64_t>(i));
    ++played[animation->currentWeightedIndex];
  }
  EXPECT_EQ(played.count(3), 0u);
  // Indices 0 to 2 each with 3/7 x 1/3 of the turns, the best with the other 4/7 too.
  EXPECT_NEAR(played[1] / static_cast<double>(turns), 1.0 / 7.0, 0.02);
  EXPECT_NEAR(played[2] / static_cast<double>(turns), 1.0 / 7.0, 0.02);
  EXPECT_NEAR(played[0] / static_cast<double>(turns), 5.0 / 7.0, 0.03);
}

// Errors by streak, over seeded draws: none after a reset; at streak 0 and 1 a bend with
// 3/7 and a weak shot with 3/5, independently; at streak 2 both with 1/2 besides; from
// streak 3 on always both.
TEST_F(AnimationTest, ErrorsComeByStreak) {
  const std::vector<Candidate> list = Candidates(2);
  const double sometimes = 3.0 / 7.0 * 3.0 / 5.0;
  const struct {
    int streak;
    double both, bend, weak;
  } cases[] = {{-1, 0.0, 0.0, 0.0},
               {0, sometimes, 3.0 / 7.0, 3.0 / 5.0},
               {1, sometimes, 3.0 / 7.0, 3.0 / 5.0},
               {2, 0.5 + 0.5 * sometimes, 0.5 + 0.5 * 3.0 / 7.0, 0.5 + 0.5 * 3.0 / 5.0},
               {3, 1.0, 1.0, 1.0},
               {6, 1.0, 1.0, 1.0}};
  const int turns = 3000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.streak);
    int both = 0, bend = 0, weak = 0;
    for (int i = 0; i < turns; ++i) {
      Start(list, c.streak, static_cast<std::uint64_t>(i));
      ASSERT_EQ(animation->streak, c.streak);
      both += animation->isDirectionErr && animation->isSpeedErr;
      bend += animation->isDirectionErr;
      weak += animation->isSpeedErr;
      if (!animation->isDirectionErr) {
        ASSERT_EQ(animation->directionErrValue, 0.0f);
      }
    }
    EXPECT_NEAR(both / double{turns}, c.both, 0.03);
    EXPECT_NEAR(bend / double{turns}, c.bend, 0.03);
    EXPECT_NEAR(weak / double{turns}, c.weak, 0.03);
  }
  // A new turn index from the server starts the count again.
  animation->Reset();
  animation->SetData(1, 1, list, {}, bot->StrikerMinPosition, bot->StrikerMaxPosition, false);
  EXPECT_EQ(animation->streak, -1);
  animation->SetData(0, 1, list, {}, bot->StrikerMinPosition, bot->StrikerMaxPosition, false);
  EXPECT_EQ(animation->streak, 0);
}

// A weakened shot keeps 65 % to 85 % of the force along the same line; a bent one turns by
// the bend, shows it twice in the aim and is sent with the far collision point.
TEST_F(AnimationTest, WeakShotsKeepTwoThirdsToFiveSixthsAndBentOnesTurn) {
  const std::vector<Candidate> list = Candidates(1);
  Start(list, -1, 5);
  ASSERT_FALSE(animation->isSpeedErr || animation->isDirectionErr);
  animation->SetForceAndPositionData(0);
  const engine::Vec3 sound = animation->force;
  ASSERT_LT(glm::length(sound), rig->arrow->maxSpeed * 0.99f) << "the cap would hide the factor";
  const float soundAngle = animation->finalRotation;

  float low = 1.0f, high = 0.0f;
  animation->isSpeedErr = true;
  for (int i = 0; i < 500; ++i) {
    animation->SetForceAndPositionData(0);
    const float ratio = glm::length(animation->force) / glm::length(sound);
    low = std::min(low, ratio);
    high = std::max(high, ratio);
    ASSERT_LT(glm::length(glm::cross(animation->force, sound)), 1e-4f) << "same line";
  }
  EXPECT_GE(low, 0.65f - 1e-5f);
  EXPECT_LE(high, 0.85f + 1e-5f);
  EXPECT_LT(low, 0.67f);
  EXPECT_GT(high, 0.83f);

  animation->isSpeedErr = false;
  animation->isDirectionErr = true;
  animation->directionErrValue = 2.0f;
  animation->SetForceAndPositionData(0);
  const float bent = std::atan2(animation->force.z, animation->force.x) * engine::math::kRad2Deg;
  EXPECT_NEAR(bent - (soundAngle), 2.0f, 1e-3f);
  EXPECT_NEAR(animation->finalRotation - soundAngle, 4.0f, 1e-3f);

  // From streak 3 on the shot is bent: the strike carries the far point.
  Start(list, 3, 9);
  ASSERT_TRUE(animation->isDirectionErr);
  PlayUntilStrike();
  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  const physics::FixVector3 far{engine::Vec3(AIStrikerAnimationScript::kFarPoint)};
  EXPECT_EQ(rig->sender.strikes[0].collisionPoint, far.ToVector3Raw());
  // The game server takes it: a point it refused would lose the bot's turn.
  const engine::Vec3 raw = far.ToVector3Raw();
  const nlohmann::json strike = {{"collisionPoint", {{"x", raw.x}, {"y", raw.y}, {"z", raw.z}}}};
  std::string reason;
  EXPECT_TRUE(
      server::game::CheckVector(strike, "collisionPoint", server::game::kBoardReach, reason))
      << reason;
}

// The force factor by the cut's straightness d, and for an unsound list.
TEST_F(AnimationTest, ForceFactorsByStraightness) {
  const struct {
    float d;
    float k;
  } cases[] = {{0.1f, 2.5f},  {0.19f, 2.5f},  {0.0f, 1.25f},
               {0.5f, 1.25f}, {0.85f, 1.25f}, {0.9f, 1.1875f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(animation->ForceFactor(c.d), c.k) << c.d;
  animation->isErrInData = true;
  EXPECT_FLOAT_EQ(animation->ForceFactor(0.9f), 1.4375f);
}

// However far the shot, the force stays within full power, which is also the strongest
// shot the game server relays.
TEST_F(AnimationTest, TheForceIsCappedAtFullPower) {
  std::vector<Candidate> list = Candidates(1);
  Candidate& c = list.front();
  const engine::Vec3 along = glm::normalize(c.StrikerTargetPosition - c.strikerBasePosition);
  c.strikerBasePosition = c.StrikerTargetPosition - along * 40.0f;
  Start(list, -1, 3);
  animation->SetForceAndPositionData(0);
  EXPECT_NEAR(glm::length(animation->force), rig->arrow->maxSpeed, 1e-4f);
  EXPECT_GT(glm::dot(glm::normalize(animation->force), along), 0.9999f);
}

// A whole turn: every aim update is a bot's, the first from the baseline's middle, the last
// on the played spot at the final aim; one strike goes out, for the bot, with the force
// computed and the striker on the spot, after the aim has moved for a while.
TEST_F(AnimationTest, AWholeTurnStreamsTheAimThenSendsOneBotStrike) {
  MidGame();
  rig->context.seatAngle = 0;
  bot->TakeTurn(2, 1);
  ASSERT_FALSE(rig->sender.aims.empty());
  const engine::Vec3 middle = (bot->StrikerMinPosition + bot->StrikerMaxPosition) * 0.5f;
  const engine::Vec3 firstAt =
      physics::FixVector3::FromRaw(rig->sender.aims.front().position).ToVector3();
  EXPECT_NEAR(firstAt.z, middle.z, 1e-4f);
  const float seconds = PlayUntilStrike();
  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  const shot::testing::SentStrike& strike = rig->sender.strikes[0];
  EXPECT_TRUE(strike.isBD);
  EXPECT_TRUE(std::all_of(rig->sender.aims.begin(), rig->sender.aims.end(),
                          [](const shot::testing::SentAim& a) { return a.isBD; }));
  EXPECT_EQ(strike.force, physics::FixVector3(animation->force).ToVector3Raw());
  const Candidate& played =
      bot->StrikerPositionDataMainList[static_cast<std::size_t>(animation->currentWeightedIndex)];
  EXPECT_EQ(strike.strikerPosition, animation->toSendPosition.ToVector3Raw());
  EXPECT_LT(glm::length(animation->toSendPosition.ToVector3() - played.strikerBasePosition), 1e-4f);
  EXPECT_FLOAT_EQ(animation->toSendAngle, animation->finalRotation);
  EXPECT_GT(seconds, 2.0f);
  EXPECT_LT(seconds, 20.0f) << "within the turn timer";

  // Nothing further comes of the turn.
  const std::size_t aims = rig->sender.aims.size();
  RunUntil([] { return false; }, 200);
  EXPECT_EQ(rig->sender.strikes.size(), 1u);
  EXPECT_EQ(rig->sender.aims.size(), aims);
}

// A turn whose show runs long (here a pause of a minute) stops it after 15 s and plays
// the chosen shot from its spot, so the strike goes out inside the 20-second turn timer.
TEST_F(AnimationTest, ATurnThatRunsLongShootsInsideItsTimer) {
  MidGame();
  rig->context.seatAngle = 0;
  bot->TakeTurn(0, 1);
  animation->waitLimit = 60.0f;
  const float seconds = PlayUntilStrike();
  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  EXPECT_GE(seconds, AIStrikerAnimationScript::kHurrySeconds);
  EXPECT_LT(seconds, 18.0f);
  const Candidate& played =
      bot->StrikerPositionDataMainList[static_cast<std::size_t>(animation->currentWeightedIndex)];
  EXPECT_LT(glm::length(animation->toSendPosition.ToVector3() - played.strikerBasePosition), 1e-4f);
  EXPECT_EQ(rig->sender.strikes[0].force, physics::FixVector3(animation->force).ToVector3Raw());
}

// While the gate is shut (not a bot's turn, or its timer ran out) nothing moves and no
// strike goes out; Stop() ends the turn for good.
TEST_F(AnimationTest, TheGateHoldsTheTurnAndStopEndsIt) {
  MidGame();
  rig->context.seatAngle = 0;
  mayPlay = false;
  bot->TakeTurn(0, 1);
  const std::size_t aims = rig->sender.aims.size();
  RunUntil([] { return false; }, 1500);
  EXPECT_EQ(rig->sender.aims.size(), aims);
  EXPECT_TRUE(rig->sender.strikes.empty());
  mayPlay = true;
  EXPECT_GT(PlayUntilStrike(), 0.0f);
  EXPECT_EQ(rig->sender.strikes.size(), 1u);

  bot->TakeTurn(0, 1);
  RunUntil([] { return false; }, 20);
  bot->Stop();
  RunUntil([] { return false; }, 1500);
  EXPECT_EQ(rig->sender.strikes.size(), 1u);
}

// On the untouched rack the turn is the opening break: from one of the free spots straight
// at a body of the rack, with 4 to 7 units of speed (no more than full power).
TEST_F(AnimationTest, TheOpeningBreakShootsAtTheRackFromAFreeSpot) {
  rig->scene.world->Reset();
  rule.kinds = {DiscType::White, DiscType::Queen};
  rig->context.seatAngle = 0;
  for (std::uint64_t s = 1; s <= 5; ++s) {
    seed = s;
    rig->sender.strikes.clear();
    bot->TakeTurn(0, 1);
    ASSERT_EQ(animation->currentStrikerFunction, AIStrikerAnimationScript::kBreakRoutine);
    PlayUntilStrike();
    ASSERT_EQ(rig->sender.strikes.size(), 1u);
    const engine::Vec3 force =
        physics::FixVector3::FromRaw(rig->sender.strikes[0].force).ToVector3();
    EXPECT_GE(glm::length(force), 4.0f - 1e-3f);
    EXPECT_LE(glm::length(force), rig->arrow->maxSpeed + 1e-3f);
    ASSERT_NE(animation->breakerDisc, nullptr);
    EXPECT_NE(animation->breakerDisc->Type, DiscType::Striker);
    const engine::Vec3 from = animation->toSendPosition.ToVector3();
    const engine::Vec3 towards =
        glm::normalize(animation->breakerDisc->Position().ToVector3() - from);
    EXPECT_GT(glm::dot(glm::normalize(force), towards), 0.999f);
  }
}

}  // namespace
}  // namespace ai
