// The game screen controller over the authored board with a real camera: the fits keep
// the whole board inside the layout's board rectangle from every seat's view and at other
// window shapes, without moving the board; the seat rotations put each seat's own side at
// the bottom; the start-up sizing; the flight to the play view and back to the menu view
// with the fades; the slider state forwarded to the layout in force.
#include "screens/game_ui_screen_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/arcade_screen_script.h"
#include "screens/classic_screen_script.h"
#include "screens/game_screen_test_support.h"
#include "shot/slider_script.h"

namespace screens {
namespace {

using engine::Vec2;
using engine::Vec3;

class GameUIScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    def = *read.board;
  }

  void Build(Vec2 screen = {720, 1280}) {
    engine.input().SetScreenSize(screen);
    rig = std::make_unique<testing::GameScreenRig>(def);
    rig->Build();
    ui = rig->gameUI;
    sizeEvents = 0;
    completions = ui->OnGameScreenAnimationCompleteEvent.Subscribe([this] { ++completed; });
    sized = ui->OnScreenSizeCalculatedEvent().Subscribe([this] { ++sizeEvents; });
    engine.Frame(0.01);
  }
  /// Runs the start-up sizing to its end.
  void Size() {
    ui->Init();
    for (int i = 0; i < 8; ++i) engine.Frame(0.01);
    ASSERT_EQ(sizeEvents, 1);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) engine.Frame(0.01);
  }
  engine::Transform& Eye() { return rig->camera->transform(); }
  /// Flies to the play view of the seat at `angle`, as the match does.
  void Play(int angle) {
    rig->seats.PlayerInfo1.SetAngle(angle);
    ui->SetTargetRotation(GameUIScreenScript::SeatViewRotation(angle));
    ui->ShowGameScreen();
    Run(8.0);
  }

  physics::BoardDefinition def;
  std::unique_ptr<testing::GameScreenRig> rig;
  GameUIScreenScript* ui = nullptr;
  int completed = 0;
  int sizeEvents = 0;
  engine::Subscription completions, sized;
  engine::Engine engine;
};

void ExpectSameRotation(engine::Quaternion a, engine::Quaternion b) {
  EXPECT_LT(engine::quaternion::Angle(a, b), 0.05f);
}

// Projects the board's outer corners with the camera at each seat's fit and checks that
// they lie inside the board rectangle, fill most of it and centre on it; the board itself
// never moves.
TEST_F(GameUIScreenTest, EachSeatFitKeepsTheWholeBoardInsideItsRectangle) {
  for (const Vec2 screen : {Vec2(720, 1280), Vec2(1080, 2340), Vec2(1000, 1280)}) {
    SCOPED_TRACE(::testing::Message() << "screen " << screen.x << "x" << screen.y);
    Build(screen);
    Size();
    const engine::ui::Rect rect = rig->parts.classic->BoardRect->ComputeScreenRect();
    const float half = rig->boardSize * 0.5f;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(::testing::Message() << "fit " << i);
      const UIPointsScript& fit = rig->parts.classic->UI3DPoints[i];
      ASSERT_TRUE(fit.Calculated());
      Eye().SetPosition(fit.CameraPosition());
      Eye().SetRotation(fit.viewRotation);
      Vec2 lo(1e9f), hi(-1e9f);
      for (const Vec3 corner : {Vec3(-half, 0, -half), Vec3(half, 0, -half), Vec3(-half, 0, half),
                                Vec3(half, 0, half)}) {
        const Vec3 p = rig->camera->WorldToScreenPoint(corner);
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
      }
      EXPECT_GE(lo.x, rect.x - 0.5f);
      EXPECT_GE(lo.y, rect.y - 0.5f);
      EXPECT_LE(hi.x, rect.x + rect.width + 0.5f);
      EXPECT_LE(hi.y, rect.y + rect.height + 0.5f);
      EXPECT_NEAR(std::min(hi.x - lo.x, hi.y - lo.y), 0.95f * std::min(rect.width, rect.height),
                  1.0f);
      EXPECT_NEAR((lo.x + hi.x) * 0.5f, rect.center().x, 0.5f);
      EXPECT_NEAR((lo.y + hi.y) * 0.5f, rect.center().y, 0.5f);
    }
    EXPECT_EQ(rig->board.root->transform().position(), Vec3(0.0f));
    EXPECT_EQ(rig->board.root->transform().localScale(), Vec3(1.0f));
    rig.reset();
  }
}

