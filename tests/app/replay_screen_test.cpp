// The replay screen in the whole offline game: after a standard match the results lead to
// it, the board shows through while the kept shots play under the replay camera with the
// score line, and its continue (or the back key) returns to the lobby with the board reset.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/match_app.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/carrom_manager.h"
#include "physics/collision_script.h"
#include "replay/replay_manager.h"
#include "replay/replay_player.h"
#include "replay/replay_scene_organizer.h"
#include "screens/replay_screen_script.h"
#include "screens/screen_manager_script.h"

namespace app {
namespace {

class ReplayScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreenSize({540, 960});
    MatchAppOptions options;
    options.autoplay = true;
    options.startMatch = true;
    options.autoContinue = true;
    options.threadMode = physics::ThreadMode::Synchronous;
    app = BuildMatchApp(engine, options);
    ASSERT_NE(app, nullptr);
    for (int i = 0; i < 60 * 3600 && Screen() != "REPLAY_SCREEN"; ++i) Frame();
    ASSERT_EQ(Screen(), "REPLAY_SCREEN");
    screens = engine.Find("Screens")->GetComponent<screens::ScreenManagerScript>();
    replayScreen = dynamic_cast<screens::ReplayScreenScript*>(screens->ReplayScreen);
    ASSERT_NE(replayScreen, nullptr);
    ASSERT_FALSE(replay::ReplayManager::Instance().Replays().empty());
  }
  std::string Screen() const { return match::CarromManager::Instance().CurrentScreenName(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }

  std::unique_ptr<MatchApp> app;  // outlives the engine's objects
  engine::Engine engine{5};
  screens::ScreenManagerScript* screens = nullptr;
  screens::ReplayScreenScript* replayScreen = nullptr;
};

TEST_F(ReplayScreenTest, OpensBlackThenPlaysTheShotsOverTheBoardWithTheScore) {
  EXPECT_FALSE(screens->BG->enabled());  // the board shows through
  EXPECT_GT(replayScreen->BGImage->color().a, 0.95f);
  EXPECT_FALSE(replay::ReplayPlayer::Instance().IsPlayMode());
  std::vector<std::string> shown;
  engine::Subscription s =
      replay::ReplaySceneOrganizer::Instance().OnReplayIndexChangeEvent.Subscribe(
          [&](int a, int b) { shown.push_back(fmt::format("{} - {}", a, b)); });
  Frame(40);  // past the half-second start
  EXPECT_TRUE(replay::ReplayPlayer::Instance().IsPlayMode());
  EXPECT_LT(replayScreen->Logo->color().a, 0.05f);    // the emblem has flashed and gone
  EXPECT_GT(replayScreen->BGImage->color().a, 0.5f);  // the black clears slowly
  Frame(180);
  EXPECT_LT(replayScreen->BGImage->color().a, 0.3f);
  for (int i = 0; i < 600 && shown.size() < 2; ++i) Frame();
  ASSERT_EQ(shown.size(), 2u);  // the first shot's result, then the second's score before it
  EXPECT_EQ(replayScreen->ScoreText->text(), shown.back());
  const auto& first = *replay::ReplayManager::Instance().Replays().front();
  EXPECT_EQ(shown.front(), fmt::format("{} - {}", first.FinalScore, first.FinalOpponentScore));
  const auto& second = *replay::ReplayManager::Instance().Replays()[1];
  EXPECT_EQ(shown.back(), fmt::format("{} - {}", second.InitialScore, second.InitialOpponentScore));
}

TEST_F(ReplayScreenTest, TheBackKeyLikeContinueEndsTheReplaysForTheLobby) {
  Frame(60);
  physics::CollisionScript& board = *match::CarromManager::Instance().refs.CollisionsController;
  ASSERT_TRUE(board.IsReplayPause());
  screens->OnBackButtonPressed();
  EXPECT_EQ(Screen(), "LOBBY_SCREEN");
  EXPECT_FALSE(board.IsReplayPause());
  EXPECT_FALSE(replay::ReplayPlayer::Instance().IsPlayMode());
  for (const auto* body : board.Discs) EXPECT_FALSE(body->IsPotted());  // reset for the next match
  Frame(120);  // nothing plays on behind the lobby
  EXPECT_FALSE(replay::ReplayPlayer::Instance().IsPlayMode());
}

TEST_F(ReplayScreenTest, LeavingTheScreenAnyOtherWayEndsTheReplaysToo) {
  Frame(60);
  physics::CollisionScript& board = *match::CarromManager::Instance().refs.CollisionsController;
  ASSERT_TRUE(board.IsReplayPause());
  screens->ShowScreen("CHALLENGE_SCREEN");  // a friend's challenge taken from the replays
  EXPECT_FALSE(board.IsReplayPause());
  Frame(120);
  EXPECT_FALSE(replay::ReplayPlayer::Instance().IsPlayMode());
}

}  // namespace
}  // namespace app
