// The match controller's display over the real menus and game screen: screen changes go
// through the screen manager (the game screen's display shown and left with it), the slider
// state and the seat's view reach the game screen controller, the overlays show the
// controller's messages, the results keep who won. Also the game screen's own buttons:
// back asks first and on yes leaves the room for the replay with both boards reset; the
// chat and emoticon panels open and close one another.
#include "screens/game_screen_match_display.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/shot_notice.h"
#include "screens/chat_screen_script.h"
#include "screens/disc_popup_script.h"
#include "screens/error_bar_script.h"
#include "screens/exit_alert_script.h"
#include "screens/game_screen_default_elements_script.h"
#include "screens/game_screen_script.h"
#include "screens/game_screen_test_support.h"
#include "screens/queen_animation_script.h"
#include "screens/screens_test_support.h"
#include "shot/slider_script.h"

namespace screens {
namespace {

class GameScreenDisplayTest : public testing::ScreensScene {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    def = *read.board;
    rig = std::make_unique<testing::GameScreenRig>(def);
    rig->Build();
    services.matchDisplay = rig->gameUI;
    Build();
    rig->parts.ConnectScreenManager(*manager);
    display = rig->parts.display.get();
    rig->gameUI->Init();
    Settle();
  }

  physics::BoardDefinition def;
  std::unique_ptr<testing::GameScreenRig> rig;
  match::MatchDisplay* display = nullptr;
};

TEST_F(GameScreenDisplayTest, ScreensGoThroughTheManagerAndTheResultsKeepTheWinner) {
  display->ShowScreen("GAME_SCREEN");
  EXPECT_EQ(manager->CurrentScreenName(), "GAME_SCREEN");
  EXPECT_EQ(display->CurrentScreenName(), "GAME_SCREEN");
  EXPECT_TRUE(rig->gameUI->IsGameMode());

  // The results lie over the match: the game screen stays in its game mode.
  display->ShowResults(true);
  EXPECT_EQ(manager->CurrentScreenName(), "RESULTS_SCREEN");
  EXPECT_TRUE(rig->parts.display->IsWinner());
  EXPECT_TRUE(rig->gameUI->IsGameMode());
  display->ShowResults(false);
  EXPECT_FALSE(rig->parts.display->IsWinner());

  display->ShowScreen("LOBBY_SCREEN");
  EXPECT_FALSE(rig->gameUI->IsGameMode());
}

TEST_F(GameScreenDisplayTest, SliderStateAndSeatViewReachTheGameScreen) {
  shot::SliderScript* slider = rig->parts.classic->Slider;
  display->SetSliderEnabled(true);
  display->SetStrikerPositionError(true);
  EXPECT_TRUE(slider->IsEnabled());
  EXPECT_TRUE(slider->StrikerPositionError());
  EXPECT_TRUE(display->SliderEnabled());
  EXPECT_TRUE(display->StrikerPositionError());
  display->SetSliderEnabled(false);
  EXPECT_FALSE(slider->IsEnabled());

  const engine::Quaternion view = engine::quaternion::Euler(90, 45, 0);
  display->SetGameScreenTargetRotation(view);
  EXPECT_LT(engine::quaternion::Angle(rig->gameUI->TargetRotation(), view), 0.01f);

  int landed = 0;
  ASSERT_NE(display->OnGameScreenAnimationCompleteEvent(), nullptr);
  engine::Subscription s =
      display->OnGameScreenAnimationCompleteEvent()->Subscribe([&] { ++landed; });
  display->ShowScreen("GAME_SCREEN");
  for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(landed, 1);
}

TEST_F(GameScreenDisplayTest, OverlaysShowTheControllersMessages) {
  display->ShowError("QueenOnScreen");
  EXPECT_TRUE(rig->parts.errorBar->IsShowing());
  EXPECT_EQ(rig->parts.errorBar->ErrorText->text(), "Pot the 'Queen' before your last disc");
  // A line that explains a foul takes the same bar.
  display->ShowNotice("Foul: striker pocketed, one of your discs returns");
  EXPECT_TRUE(rig->parts.errorBar->IsShowing());
  EXPECT_EQ(rig->parts.errorBar->ErrorText->text(),
            "Foul: striker pocketed, one of your discs returns");

  // The colour popup is seen on the game screen, for its full time even when the match
  // asks to hide it sooner.
  display->ShowScreen("GAME_SCREEN");
  display->ShowDiscPopup("Your Disc Is White", "WHITE_DISC");
  EXPECT_TRUE(rig->parts.discPopup->gameObject().activeSelf());
  EXPECT_EQ(rig->parts.discPopup->displayText->text(), "Your Disc Is White");
  display->HideDiscPopup();
  Settle();
  EXPECT_TRUE(rig->parts.discPopup->gameObject().activeSelf());
  for (int i = 0; i < 4; ++i) Settle();
  EXPECT_FALSE(rig->parts.discPopup->gameObject().activeSelf());

  display->AnimateQueen(nullptr);  // no panel: nothing to fly to
  EXPECT_FALSE(rig->parts.queenAnimation->IsAnimating());
  display->AnimateQueen(rig->parts.classic->Player2Info);
  EXPECT_TRUE(rig->parts.queenAnimation->IsAnimating());
}

// Every line that can explain a shot is read whole: at the bar's own size and font it
// takes at most the two lines the bar has room for, in windows large and small.
TEST_F(GameScreenDisplayTest, EveryShotNoticeFitsTheErrorBarInTwoLines) {
  using Reason = match::ShotPenalty::Reason;
  engine::ui::Text& text = *rig->parts.errorBar->ErrorText;
  const auto* rect = text.gameObject().GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr);
  const float width = rect->sizeDelta().x;
  int shown = 0;
  for (int reason = 0; reason <= static_cast<int>(Reason::LastDiscFirst); ++reason) {
    for (const match::ShotBy shooter :
         {match::ShotBy::Self, match::ShotBy::Partner, match::ShotBy::Opponent}) {
      for (int pieces = 0; pieces < 8; ++pieces) {
        const match::ShotPenalty penalty{static_cast<Reason>(reason), (pieces & 1) != 0,
                                         (pieces & 2) != 0, (pieces & 4) != 0};
        const std::string line = match::ShotNotice(penalty, shooter);
        if (line.empty()) continue;
        display->ShowNotice(line);
        ++shown;
        EXPECT_EQ(text.text(), line);
        // Window scales: 720 x 1280, 540 x 960 and the small 405 x 720.
        for (const float scale : {1.0f, 0.75f, 0.5625f}) {
          EXPECT_LE(text.Lines(width, scale).size(), 2u) << line << " at " << scale;
        }
      }
    }
  }
  EXPECT_GT(shown, 100);
}

