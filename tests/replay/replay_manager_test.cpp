// The recorder on real shots of an offline match: which shots are kept, what a kept shot
// holds, the frames before the strike; and the trimming of still frames on small
// hand-made tracks.
#include <gtest/gtest.h>

#include <vector>

#include "replay/replay_test_support.h"

namespace replay::testing {
namespace {

TEST_F(ReplayTest, KeepsOnlyTheShotsThatPocketedADisc) {
  MissTurn();  // nothing pocketed
  EXPECT_TRUE(Replays().empty());
  FoulTurn();  // only the striker
  EXPECT_TRUE(Replays().empty());
  PotTurn(DiscType::White);
  ASSERT_EQ(Replays().size(), 1u);
  MissTurn();  // a later turn without a pocketing leaves the kept shot alone
  ASSERT_EQ(Replays().size(), 1u);

  const ReplayManager::ReplayInstance& shot = *Replays()[0];
  ASSERT_EQ(shot.PocketedDataList.size(), 1u);
  EXPECT_EQ(shot.PocketedDataList[0].Disc->Disc->Type, DiscType::White);
  EXPECT_EQ(shot.ReplayObjects.size(), board().Discs.size());
  for (const auto& track : shot.ReplayObjects)
    EXPECT_EQ(track->PositionData.size(), shot.FrameCount());
  // The pocketing is the last frame before its report: the disc is still near its pocket.
  const ReplayManager::ReplayDisc& potted = *shot.PocketedDataList[0].Disc;
  const engine::Vec3 at =
      potted.PositionData[static_cast<std::size_t>(potted.PottedIndex)].Position;
  const engine::Vec3 pocket = shot.PocketedDataList[0].Pocket->Position().ToVector3();
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(pocket.x, pocket.z)), 1.0f);
  EXPECT_GT(potted.PottedIndex, shot.ForceAppliedIndex);
  EXPECT_TRUE(recorder->CurrentReplayInstance() != nullptr &&
              recorder->CurrentReplayInstance()->IsRecording);
}

TEST_F(ReplayTest, KeepsTheScoresBeforeAndAfterTheShot) {
  PotTurn(DiscType::White);  // this device's player: 1 - 0, and shoots again
  MissTurn();
  PotTurn(DiscType::Black);  // the computer: 1 - 1
  ASSERT_EQ(Replays().size(), 2u);
  const ReplayManager::ReplayInstance& second = *Replays()[1];
  EXPECT_EQ(second.InitialScore, Replays()[0]->FinalScore);
  EXPECT_EQ(second.InitialOpponentScore + 1, second.FinalOpponentScore);
  EXPECT_EQ(Replays()[0]->InitialScore + 1, Replays()[0]->FinalScore);
}

TEST_F(ReplayTest, TwoDiscsInOneShotGiveOneReplayWithBothInReportingOrder) {
  Body& first = Free(DiscType::White);
  Body* second = nullptr;
  for (Body* d : board().Discs) {
    if (d->Type == DiscType::White && d != &first) second = d;
  }
  ASSERT_NE(second, nullptr);
  // Once the first disc is reported, the second is dropped on the lip of the far pocket.
  engine::Subscription drop = board().OnDiscPottedEvent.Subscribe([&](Body& disc, Body&) {
    if (&disc != &first) return;
    second->SetPosition(scene.board.pockets[0]->Position());
  });
  PotShot(first, SeatLane(0));
  ASSERT_TRUE(PlayToDecision());

  ASSERT_EQ(Replays().size(), 1u);
  const auto& pocketings = Replays()[0]->PocketedDataList;
  ASSERT_EQ(pocketings.size(), 2u);
  EXPECT_EQ(pocketings[0].Disc->Disc, &first);
  EXPECT_EQ(pocketings[1].Disc->Disc, second);
  EXPECT_EQ(pocketings[1].Pocket, scene.board.pockets[0]);
  EXPECT_LT(pocketings[0].Disc->PottedIndex, pocketings[1].Disc->PottedIndex);
}

TEST_F(ReplayTest, AimingLongKeepsOnlyTheLast21FramesBeforeTheStrike) {
  Step(100);
  const ReplayManager::ReplayInstance* shot = recorder->CurrentReplayInstance();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->FrameCount(), ReplayManager::kFramesBeforeStrike);
  PotShot(Free(DiscType::White), SeatLane(0));
  EXPECT_EQ(shot->ForceAppliedIndex, 21);
  Step(30);  // after the strike every step is kept
  EXPECT_EQ(shot->FrameCount(), 51u);
  ASSERT_TRUE(PlayToDecision());
  ASSERT_EQ(Replays().size(), 1u);
  EXPECT_EQ(Replays()[0]->ForceAppliedIndex, 21);
}

