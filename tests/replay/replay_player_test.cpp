// Playback of recorded shots: where it starts, how it slows, when it announces the
// pocketing and when it ends; the sequence of several replays with its score line and
// music; and the replay camera's placements.
#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "physics/renderer.h"
#include "replay/replay_camera_placement.h"
#include "replay/replay_test_support.h"

namespace replay::testing {
namespace {

using Instance = ReplayManager::ReplayInstance;

class PlaybackTest : public ReplayTest {
 protected:
  Instance& Kept(std::size_t i) { return *Replays()[i]; }
  int Potted(const Instance& shot) const { return shot.PocketedDataList.front().Disc->PottedIndex; }
  /// Steps until the playing shot ends; returns the steps taken (-1: it never ended).
  int PlayOut(int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (!player->IsPlayMode()) return i;
    }
    return -1;
  }
};

TEST_F(PlaybackTest, StartsThreeFramesBeforeTheStrikeButNotBeforeTheFirstFrame) {
  PotTurn(DiscType::White);
  player->PlayLongShot(1);  // no such shot: nothing plays
  EXPECT_FALSE(player->IsPlayMode());
  player->PlayLongShot(0);
  EXPECT_TRUE(player->IsPlayMode());
  EXPECT_EQ(player->currentIndex, Kept(0).ForceAppliedIndex - 3);
  Kept(0).ForceAppliedIndex = 2;
  player->PlayLongSingle(0);
  EXPECT_EQ(player->currentIndex, 0);
}

// A shot struck on its first frame that pockets at once: the close-up's step back stops
// at the first frame instead of reading before it.
TEST_F(PlaybackTest, TheCloseUpNeverStepsBackBeforeTheFirstFrame) {
  PotTurn(DiscType::White);
  Kept(0).ForceAppliedIndex = 0;
  Kept(0).PocketedDataList.front().Disc->PottedIndex = 4;
  player->PlayLongShot(0);
  Step();
  EXPECT_FALSE(player->bCloseCircuitCamera);
  EXPECT_EQ(player->currentIndex, 0);
  EXPECT_GT(PlayOut(), 0);
}

TEST_F(PlaybackTest, SlowsFromFullSpeedToJustUnderHalfIn80Steps) {
  PotTurn(DiscType::White);
  // The pocketing moved to the end of the frames keeps the shot playing long enough.
  Kept(0).PocketedDataList.front().Disc->PottedIndex = static_cast<int>(Kept(0).FrameCount()) - 1;
  player->PlayLongShot(0);
  EXPECT_FLOAT_EQ(player->lerpSpeed, 1.0f);
  Step(79);
  EXPECT_GT(player->lerpSpeed, 0.45f);
  Step();
  EXPECT_NEAR(player->lerpSpeed, 0.4475f, 1e-4f);
  Step(20);
  ASSERT_TRUE(player->IsPlayMode());
  EXPECT_NEAR(player->lerpSpeed, 0.4475f, 1e-4f);  // no slower
}

// A shot ends on the first step on which the frame index passes the first pocketing by
// more than 10 frames or the last frame but one, whichever comes first; the bodies stay
// where the step before left them.
struct EndCase {
  const char* name;
  int framesAfterPocketing;  ///< frames kept after the pocketing frame; -1 all
};

class PlaybackEnd : public PlaybackTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlaybackEnd, ComesAtTenFramesAfterThePocketingOrAtTheLastFrames) {
  PotTurn(DiscType::White);
  Instance& shot = Kept(0);
  const int potted = Potted(shot);
  if (GetParam().framesAfterPocketing >= 0) {
    for (auto& track : shot.ReplayObjects)
      track->PositionData.resize(
          static_cast<std::size_t>(potted + 1 + GetParam().framesAfterPocketing));
  }
  const int frames = static_cast<int>(shot.FrameCount());
  const int last = std::min(potted + 10, frames - 2);

  int ended = 0, potEvents = 0, indexAtPot = -1;
  engine::Subscription e = player->OnReplayEndedEvent.Subscribe([&] { ++ended; });
  engine::Subscription p = player->OnDiscPottedEvent.Subscribe([&] {
    ++potEvents;
    indexAtPot = player->currentIndex;
  });
  Body& disc = *shot.PocketedDataList.front().Disc->Disc;
  player->PlayLongShot(0);
  engine::Vec3 before = disc.transform().position();
  int steps = 0;
  while (player->IsPlayMode() && steps < 2000) {
    before = disc.transform().position();
    Step();
    ++steps;
    if (player->IsPlayMode()) {
      EXPECT_LE(player->currentIndex, last);
    }
  }
  ASSERT_FALSE(player->IsPlayMode());
  EXPECT_EQ(player->currentIndex, last + 1);
  EXPECT_EQ(disc.transform().position(), before);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(potEvents, 1);
  EXPECT_EQ(indexAtPot, potted);
}