TEST_F(GameScreenDisplayTest, BackButtonAsksThenLeavesForTheReplayWithBothBoardsReset) {
  manager->ShowScreen("GAME_SCREEN");
  Settle();
  journal.clear();
  Tap(ButtonNamed(*rig->parts.gameScreen, "BackButton"));
  EXPECT_TRUE(manager->ExitPopup->gameObject().activeSelf());
  EXPECT_EQ(manager->CurrentScreenName(), "GAME_SCREEN");
  Settle();
  Tap(manager->ExitPopup->YesButton);
  EXPECT_EQ(manager->CurrentScreenName(), "REPLAY_SCREEN");
  EXPECT_TRUE(Logged("room.leave"));
  EXPECT_TRUE(Logged("boards.reset"));
  EXPECT_FALSE(rig->gameUI->IsGameMode());
}

TEST_F(GameScreenDisplayTest, ChatAndEmoticonPanelsOpenAndCloseEachOther) {
  GameScreenDefaultElementsScript& d = *rig->parts.defaultElements;
  d.IsChatAvailable = [] { return true; };
  manager->ShowScreen("GAME_SCREEN");
  Settle();
  const auto shown = [](const engine::GameObject* o) { return o->activeInHierarchy(); };
  EXPECT_FALSE(d.ChatScreen->Visible());
  EXPECT_FALSE(shown(d.HidePopupsHitArea));

  // The top bar's emoticon button opens the chat on its emoticons.
  Tap(ButtonNamed(d, "EmoticonButton"));
  EXPECT_TRUE(d.ChatScreen->Visible());
  EXPECT_TRUE(shown(d.EmojiPanel));
  EXPECT_FALSE(shown(d.ChatPanel));
  Tap(ButtonNamed(d, "PhrasesTab"));
  EXPECT_TRUE(shown(d.ChatPanel));
  EXPECT_FALSE(shown(d.EmojiPanel));  // one list at a time
  Tap(ButtonNamed(d, "EmoticonsTab"));
  EXPECT_TRUE(shown(d.EmojiPanel));
  EXPECT_FALSE(shown(d.ChatPanel));

  // A tap beside the chat closes it; the chat button opens it again on the phrases.
  Tap(d.HidePopupsHitArea->GetComponent<engine::ui::Button>());
  EXPECT_FALSE(d.ChatScreen->Visible());
  EXPECT_FALSE(shown(d.HidePopupsHitArea));
  Tap(ButtonNamed(d, "ChatButton"));
  EXPECT_TRUE(d.ChatScreen->Visible());
  EXPECT_TRUE(shown(d.HidePopupsHitArea));
  EXPECT_TRUE(shown(d.ChatPanel));
  d.HidePopups();
  EXPECT_FALSE(d.ChatScreen->Visible());

  // The back key closes an open chat, hit area and all, before it asks to leave.
  Tap(ButtonNamed(d, "ChatButton"));
  manager->OnBackButtonPressed();
  EXPECT_FALSE(d.ChatScreen->Visible());
  EXPECT_FALSE(shown(d.HidePopupsHitArea));
  EXPECT_FALSE(manager->ExitPopup->gameObject().activeSelf());
  manager->OnBackButtonPressed();
  EXPECT_TRUE(manager->ExitPopup->gameObject().activeSelf());
}

}  // namespace
}  // namespace screens
