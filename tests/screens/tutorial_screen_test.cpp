// The tutorial screen's steps over a fake board: how the first mode-screen request opens
// it, how far a drag must go, the aim and power steps, a miss, a pocketed striker and the
// finish.
#include <gtest/gtest.h>

#include <string>

#include "screens/screens_test_support.h"
#include "screens/tutorial_board.h"
#include "screens/tutorial_screen_script.h"

namespace screens {
namespace {

using engine::Vec2;
using engine::Vec3;
using Tutorial = TutorialScreenScript;

// A baseline of 4 units along z from the striker's spot at the origin; the target sits
// ahead of it. Screen points are the board's x and z scaled onto the screen.
class FakeBoard : public TutorialBoard {
 public:
  void BeginTutorial() override { ++begun; }
  void EndTutorial() override { ++ended; }
  bool IsReady() const override { return ready; }
  void ResetForLobby() override { ++resets; }
  void PlaceTarget() override { ++placed; }
  Vec3 TargetPosition() const override { return {3, 0, 2}; }
  Vec3 StrikerPosition() const override { return striker; }
  Vec3 RangePoint1() const override { return {0, 0, 2}; }
  Vec3 RangePoint2() const override { return {0, 0, -2}; }
  Vec2 ScreenPoint(Vec3 w) const override { return {270 + 40 * w.z, 300 + 40 * w.x}; }
  void EnableTurn() override {}
  void EnableAim() override {}
  void SetAimLineShown(bool) override {}
  float AimRotation() const override { return rotation; }
  void SetAimRotation(float degrees) override { rotation = degrees; }
  int AimHitCount() const override { return 1; }
  void SetPowerEnabled(bool) override {}
  void SetPowerShown(bool) override {}
  float PowerValue() const override { return power; }
  void AnimatePower(float value) override { power = value; }
  void StopPowerAnimation() override {}
  void SetBaselineHighlight(bool) override {}
  void SetStrikerWave(bool) override {}

  bool ready = true;
  Vec3 striker{0, 0, 0};
  float rotation = 0;
  float power = 0;
  int begun = 0, ended = 0, resets = 0, placed = 0;
};

class TutorialScreenTest : public testing::ScreensScene {
 protected:
  TutorialScreenTest() {
    Build();
    tutorial = &dynamic_cast<Tutorial&>(*manager->TutorialScreen);
    tutorial->board = &board;
    tutorial->prefs = prefs.get();
  }

  // The first mode-screen request of a player who never finished the tutorial.
  void Open() {
    prefs->SetInt("Tutorial", 0);
    manager->ShowScreen(names::MODE_SCREEN);
    Settle();
  }
  void OpenAndStart() {
    Open();
    Tap(ButtonNamed(*tutorial, "StartButton"));
    ASSERT_EQ(tutorial->CurrentMode(), Tutorial::DRAG_MODE);
  }
  // The striker dragged to z, then the finger lifted.
  void DragTo(float z) {
    tutorial->OnStrikerDragged({0, 0, z});
    engine.Frame(1.0 / 60);
    engine.input().PointerUp({270, 300});
    engine.Frame(1.0 / 60);
  }
  void ToPowerStep() {
    OpenAndStart();
    DragTo(1.0f);
    ASSERT_EQ(tutorial->CurrentMode(), Tutorial::ROTATION_MODE);
    tutorial->OnAngleChanged();
    ASSERT_EQ(tutorial->CurrentMode(), Tutorial::POWER_MODE);
  }
  void Shoot(bool pocketSomething) {
    tutorial->OnPowerButtonPressed();
    ASSERT_EQ(tutorial->CurrentMode(), Tutorial::SHOT_PLAYED);
    if (pocketSomething) tutorial->OnBodyPocketed();
    tutorial->OnDiscsCameToRest();
  }

  FakeBoard board;
  Tutorial* tutorial = nullptr;
};

TEST_F(TutorialScreenTest, TheFirstModeScreenRequestOpensTheTutorialOnItsOpeningMessage) {
  Open();
  EXPECT_EQ(manager->CurrentScreenName(), names::TUTORIAL_SCREEN);
  EXPECT_EQ(manager->PreviousScreenName, names::MODE_SCREEN);
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::START_MESSAGE_MODE);
  EXPECT_EQ(tutorial->StatusText(), "");
  EXPECT_EQ(board.begun, 1);
  EXPECT_EQ(board.placed, 1);
}

TEST_F(TutorialScreenTest, StartWaitsForTheBoardToBeReady) {
  board.ready = false;
  Open();
  Tap(ButtonNamed(*tutorial, "StartButton"));
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::START_MESSAGE_MODE);
  board.ready = true;
  Settle();
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::DRAG_MODE);
  EXPECT_EQ(tutorial->StatusText(), "Drag your finger on the striker,\nto Adjust its position");
}