INSTANTIATE_TEST_SUITE_P(Replays, PlaybackEnd,
                         ::testing::Values(EndCase{"TenFramesAfterThePocketing", -1},
                                           EndCase{"TheLastFramesComeFirst", 5}),
                         [](const ::testing::TestParamInfo<EndCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PlaybackTest, PlaysTheBodiesBetweenTheirFramesWhileTheWorldIsPaused) {
  PotTurn(DiscType::White);
  const Instance& shot = Kept(0);
  const ReplayManager::ReplayDisc& track = *shot.PocketedDataList.front().Disc;
  organizer->Play();
  EXPECT_TRUE(board().IsReplayPause());
  Step(30);
  ASSERT_TRUE(player->IsPlayMode());
  const auto i = static_cast<std::size_t>(player->currentIndex);
  const engine::Vec3 expected = board().ConvertToTransformPosition(glm::mix(
      track.PositionData[i].Position, track.PositionData[i + 1].Position, player->lerpValue));
  EXPECT_NEAR(glm::distance(track.Disc->transform().position(), expected), 0.0f, 1e-4f);
  organizer->Stop();
  EXPECT_FALSE(board().IsReplayPause());
  EXPECT_FALSE(player->IsPlayMode());
}

TEST_F(PlaybackTest, NoKeptShotsPlayNothingAndStartNoMusic) {
  MissTurn();
  std::vector<std::pair<int, int>> scores;
  engine::Subscription s = organizer->OnReplayIndexChangeEvent.Subscribe([&](int a, int b) {
    scores.push_back({a, b});
  });
  organizer->Play();
  Step(50);
  EXPECT_FALSE(player->IsPlayMode());
  EXPECT_EQ(musicStarts, 0);
  EXPECT_TRUE(scores.empty());
}

// Three kept shots: the first and the last from the long shot with the close-up, the
// middle one from a random placement; the score line shows the first shot's result at
// its pocketing, then for each later shot its score before and after; the music starts
// once and fades only during the last.
TEST_F(PlaybackTest, RunsTheKeptShotsInOrderWithTheScoreLine) {
  PotTurn(DiscType::White);
  PotTurn(DiscType::White);
  PotTurn(DiscType::White);
  ASSERT_EQ(Replays().size(), 3u);
  std::vector<std::pair<int, int>> scores;
  engine::Subscription s = organizer->OnReplayIndexChangeEvent.Subscribe([&](int a, int b) {
    scores.push_back({a, b});
  });
  std::vector<int> started;
  std::vector<bool> closeUp, fading;
  engine::Subscription st = organizer->OnReplayStartedEvent.Subscribe([&](int index) {
    started.push_back(index);
    closeUp.push_back(player->bCloseCircuitCamera);
    fading.push_back(organizer->isMusicFadeOut);
  });
  organizer->Play();
  for (int i = 0; i < 3000 && organizer->currentReplayIndex < 3; ++i) Step();
  EXPECT_EQ(musicStarts, 1);
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(closeUp, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(fading, (std::vector<bool>{false, false, true}));
  const std::vector<std::pair<int, int>> expected = {
      {Kept(0).FinalScore, Kept(0).FinalOpponentScore},
      {Kept(1).InitialScore, Kept(1).InitialOpponentScore},
      {Kept(1).FinalScore, Kept(1).FinalOpponentScore},
      {Kept(2).InitialScore, Kept(2).InitialOpponentScore},
      {Kept(2).FinalScore, Kept(2).FinalOpponentScore}};
  EXPECT_EQ(scores, expected);
  EXPECT_EQ(scores.back(), (std::pair<int, int>{3, 0}));
  EXPECT_FALSE(player->IsPlayMode());
  EXPECT_TRUE(board().IsReplayPause());  // held until the screen stops the sequence
}

// The camera.
class ReplayCameraTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    PotTurn(DiscType::White);
    shot = &Kept(0);
    centre = board().Board->WorldBounds().center;
    pocket = shot->PocketedDataList.front().Pocket->transform().position();
  }
  ReplayCameraPlacement Fresh(engine::Random* random) {
    ReplayCameraPlacement placement(camera, &board(), random);
    placement.CameraPosition(shot);
    return placement;
  }
  static float Degrees(engine::Quaternion a, engine::Quaternion b) {
    return engine::quaternion::Angle(a, b);
  }
  engine::Vec3 Forward() const { return engine::quaternion::Rotate(camera->rotation(), {0, 0, 1}); }

  const Instance* shot = nullptr;
  engine::Vec3 centre{0.0f}, pocket{0.0f};
};

