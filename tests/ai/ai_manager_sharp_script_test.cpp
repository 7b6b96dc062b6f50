// The bot player's turn: which discs it aims at, the spot search and its fallback, the
// scoring of candidates (backwards cuts dropped, blocked paths penalised) and that one
// seed gives one turn on every device.
#include "ai/ai_manager_sharp_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/bot_test_scene.h"
#include "physics/collision_script.h"

namespace ai {
namespace {

using physics::DiscType;
using testing::Body;
using testing::BotTest;
using Candidate = AIManagerSharpScript::Candidate;

// The rule's answer at seven pocketed discs (own colour) and at eight (the queen): every
// candidate of the turn is of those kinds, though others lie in easier reach.
TEST_F(BotTest, CandidatesAreOnlyOfTheKindsTheRuleAllows) {
  MidGame();
  rig->context.seatAngle = 0;
  const std::vector<std::vector<DiscType>> cases = {{DiscType::White}, {DiscType::Queen}};
  for (const std::vector<DiscType>& kinds : cases) {
    SCOPED_TRACE(static_cast<int>(kinds.front()));
    rule.kinds = kinds;
    bot->TakeTurn(0, 1);
    ASSERT_FALSE(bot->StrikerPositionDataMainList.empty());
    for (const Candidate& c : bot->StrikerPositionDataMainList) {
      EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.Disc->Type), kinds.end());
    }
  }
}

// Every spot lies in its own fifth of the seat's baseline (slices 2 to 5) at the striker's
// height; the ends of the baseline are recorded; the striker stands on the best
// candidate's spot afterwards.
TEST_F(BotTest, SpotsComeOneFromEachSliceAndTheStrikerTakesTheBestOnesSpot) {
  MidGame();
  rig->context.seatAngle = 0;
  const float high = std::max(board.strikerRangePoint1.z, board.strikerRangePoint2.z);
  const float length = std::fabs(board.strikerRangePoint2.z - board.strikerRangePoint1.z);
  for (int k = 2; k <= 5; ++k) {
    engine::Vec3 spot(0.0f);
    ASSERT_TRUE(bot->PlaceTheStriker(k, spot));
    const float u = (high - spot.z) / length;
    EXPECT_GE(u, static_cast<float>(k - 1) / 5.0f - 1e-5f) << k;
    EXPECT_LE(u, static_cast<float>(k) / 5.0f + 1e-5f) << k;
    EXPECT_FLOAT_EQ(spot.x, rig->context.anchors.StrikerDefaultPosition0.x);
    EXPECT_FLOAT_EQ(spot.y, rig->striker->defaultPosition.y);
  }
  EXPECT_FLOAT_EQ(bot->StrikerMinPosition.z, high - length);
  EXPECT_FLOAT_EQ(bot->StrikerMaxPosition.z, high);

  bot->TakeTurn(0, 1);
  ASSERT_FALSE(bot->StrikerPositionDataMainList.empty());
  const engine::Vec3 best = bot->StrikerPositionDataMainList.front().strikerBasePosition;
  EXPECT_LT(glm::length(StrikerAt() - best), 1e-4f);
  EXPECT_FALSE(animation->isErrInData);
}

// A cut that needs the striker to travel away from the pocket is listed by the search but
// never survives the scoring; what remains is sorted best first.
TEST_F(BotTest, BackwardsCutsAreDroppedAndTheRestSortedBestFirst) {
  MidGame();
  rig->context.seatAngle = 0;
  for (int k = 2; k <= 5; ++k) {
    engine::Vec3 spot(0.0f);
    if (bot->PlaceTheStriker(k, spot)) bot->GetAngleAndForce(spot, spot);
  }
  const auto& list = bot->StrikerPositionDataMainList;
  ASSERT_TRUE(std::any_of(list.begin(), list.end(), [](const Candidate& c) {
    return c.Dot < 0.0f;
  })) << "the board offers no backwards cut to drop";
  bot->AddWeightage();
  ASSERT_FALSE(list.empty());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_GE(list[i].Dot, 0.0f);
    if (i > 0) {
      EXPECT_LE(list[i - 1].Score(), list[i].Score());
    }
  }
}