TEST_F(TutorialScreenTest, OnlyADragOfMoreThanFifteenPercentOfTheBaselineLeadsToTheAim) {
  struct Case {
    float z;  // where the striker is dragged, on a baseline 4 long
    const std::string_view mode;
  };
  const Case cases[] = {
      {0.3f, Tutorial::DRAG_MODE},       // 7.5 %
      {-0.55f, Tutorial::DRAG_MODE},     // 13.75 %, the other way
      {0.65f, Tutorial::ROTATION_MODE},  // 16.25 %
      {-1.5f, Tutorial::ROTATION_MODE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    OpenAndStart();
    DragTo(c.z);
    EXPECT_EQ(tutorial->CurrentMode(), c.mode);
    manager->ShowScreen(names::LOBBY_SCREEN);
  }
}

TEST_F(TutorialScreenTest, ADragIsJudgedWhenTheFingerLiftsNotWhileItMoves) {
  OpenAndStart();
  tutorial->OnStrikerDragged({0, 0, 1.5f});
  Settle();
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::DRAG_MODE);
  engine.input().PointerUp({270, 300});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::ROTATION_MODE);
  EXPECT_EQ(tutorial->StatusText(),
            "Now aim at the White Disc.\nYou can set the angle by dragging anywhere on the board");
  // The aim starts on the target disc, 3 across and 2 along from the striker.
  EXPECT_NEAR(board.rotation, 33.69f, 0.5f);
}

TEST_F(TutorialScreenTest, TurningTheAimGoesToThePowerStepWithTheFirstTimeText) {
  ToPowerStep();
  EXPECT_EQ(tutorial->StatusText(), "Drag and release the power button, to make a shot.");
  // The knob shows how to shoot: it is pulled down to 0.4 and eases back.
  float most = 0;
  for (int i = 0; i < 240; ++i) {
    engine.Frame(1.0 / 60);
    most = std::max(most, board.power);
  }
  EXPECT_GE(most, 0.4f);
  EXPECT_LT(most, 0.6f);
  EXPECT_LT(board.power, most);
}

TEST_F(TutorialScreenTest, AMissBringsTheTargetBackAndShowsTheMissedText) {
  ToPowerStep();
  Shoot(false);
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::POWER_MODE);
  EXPECT_EQ(tutorial->StatusText(), "You missed it! :(\nTry to pot the 'white disc' again");
  EXPECT_EQ(board.placed, 2);
  Shoot(false);
  EXPECT_EQ(tutorial->StatusText(), "You missed it! :(\nTry to pot the 'white disc' again");
  EXPECT_EQ(board.placed, 3);
}

TEST_F(TutorialScreenTest, APocketingEndsTheTutorialAndTheFinishStoresItAndOpensTheLobby) {
  // The link reports every pocketed body alike, the striker included.
  ToPowerStep();
  Shoot(true);
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::TUTORIAL_FINISHED);
  EXPECT_EQ(tutorial->StatusText(), "");
  EXPECT_EQ(board.placed, 1);
  Settle();
  EXPECT_EQ(prefs->GetInt("Tutorial"), 0);
  Tap(ButtonNamed(*tutorial, "FinishButton"));
  EXPECT_EQ(prefs->GetInt("Tutorial"), 1);
  EXPECT_EQ(board.resets, 1);
  EXPECT_EQ(board.ended, 1);
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);

  manager->ShowScreen(names::MODE_SCREEN);
  EXPECT_EQ(manager->CurrentScreenName(), names::MODE_SCREEN);
}

TEST_F(TutorialScreenTest, AskedForAgainAfterItWasFinishedItRunsFromTheStart) {
  ToPowerStep();
  Shoot(true);
  Settle();
  Tap(ButtonNamed(*tutorial, "FinishButton"));
  ASSERT_EQ(prefs->GetInt("Tutorial"), 1);

  manager->ShowScreen(names::TUTORIAL_SCREEN);  // the header's or the settings' button
  EXPECT_EQ(tutorial->CurrentMode(), Tutorial::START_MESSAGE_MODE);
  Settle();
  Tap(ButtonNamed(*tutorial, "StartButton"));
  DragTo(1.0f);
  tutorial->OnAngleChanged();
  // A new run counts its own misses: the power step opens on the first-time text.
  EXPECT_EQ(tutorial->StatusText(), "Drag and release the power button, to make a shot.");
}

}  // namespace
}  // namespace screens
