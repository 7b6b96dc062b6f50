#include "screens/game_ui_screen_script.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "screens/arcade_screen_script.h"
#include "screens/classic_screen_script.h"
#include "screens/game_screen_layout_script.h"
#include "screens/set_shown.h"
#include "screens/status_message_script.h"
#include "shot/slider_script.h"

namespace screens {

namespace {

constexpr std::string_view kStandardMode = "STANDARD_MODE";

// Moves an opacity towards `target` and settles on it once it is within the last 5%, so a
// fade always ends fully shown or fully gone.
float Fade(float alpha, float target, float t) {
  const float a = engine::math::Lerp(alpha, target, t);
  if (target >= 1.0f && a >= 0.95f) return 1.0f;
  if (target <= 0.0f && a <= 0.05f) return 0.0f;
  return a;
}

void FadeMaterials(const std::vector<engine::Material*>& materials, float target, float t) {
  for (engine::Material* m : materials) {
    if (m != nullptr) m->SetAlpha(Fade(m->alpha(), target, t));
  }
}

void FadeGraphic(engine::ui::Graphic* graphic, float target, float t) {
  if (graphic == nullptr) return;
  engine::Color c = graphic->color();
  c.a = Fade(c.a, target, t);
  graphic->SetColor(c);
}

}  // namespace

engine::Quaternion GameUIScreenScript::SeatViewRotation(int angle) {
  const int yaw = (((90 - angle) % 360) + 360) % 360;
  return engine::quaternion::Euler(90.0f, static_cast<float>(yaw), 0.0f);
}

void GameUIScreenScript::Start() {
  defaultRotation_ = engine::quaternion::Euler(DefaultRotation);
  gamePlayRotation_ = engine::quaternion::Euler(GamePlayRotation);
  // Until a seat turns the view, the play view is the one of the scene.
  if (!targetSet_) targetRotation = gamePlayRotation_;
  SetShown(GameScreenDefaultElements, false);
  SetShown(GameScreenDefaultElementsBackLayer, false);
  if (camera != nullptr) {
    camera->transform().SetPosition(GamePlayPosition);
    camera->transform().SetRotation(gamePlayRotation_);
  }
  if (GameScreenSprite != nullptr)
    GameScreenSprite->SetColor(GameScreenSprite->color().WithAlpha(0.0f));
}

void GameUIScreenScript::SetPlayView(engine::Vec3 position, engine::Quaternion rotation) {
  GamePlayPosition = position;
  targetRotation = rotation;
  targetSet_ = true;
}

void GameUIScreenScript::Init() {
  sizingStep_ = 1;
}

void GameUIScreenScript::Update() {
  if (sizingStep_ > 0) {
    SizingStep();
  } else if (isGameMode && Relayout()) {
    // The window changed shape during play: the board takes its new place at once.
    ApplySeatFit();
    if (!bAnimation && camera != nullptr) {
      camera->transform().SetPosition(GamePlayPosition);
      camera->transform().SetRotation(targetRotation);
    }
  }
}

// Lays the standard layout out for the window and the player count now, when either
// changed, and measures every seat's fit again from the new board rectangle.
bool GameUIScreenScript::Relayout() {
  if (Layout == nullptr || !Layout->Stale() || !Layout->Arrange()) return false;
  if (ClassicScreen != nullptr) {
    for (int i = 0; i < static_cast<int>(ClassicScreen->UI3DPoints.size()); ++i) ClassicScreen->CalculateFit(i);
  }
  return true;
}

// One step per frame: the canvas has laid out its rectangles by the first of them.
void GameUIScreenScript::SizingStep() {
  switch (sizingStep_) {
    case 1:
      if (Layout != nullptr) Layout->Arrange();
      break;
    case 2:
      if (ClassicScreen != nullptr) ClassicScreen->CalculateFit(0);
      if (ArcadeScreen != nullptr) ArcadeScreen->CalculateSize();
      break;
    case 3:
    case 4:
    case 5:
      if (ClassicScreen != nullptr) ClassicScreen->CalculateFit(sizingStep_ - 2);
      break;
    case 6:
      sizingStep_ = 0;
      if (!IsReplayPlaying() && camera != nullptr) {
        camera->transform().SetPosition(DefaultPosition);
        camera->transform().SetRotation(defaultRotation_);
      }
      SetupClassicScreen();
      sizeCalculated_.Raise();
      return;
    default:
      break;
  }
  ++sizingStep_;
}

void GameUIScreenScript::SetupClassicScreen() {
  if (ClassicScreen != nullptr) ClassicScreen->ApplyFit(0);
  if (ArcadeScreen != nullptr) ArcadeScreen->Show3DObjects(false);
  currentGameScreenMode = ClassicScreen;
}

void GameUIScreenScript::SetupArcadeScreen() {
  if (ArcadeScreen != nullptr) {
    ArcadeScreen->Apply();
    ArcadeScreen->Show3DObjects(true);
  }
  currentGameScreenMode = ArcadeScreen;
}

void GameUIScreenScript::SetArcadeStatusMessage(const std::string& message, int bgId,
                                                bool clearAll) {
  if (ArcadeScreen != nullptr && ArcadeScreen->StatusMessage != nullptr) {
    ArcadeScreen->StatusMessage->SetMessage(message, bgId, clearAll);
  }
}

void GameUIScreenScript::SetTargetRotation(engine::Quaternion rotation) {
  targetRotation = rotation;
  targetSet_ = true;
  if (isGameMode && !bAnimation) {
    ApplySeatFit();
    bAnimation = true;
    HoldSliderForFlight();
  }
}

void GameUIScreenScript::ShowGameScreen() {
  isGameMode = true;
  bAnimation = true;
  HoldSliderForFlight();
  if (currentGameScreenMode != nullptr) currentGameScreenMode->SetShow(true);
  SetShown(GameScreenDefaultElements, true);
  SetShown(GameScreenDefaultElementsBackLayer, true);
  if (BackLayerGoldText != nullptr && links_.Gold)
    BackLayerGoldText->SetText(std::to_string(links_.Gold()));
  if (BackLayerGemsText != nullptr && links_.Gems)
    BackLayerGemsText->SetText(std::to_string(links_.Gems()));
  Relayout();
  ApplySeatFit();
}

// The standard layout has a fit for each seat's view; the arcade one view for both.
void GameUIScreenScript::ApplySeatFit() {
  const bool standard = links_.CurrentGameMode && links_.CurrentGameMode() == kStandardMode;
  if (standard && ClassicScreen != nullptr) {
    const int angle = links_.seats != nullptr ? links_.seats->PlayerInfo1.Angle() : 0;
    ClassicScreen->ApplyFit(ClassicScreenScript::FitIndexForAngle(angle));
  } else if (currentGameScreenMode != nullptr) {
    currentGameScreenMode->Apply();
  }
}

void GameUIScreenScript::ExitGameScreen() {
  isGameMode = false;
  bAnimation = true;
  sliderHeld_ = false;
  if (links_.seats != nullptr) {
    for (match::PlayerInfoScript* seat : links_.seats->PlayersInfoList()) {
      // The match is left: the seat playing now goes dark (nothing would end its light
      // later), and the panel's next turn starts its timer afresh.
      if (match::PlayerView* view = seat->PlayerInfoView()) view->SetShowTimer(false);
      seat->SetPlayerInfoView(nullptr);
    }
  }
  SetShown(GameScreenDefaultElements, false);
  SetShown(GameScreenDefaultElementsBackLayer, false);
}

void GameUIScreenScript::FixedUpdate() {
  if (!bAnimation || IsReplayPlaying()) return;
  const float dt = engine::Time::fixedDeltaTime();
  if (isGameMode) {
    RunShowAnimation(dt);
  } else {
    RunExitAnimation(dt);
  }
}

// Share of the way from the menu view to the play view, 0..1 (1 when they coincide).
float GameUIScreenScript::FlightProgress() const {
  if (camera == nullptr) return 1.0f;
  const float total = glm::length(GamePlayPosition - DefaultPosition);
  if (total < 1e-5f) return 1.0f;
  return std::clamp(glm::length(camera->transform().position() - DefaultPosition) / total, 0.0f,
                    1.0f);
}

// Share of the turn from the menu view to the seat's view, 0..1, measured by the angle
// still left (Euler angles wrap at 360 and would misjudge it).
float GameUIScreenScript::TurnProgress() const {
  if (camera == nullptr) return 1.0f;
  const float total = engine::quaternion::Angle(defaultRotation_, targetRotation);
  const float left = engine::quaternion::Angle(camera->transform().rotation(), targetRotation);
  if (total < 0.01f) return left < 0.5f ? 1.0f : 0.0f;
  return std::clamp(1.0f - left / total, 0.0f, 1.0f);
}

void GameUIScreenScript::RunShowAnimation(float dt) {
  if (camera != nullptr) {
    engine::Transform& t = camera->transform();
    if (FlightProgress() <= kFadeStart) {
      t.SetRotation(engine::quaternion::Slerp(t.rotation(), gamePlayRotation_, kSlowRate * dt));
      t.SetPosition(engine::math::Lerp(t.position(), GamePlayPosition, kSlowRate * dt));
    } else {
      FadeIn(dt);
      t.SetRotation(engine::quaternion::Slerp(t.rotation(), targetRotation, kFastRate * dt));
      t.SetPosition(engine::math::Lerp(t.position(), GamePlayPosition, kFastRate * dt));
    }
    if (TurnProgress() < kDone || FlightProgress() < kDone) return;
  }
  bAnimation = false;
  if (links_.ResetStriker) links_.ResetStriker();
  if (camera != nullptr) {
    camera->transform().SetRotation(targetRotation);
    camera->transform().SetPosition(GamePlayPosition);
  }
  if (sliderHeld_) {
    sliderHeld_ = false;
    SetSliderEnabled(true);
  }
  OnGameScreenAnimationCompleteEvent.Raise();
}

void GameUIScreenScript::RunExitAnimation(float dt) {
  if (currentGameScreenMode != nullptr && currentGameScreenMode->Show())
    currentGameScreenMode->SetShow(false);
  FadeOut(dt);
  if (camera == nullptr) {
    bAnimation = false;
    return;
  }
  engine::Transform& t = camera->transform();
  t.SetRotation(engine::quaternion::Slerp(t.rotation(), defaultRotation_, kFastRate * dt));
  t.SetPosition(engine::math::Lerp(t.position(), DefaultPosition, kFastRate * dt));
  const float total = glm::length(GamePlayPosition - DefaultPosition);
  const float left = glm::length(t.position() - DefaultPosition);
  const bool home = left <= (1.0f - kDone) * total + 1e-4f &&
                    engine::quaternion::Angle(t.rotation(), defaultRotation_) < 0.5f;
  if (!home) return;
  t.SetPosition(DefaultPosition);
  t.SetRotation(defaultRotation_);
  bAnimation = false;
}

void GameUIScreenScript::FadeIn(float dt) {
  FadeMaterials(GameScreenMaterials, 1.0f, kFadeRate * dt);
  FadeGraphic(GameScreenSprite, 1.0f, kFadeRate * dt);
  FadeMaterials(DefaultScreenMaterials, 0.0f, kFadeRate * dt);
}

void GameUIScreenScript::FadeOut(float dt) {
  FadeMaterials(GameScreenMaterials, 0.0f, kFadeRate * dt);
  FadeGraphic(GameScreenSprite, 0.0f, kFadeRate * dt);
  FadeMaterials(DefaultScreenMaterials, 1.0f, kFadeRate * dt);
}

shot::SliderScript* GameUIScreenScript::Slider() const {
  return currentGameScreenMode != nullptr ? currentGameScreenMode->GetSliderRef() : nullptr;
}

bool GameUIScreenScript::SliderEnabled() const {
  const shot::SliderScript* slider = Slider();
  return slider != nullptr && slider->IsEnabled();
}

bool GameUIScreenScript::IsFlyingToSeat() const {
  return isGameMode && bAnimation;
}

// While the camera flies to the seat the board is still turning under the player's
// finger: the knob waits, and comes on when the flight lands if the turn still wants it.
void GameUIScreenScript::HoldSliderForFlight() {
  shot::SliderScript* slider = Slider();
  if (slider == nullptr || !slider->IsEnabled()) return;
  slider->SetIsEnabled(false);
  sliderHeld_ = true;
}

void GameUIScreenScript::SetSliderEnabled(bool value) {
  shot::SliderScript* slider = Slider();
  if (slider == nullptr) return;
  if (value && IsFlyingToSeat()) {
    sliderHeld_ = true;
    if (slider->IsEnabled()) slider->SetIsEnabled(false);
    return;
  }
  sliderHeld_ = false;
  slider->SetIsEnabled(value);
}

bool GameUIScreenScript::StrikerPositionError() const {
  const shot::SliderScript* slider = Slider();
  return slider != nullptr && slider->StrikerPositionError();
}

void GameUIScreenScript::SetStrikerPositionError(bool value) {
  if (shot::SliderScript* slider = Slider(); slider != nullptr)
    slider->SetStrikerPositionError(value);
}

}  // namespace screens