// A disc whose own path to the pocket is blocked costs 4 X (X the board's half width): it
// is played only when every unblocked candidate scores more than that much worse.
TEST_F(BotTest, ABlockedDiscIsChosenOnlyWhenTheOthersAreFourXWorse) {
  const std::vector<Body*>& pockets = rig->scene.world->Pockets;
  const engine::Vec3 p = pockets[0]->Position().ToVector3();
  Body& blocked = Nth(DiscType::White, 0);
  Body& blocker = Nth(DiscType::Black, 0);
  Body& open = Nth(DiscType::White, 1);
  Prepare(
      {{&blocked, p * 0.5f}, {&blocker, p * 0.75f}, {&open, engine::Vec3(-0.5f * p.x, 0, 0.2f)}});
  const engine::Vec3 base(rig->context.anchors.StrikerDefaultPosition0.x, 0.0f, 0.0f);
  const float x = rig->scene.world->boardExtents.x;

  // The two candidates' scores as the scoring gives them, each alone.
  auto scored = [&](Body& disc, float dot) {
    bot->StrikerPositionDataMainList = {
        Candidate(&disc, pockets[0], disc.Position().ToVector3(), base, dot)};
    bot->AddWeightage();
    return bot->StrikerPositionDataMainList.front();
  };
  const Candidate alone = scored(blocked, 1.0f);
  EXPECT_FALSE(alone.IsDiscInsight);
  blocker.SetIsPotted(true);
  const float unblockedScore = scored(blocked, 1.0f).Score();
  blocker.SetIsPotted(false);
  EXPECT_NEAR(alone.Score() - unblockedScore, 4.0f * x, 1e-3f);

  // The open disc's score grows by 10 for each unit of straightness it loses.
  const float openStraight = scored(open, 1.0f).Score();
  for (float margin : {-1.0f, 1.0f}) {
    // The open candidate's Dot that puts its score `margin` away from the blocked one's.
    const float dot = 1.0f - (alone.Score() + margin - openStraight) / 10.0f;
    if (dot < 0.25f) GTEST_SKIP() << "the thin-cut factor would apply; move the discs";
    bot->StrikerPositionDataMainList = {
        Candidate(&blocked, pockets[0], blocked.Position().ToVector3(), base, 1.0f),
        Candidate(&open, pockets[0], open.Position().ToVector3(), base, dot)};
    bot->AddWeightage();
    const Candidate& first = bot->StrikerPositionDataMainList.front();
    EXPECT_EQ(first.Disc, margin > 0.0f ? &blocked : &open) << "margin " << margin;
  }
}

// When every slice's spot overlaps a disc the bot starts from its seat's own spot with
// the fallback: the first eligible disc struck straight, the data marked unsound.
TEST_F(BotTest, WithEverySliceBlockedTheBotStartsFromTheSeatsDefaultSpot) {
  rig->context.seatAngle = 0;
  const float x = rig->context.anchors.StrikerDefaultPosition0.x;
  std::vector<std::pair<Body*, engine::Vec3>> wall;
  for (int i = 0; i < 15; ++i) {
    const DiscType kind = i % 2 == 0 ? DiscType::Black : DiscType::White;
    wall.push_back({&Nth(kind, i / 2), {x, 0.0f, -2.9f + 0.41f * static_cast<float>(i)}});
  }
  Prepare(wall);
  rule.kinds = {DiscType::White};
  engine::Vec3 spot(0.0f);
  for (int k = 2; k <= 5; ++k) EXPECT_FALSE(bot->PlaceTheStriker(k, spot)) << k;

  bot->TakeTurn(0, 1);
  ASSERT_EQ(bot->StrikerPositionDataMainList.size(), 1u);
  const Candidate& fallback = bot->StrikerPositionDataMainList.front();
  EXPECT_EQ(fallback.Disc, &Nth(DiscType::White, 0));
  EXPECT_FLOAT_EQ(fallback.Dot, 1.0f);
  EXPECT_LT(glm::length(fallback.strikerBasePosition - bot->SeatDefaultSpot()), 1e-5f);
  EXPECT_LT(glm::length(StrikerAt() - bot->SeatDefaultSpot()), 1e-4f);
  EXPECT_TRUE(animation->isErrInData);
  EXPECT_FLOAT_EQ(animation->ForceFactor(0.9f), 1.4375f);

  // With nothing to aim at there is no fallback either: no animation starts.
  rule.kinds = {};
  rig->sender.aims.clear();
  bot->TakeTurn(0, 1);
  EXPECT_TRUE(bot->StrikerPositionDataMainList.empty());
  EXPECT_TRUE(rig->sender.aims.empty());
}

// One seed, one turn: the same room state on two devices gives the same candidate,
// pattern, errors and every aim update; another seed changes the draws.
TEST_F(BotTest, TheSameSeedGivesTheSameTurnOnEveryDevice) {
  MidGame();
  rig->context.seatAngle = 180;
  auto turn = [&](std::uint64_t s) {
    seed = s;
    rig->sender.aims.clear();
    rig->sender.strikes.clear();
    // A fresh animation state stands for the second device.
    animation->StrikerFunctionsCurrentList.clear();
    animation->StrikerFunctionsCurrentShortList.clear();
    animation->Reset();
    MidGame();
    bot->TakeTurn(0, 1);
    PlayUntilStrike();
    return rig->sender;
  };
  const shot::testing::RecordingSender first = turn(77);
  const shot::testing::RecordingSender second = turn(77);
  ASSERT_EQ(first.strikes.size(), 1u);
  ASSERT_EQ(second.strikes.size(), 1u);
  EXPECT_EQ(first.strikes[0].force, second.strikes[0].force);
  EXPECT_EQ(first.strikes[0].collisionPoint, second.strikes[0].collisionPoint);
  EXPECT_EQ(first.strikes[0].strikerPosition, second.strikes[0].strikerPosition);
  ASSERT_EQ(first.aims.size(), second.aims.size());
  for (std::size_t i = 0; i < first.aims.size(); ++i) {
    ASSERT_EQ(first.aims[i].position, second.aims[i].position) << i;
    ASSERT_EQ(first.aims[i].direction, second.aims[i].direction) << i;
  }
  const shot::testing::RecordingSender other = turn(78);
  ASSERT_EQ(other.strikes.size(), 1u);
  EXPECT_FALSE(other.aims.size() == first.aims.size() &&
               other.strikes[0].force == first.strikes[0].force);
}

}  // namespace
}  // namespace ai