// The table is the one object a fit moves: it fills the table rectangle under the camera.
TEST_F(GameUIScreenTest, TheTableFillsItsRectangleUnderTheFittedCamera) {
  Build();
  Size();
  const UIPointsScript& fit = rig->parts.classic->UI3DPoints[0];
  const engine::ui::Rect rect = rig->parts.classic->TableRect->ComputeScreenRect();
  Eye().SetPosition(fit.CameraPosition());
  Eye().SetRotation(fit.viewRotation);
  const Vec3 centre = rig->table->position();
  const float half = testing::GameScreenRig::kTableSize * rig->table->localScale().x * 0.5f;
  const Vec3 a = rig->camera->WorldToScreenPoint(centre + Vec3(-half, 0, -half));
  const Vec3 b = rig->camera->WorldToScreenPoint(centre + Vec3(half, 0, half));
  EXPECT_NEAR(std::abs(a.x - b.x), std::min(rect.width, rect.height), 1.0f);
  EXPECT_NEAR((a.x + b.x) * 0.5f, rect.center().x, 0.5f);
  EXPECT_NEAR((a.y + b.y) * 0.5f, rect.center().y, 0.5f);
  EXPECT_FLOAT_EQ(centre.y, -0.5f);  // it keeps its height under the board
}

// The match turns the view with this device's seat; each seat's striker spot must come
// out at the bottom of the screen, under the board's centre, in that seat's fit.
TEST_F(GameUIScreenTest, EachSeatRotationPutsThatSeatsSideAtTheBottom) {
  Build();
  Size();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(::testing::Message() << "seat " << 90 * i);
    const UIPointsScript& fit = rig->parts.classic->UI3DPoints[i];
    ExpectSameRotation(fit.viewRotation, GameUIScreenScript::SeatViewRotation(90 * i));
    Eye().SetPosition(fit.CameraPosition());
    Eye().SetRotation(fit.viewRotation);
    const Vec3 spot = rig->camera->WorldToScreenPoint(rig->board.seats[i]->transform().position());
    const Vec3 centre = rig->camera->WorldToScreenPoint(Vec3(0.0f));
    EXPECT_LT(spot.y, centre.y - 100.0f);
    EXPECT_NEAR(spot.x, centre.x, 20.0f);
  }
}

// Whatever rotation the match hands over, the camera lands on the view of the seat whose
// fit was applied, so position and rotation always belong together.
TEST_F(GameUIScreenTest, TheCameraTargetIsTheViewOfThisDevicesSeat) {
  Build();
  Size();
  for (const int angle : {0, 90, 180, 270}) {
    SCOPED_TRACE(::testing::Message() << "seat " << angle);
    rig->seats.PlayerInfo1.SetAngle(angle);
    ui->SetTargetRotation(engine::quaternion::Euler(90.0f, static_cast<float>(angle + 270), 0.0f));
    ui->ShowGameScreen();
    ExpectSameRotation(ui->TargetRotation(), GameUIScreenScript::SeatViewRotation(angle));
    Run(8.0);
    ExpectSameRotation(Eye().rotation(), GameUIScreenScript::SeatViewRotation(angle));
    EXPECT_EQ(Eye().position(), rig->parts.classic->UI3DPoints[angle / 90].CameraPosition());
  }
  // Outside the standard mode the layout's own fit (seat 0's view) applies.
  rig->mode = "ARCADE_MODE";
  rig->seats.PlayerInfo1.SetAngle(90);
  ui->ShowGameScreen();
  ExpectSameRotation(ui->TargetRotation(), GameUIScreenScript::SeatViewRotation(0));
}

TEST_F(GameUIScreenTest, SizingTakesAFrameAStepThenShowsTheMenuViewAndTheStandardLayout) {
  Build();
  ui->Init();
  for (int i = 0; i < 4; ++i) engine.Frame(0.01);
  EXPECT_EQ(sizeEvents, 0);
  EXPECT_EQ(ui->CurrentGameScreenMode(), nullptr);
  for (int i = 0; i < 4; ++i) engine.Frame(0.01);
  EXPECT_EQ(sizeEvents, 1);
  EXPECT_EQ(ui->CurrentGameScreenMode(), rig->parts.classic);
  EXPECT_EQ(Eye().position(), ui->DefaultPosition);
  ExpectSameRotation(Eye().rotation(), ui->DefaultRotationQuaternion());
  // The standard layout's seat-0 fit is the play view until a seat says otherwise.
  EXPECT_EQ(ui->GamePlayPosition, rig->parts.classic->UI3DPoints[0].CameraPosition());
  EXPECT_FALSE(rig->parts.arcade->Show());
}

TEST_F(GameUIScreenTest, SizingDuringAReplayLeavesTheCameraToTheReplay) {
  Build();
  rig->replayPlaying = true;
  const Vec3 before = Eye().position();
  Size();
  EXPECT_EQ(Eye().position(), before);
}