TEST_F(ReplayTest, ShowingTheGameAgainDropsTheKeptShots) {
  PotTurn(DiscType::White);
  ASSERT_EQ(Replays().size(), 1u);
  recorder->Reset();
  recorder->StartRecording();
  EXPECT_TRUE(Replays().empty());
}

TEST_F(ReplayTest, LeavingTheMatchEndsTheShotBeingRecorded) {
  PotShot(Free(DiscType::White), SeatLane(0));
  for (int i = 0; i < 500 && board().PottedDiscs().empty(); ++i) Step();
  Step(2);  // the pocketing is reported; the shot is not decided yet
  ASSERT_TRUE(carrom().bForceApplied);
  ASSERT_TRUE(Replays().empty());
  recorder->EndRecording();  // the screen manager, on leaving for the replays or the lobby
  EXPECT_EQ(Replays().size(), 1u);
  EXPECT_EQ(recorder->CurrentReplayInstance(), nullptr);
  Step(10);  // nothing records any more
  EXPECT_EQ(recorder->CurrentReplayInstance(), nullptr);
}

// Still-frame trimming on hand-made tracks: two bodies, one frame per entry; a move is
// the distance a body travels from the frame before.
struct TrimCase {
  const char* name;
  std::vector<float> movesA, movesB;  ///< per frame, along x
  int forceAppliedIndex;
  int pottedIndex;
  int expectFrames;
  int expectPottedIndex;
};

class StillFrames : public ::testing::TestWithParam<TrimCase> {};

TEST_P(StillFrames, AreDroppedFromTheStrikeToTheFirstPocketing) {
  const TrimCase& c = GetParam();
  ReplayManager::ReplayInstance shot;
  for (const auto* moves : {&c.movesA, &c.movesB}) {
    auto track = std::make_unique<ReplayManager::ReplayDisc>();
    float x = 0.0f;
    for (float m : *moves) {
      x += m;
      track->PositionData.push_back({engine::Vec3(x, 0.0f, 0.0f), true});
    }
    shot.ReplayObjects.push_back(std::move(track));
  }
  shot.ForceAppliedIndex = c.forceAppliedIndex;
  shot.ReplayObjects[0]->PottedIndex = c.pottedIndex;
  shot.ReplayObjects[1]->PottedIndex = 7;  // a later pocketing keeps its index
  shot.PocketedDataList = {{shot.ReplayObjects[0].get(), nullptr},
                           {shot.ReplayObjects[1].get(), nullptr}};

  shot.RemoveStillFrames();
  EXPECT_EQ(shot.FrameCount(), static_cast<std::size_t>(c.expectFrames));
  EXPECT_EQ(shot.ReplayObjects[1]->PositionData.size(), shot.FrameCount());
  EXPECT_EQ(shot.ReplayObjects[0]->PottedIndex, c.expectPottedIndex);
  EXPECT_EQ(shot.ReplayObjects[1]->PottedIndex, 7);
}

// A move of 0.5 is a squared distance of 0.25 (kept); 0.3 gives 0.09 (still).
INSTANTIATE_TEST_SUITE_P(
    Trimming, StillFrames,
    ::testing::Values(
        TrimCase{"StillFramesGoAndThePocketingMovesDown",
                 {0, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f},
                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                 3,
                 8,
                 7,
                 5},
        // 0.3 from the frame before is still; the next 0.3 is 0.6 from the last frame kept.
        TrimCase{"SmallMovesAddUpFromTheLastFrameKept",
                 {0, 0, 0, 0.3f, 0.3f, 0.5f, 0.5f},
                 {0, 0, 0, 0, 0, 0, 0},
                 3,
                 5,
                 6,
                 4},
        TrimCase{"AnyBodyMovingKeepsTheFrame",
                 {0, 0, 0, 0, 0, 0},
                 {0, 0, 0, 0.5f, 0.5f, 0.5f},
                 3,
                 5,
                 6,
                 5},
        TrimCase{"NothingBeforeTheStrikeOrAfterThePocketingGoes",
                 {0, 0, 0, 0.5f, 0, 0, 0, 0},
                 {0, 0, 0, 0, 0, 0, 0, 0},
                 3,
                 4,
                 8,
                 4},
        TrimCase{"AStrikeAtTheFirstFrameKeepsEverything",
                 {0, 0, 0, 0, 0, 0},
                 {0, 0, 0, 0, 0, 0},
                 0,
                 4,
                 6,
                 4}),
    [](const ::testing::TestParamInfo<TrimCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace replay::testing