TEST_F(ReplayCameraTest, RandomPlacementsAlternateBetweenFollowingTheDiscAndTheOtherViews) {
  using P = ReplayCameraPlacement;
  const std::vector<P::Placement> follow = {&P::CameraPosition5, &P::CameraPosition6};
  const std::vector<P::Placement> others = {&P::CameraPosition1, &P::CameraPosition2,
                                            &P::CameraPosition4};
  auto in = [](const std::vector<P::Placement>& list, P::Placement p) {
    return std::find(list.begin(), list.end(), p) != list.end();
  };
  std::vector<P::Placement> seen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random random(seed);
    ReplayCameraPlacement placement = Fresh(&random);
    for (int n = 0; n < 4; ++n) {
      placement.RandomCameraPosition();
      EXPECT_TRUE(in(n % 2 == 0 ? follow : others, placement.lastRandomPlacement))
          << "seed " << seed << " n " << n;
      seen.push_back(placement.lastRandomPlacement);
    }
    EXPECT_EQ(placement.cameraFunctionCount, 4);
  }
  for (P::Placement p : {&P::CameraPosition1, &P::CameraPosition2, &P::CameraPosition4,
                         &P::CameraPosition5, &P::CameraPosition6}) {
    EXPECT_TRUE(in(seen, p));  // every placement comes up
  }
}

TEST_F(ReplayCameraTest, TheLongShotRisesBehindTheBoardWithAFixedView) {
  ReplayCameraPlacement placement = Fresh(nullptr);
  placement.CameraPosition4();
  const engine::Vec3 start = camera->position();
  const engine::Quaternion view = camera->rotation();
  // It stands beyond the centre from the pocket and looks toward the pocket's side.
  EXPECT_GT(glm::dot(pocket - centre, centre - start), 0.0f);
  EXPECT_GT(glm::dot(Forward(), pocket - centre), 0.0f);
  float lastY = start.y;
  for (int i = 0; i < 200; ++i) {
    placement.Update(0);
    EXPECT_GT(camera->position().y, lastY);
    lastY = camera->position().y;
  }
  EXPECT_LT(Degrees(camera->rotation(), view), 0.01f);
  EXPECT_LT(lastY, start.y + 5.0f);
  EXPECT_GT(lastY, start.y + 4.0f);
  EXPECT_NEAR(camera->position().x, start.x, 1e-4f);
}

TEST_F(ReplayCameraTest, TheCloseUpStandsAtThePocketAndFollowsTheDisc) {
  ReplayCameraPlacement placement = Fresh(nullptr);
  placement.CameraPositionPocketFocus();
  EXPECT_LT(glm::distance(camera->position(), pocket), 2.0f);
  EXPECT_GT(glm::dot(Forward(), centre - pocket), 0.0f);  // looking across the board
  engine::Transform& disc = shot->PocketedDataList.front().Disc->Disc->transform();
  disc.SetPosition(centre + engine::Vec3(1.0f, 0.0f, -0.5f));
  placement.Update(0);
  EXPECT_LT(Degrees(placement.targetRotation, LookAt(camera->position(), disc.position())), 0.01f);
  for (int i = 0; i < 400; ++i) placement.Update(0);
  EXPECT_LT(Degrees(camera->rotation(), LookAt(camera->position(), disc.position())), 1.0f);
}

TEST_F(ReplayCameraTest, BehindThePocketTheViewTurnsPastTheCentreAwayFromThePocket) {
  using P = ReplayCameraPlacement;
  for (P::Placement place : {&P::CameraPosition1, &P::CameraPosition2}) {
    ReplayCameraPlacement placement = Fresh(nullptr);
    (placement.*place)();
    EXPECT_GT(glm::dot(camera->position() - pocket, pocket - centre), 0.0f);  // beyond the pocket
    const engine::Vec3 away = centre - 1.25f * glm::normalize(pocket - centre);
    for (int i = 0; i < 3; ++i) {
      placement.Update(0);
      EXPECT_LT(Degrees(placement.targetRotation, LookAt(camera->position(), away)), 0.01f);
    }
  }
}

}  // namespace
}  // namespace replay::testing