TEST_F(GameUIScreenTest, ShowFliesToTheSeatsPlayViewFadesAndAnnouncesItOnce) {
  Build();
  Size();
  rig->seats.PlayerInfo1.SetAngle(180);
  ui->SetTargetRotation(GameUIScreenScript::SeatViewRotation(180));
  ui->ShowGameScreen();
  EXPECT_TRUE(rig->parts.classic->Show());
  EXPECT_TRUE(ui->GameScreenDefaultElements->activeSelf());
  EXPECT_EQ(ui->BackLayerGoldText->text(), "1250");
  EXPECT_EQ(ui->BackLayerGemsText->text(), "7");
  EXPECT_EQ(ui->GamePlayPosition, rig->parts.classic->UI3DPoints[2].CameraPosition());

  Run(0.5);  // on its way: neither at the menu view nor landed
  EXPECT_EQ(completed, 0);
  EXPECT_GT(glm::length(Eye().position() - ui->DefaultPosition), 0.01f);
  EXPECT_GT(glm::length(Eye().position() - ui->GamePlayPosition), 0.01f);
  EXPECT_FLOAT_EQ(rig->playMaterial.alpha(), 0.0f);  // the fades wait for the last stretch
  EXPECT_FLOAT_EQ(rig->menuMaterial.alpha(), 1.0f);

  Run(8.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rig->strikerResets, 1);
  EXPECT_FALSE(ui->IsAnimating());
  EXPECT_EQ(Eye().position(), ui->GamePlayPosition);
  ExpectSameRotation(Eye().rotation(), ui->TargetRotation());
  EXPECT_FLOAT_EQ(rig->playMaterial.alpha(), 1.0f);
  EXPECT_FLOAT_EQ(rig->menuMaterial.alpha(), 0.0f);
  EXPECT_FLOAT_EQ(
      rig->gameUI->GameScreenSprite == nullptr ? 1.0f : rig->gameUI->GameScreenSprite->color().a,
      1.0f);
}

TEST_F(GameUIScreenTest, ANewSeatWhileOnTheGameScreenTurnsTheViewAgain) {
  Build();
  Size();
  Play(0);
  ASSERT_EQ(completed, 1);
  rig->seats.PlayerInfo1.SetAngle(90);
  ui->SetTargetRotation(GameUIScreenScript::SeatViewRotation(90));
  Run(8.0);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(Eye().position(), rig->parts.classic->UI3DPoints[1].CameraPosition());
  ExpectSameRotation(Eye().rotation(), GameUIScreenScript::SeatViewRotation(90));
}

TEST_F(GameUIScreenTest, ExitFliesBackToTheMenuViewHidesTheLayoutAndDropsThePanels) {
  Build();
  Size();
  rig->seats.PlayerInfo1.SetPlayerDataObject(
      std::make_shared<online::PlayerObject>("me", "Aarav", "", 1));
  Play(270);
  ASSERT_EQ(completed, 1);
  ASSERT_NE(rig->seats.PlayerInfo1.PlayerInfoView(), nullptr);

  ui->ExitGameScreen();
  EXPECT_EQ(rig->seats.PlayerInfo1.PlayerInfoView(), nullptr);
  EXPECT_FALSE(ui->GameScreenDefaultElements->activeSelf());
  EXPECT_FALSE(ui->GameScreenDefaultElementsBackLayer->activeSelf());
  Run(5.0);
  EXPECT_FALSE(ui->IsAnimating());
  EXPECT_FALSE(rig->parts.classic->Show());
  EXPECT_EQ(Eye().position(), ui->DefaultPosition);
  ExpectSameRotation(Eye().rotation(), ui->DefaultRotationQuaternion());
  EXPECT_FLOAT_EQ(rig->playMaterial.alpha(), 0.0f);
  EXPECT_FLOAT_EQ(rig->menuMaterial.alpha(), 1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(GameUIScreenTest, NoAnimationRunsWhileAReplayPlays) {
  Build();
  Size();
  rig->replayPlaying = true;
  const Vec3 before = Eye().position();
  ui->ShowGameScreen();
  Run(3.0);
  EXPECT_EQ(Eye().position(), before);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(ui->IsAnimating());
}

TEST_F(GameUIScreenTest, TheSliderStateGoesToTheLayoutInForceAndReadsFalseWithoutOne) {
  Build();
  EXPECT_FALSE(ui->SliderEnabled());
  EXPECT_FALSE(ui->StrikerPositionError());
  ui->SetSliderEnabled(true);  // nowhere to go: no layout yet
  EXPECT_FALSE(ui->SliderEnabled());

  ui->SetupClassicScreen();
  ui->SetSliderEnabled(true);
  ui->SetStrikerPositionError(true);
  EXPECT_TRUE(rig->parts.classic->Slider->IsEnabled());
  EXPECT_TRUE(rig->parts.classic->Slider->StrikerPositionError());
  EXPECT_TRUE(ui->SliderEnabled());

  ui->SetupArcadeScreen();
  EXPECT_EQ(ui->CurrentGameScreenMode(), rig->parts.arcade);
  EXPECT_FALSE(ui->SliderEnabled());
  ui->SetSliderEnabled(true);
  EXPECT_TRUE(rig->parts.arcade->Slider->IsEnabled());
}

}  // namespace
}  // namespace screens
