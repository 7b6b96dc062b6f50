/*
 * Leads the player through one shot as a chain of modes: start message, drag the striker, aim,
 * pull the power knob, shot played, finished. Calls reporting the player's actions move the chain
 * on through SetCurrentMode, which sets up the text, the hand pointer and the board for the new
 * mode. FixedUpdate then runs that mode's demonstration and popup scaling, while Update watches
 * for the release that ends the drag. A miss goes back to the power step. The board may be null,
 * and the handlers check for it before each use.
 */
#include "screens/tutorial_screen_script.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_shapes.h"
#include "profile/player_stats.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/tutorial_board.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// A drag counts once the striker has moved this share of its baseline.
constexpr float kDragShare = 0.15f;
// The aim demonstration sweeps this far either side of the target.
constexpr float kAimSweepDegrees = 15.0f;
// Canvas units the status line starts to the right of its place before it slides in.
constexpr float kStatusSlide = 100.0f;

// Moves a share of the remaining gap, so motion slows toward the end. The clamp keeps a long time
// step from overshooting the goal.
float Approach(float from, float to, float factor) { return from + (to - from) * std::clamp(factor, 0.0f, 1.0f); }

// Scales a message card toward `goal`; the popup's root (which takes the presses behind
// it) is only active while the card is not fully shrunk.
void ScaleMessage(engine::GameObject* root, engine::Transform* card, float goal, float factor) {
  if (root == nullptr || card == nullptr) return;
  const float s = card->localScale().x;
  // Easing alone would never arrive. Within 0.01 the scale snaps to the goal, which lets a
  // shrinking card reach exactly 0 and its root be switched off. With a factor of 0.1 the card
  // goes 1, 0.9, 0.81 and so on.
  const float next = std::fabs(goal - s) < 0.01f ? goal : Approach(s, goal, factor);
  card->SetLocalScale(Vec3(next, next, 1.0f));
  const bool shown = next > 0.0f;
  if (root->activeSelf() != shown) root->SetActive(shown);
  // A message on its way out already lets the board have the presses behind it.
  if (auto* dim = root->GetComponent<ui::Image>()) dim->SetRaycastTarget(goal > 0.0f);
}

// Sets the scale at once, without easing, for building and resetting the screen.
void SetMessageScale(engine::GameObject* root, engine::Transform* card, float scale) {
  if (card != nullptr) card->SetLocalScale(Vec3(scale, scale, 1.0f));
  if (root != nullptr) root->SetActive(scale > 0.0f);
}

}  // namespace

void TutorialScreenScript::BuildContent() {
  engine::Transform& t = transform();
  // The board shows through and takes the drags; only the messages take presses.
  if (auto* shield = gameObject().GetComponent<ui::Image>()) shield->SetRaycastTarget(false);

  status_ = &widgets::Label("StatusText", t, {0.5f, 1.0f}, {0, -250}, {660, 140}, "", theme::kBodySize, true);
  // Remembered as the resting place that the slide-in returns to; reading it later could catch the
  // label in mid-slide.
  statusTextDefaultPosition = ui::RectOf(*status_).anchoredPosition();

  // The hint beside the power knob, pointing at it.
  ui::Text& hint = widgets::Label("Arrow", t, {1.0f, 0.5f}, {-230, 30}, {240, 60}, "Pull down \xE2\x86\x92",
                                  theme::kBodySize, true, ui::TextAnchor::MiddleRight);
  hint.SetColor(theme::kGold);
  arrow_ = &hint.gameObject();
  arrow_->SetActive(false);

  // The hand pointer: a fingertip with a ring where it touches.
  finger_ = &ui::CreateImage("Finger", t, {0.5f, 0.5f}, {0, 0}, {96, 96}, engine::Color::White().WithAlpha(0.9f),
                             ui::shapes::Ring(96, 10));
  finger_->SetRaycastTarget(false);
  ui::Image& tip = ui::CreateImage("FingerTip", finger_->transform(), {0.5f, 0.5f}, {0, 0}, {44, 44},
                                   engine::Color::White().WithAlpha(0.85f), ui::shapes::Circle(44));
  tip.SetRaycastTarget(false);
  finger_->gameObject().SetActive(false);

  widgets::PopupParts start = widgets::Popup("TutorialPopup", t, {600, 520}, "How to play");
  widgets::Label("TutorialPopupText", *start.card, {0.5f, 0.5f}, {0, 20}, {520, 220},
                 "Pocket the white disc with one shot.\nPlace the striker, aim, then pull the power knob.",
                 theme::kBodySize);
  auto startButton = widgets::Button("StartButton", *start.card, {0.5f, 0.0f}, {0, 80}, "Start");
  startButton_ = startButton.button->OnClickEvent.Subscribe([this] { OnTutorialStartButtonPressed(); });
  startPopup_ = start.root;
  startCard_ = start.card;

  widgets::PopupParts finish = widgets::Popup("TutorialFinishPopup", t, {600, 480}, "Well played!");
  widgets::Label("TutorialFinishText", *finish.card, {0.5f, 0.5f}, {0, 20}, {520, 200},
                 "You pocketed it.\nNow take on the computer in a real match.", theme::kBodySize);
  auto finishButton = widgets::Button("FinishButton", *finish.card, {0.5f, 0.0f}, {0, 80}, "Finish");
  finishButton_ = finishButton.button->OnClickEvent.Subscribe([this] { OnTutorialFinishedButtonPressed(); });
  finishPopup_ = finish.root;
  finishCard_ = finish.card;
  SetMessageScale(startPopup_, startCard_, 0.0f);
  SetMessageScale(finishPopup_, finishCard_, 0.0f);
}

void TutorialScreenScript::SetVisible(bool value) {
  // Read before the base call can change it. Hiding a screen that is already hidden then leaves
  // the board alone, so EndTutorial is not called for a tutorial that was not running.
  const bool wasVisible = Visible();
  if (!value) {
    if (wasVisible && board != nullptr) {
      board->SetStrikerWave(false);
      board->SetBaselineHighlight(false);
      board->StopPowerAnimation();
      board->EndTutorial();
    }
    NamedPanelScript::SetVisible(false);
    return;
  }
  NamedPanelScript::SetVisible(true);
  // The screen object is reused between showings, so the lesson's progress and the demonstration's
  // counters start afresh here.
  isDiscPotted = false;
  misscount = 0;
  isStrikerDragDone = false;
  bStrikerDragged = false;
  isDragInit = true;
  bForwardDrag = false;
  dragWaitCount = 0;
  dragPositionResetWaitCount = 0;
  targetSliderValue = 1;
  startRequested_ = false;
  if (arrow_ != nullptr) arrow_->SetActive(false);
  SetMessageScale(startPopup_, startCard_, 0.0f);
  SetMessageScale(finishPopup_, finishCard_, 0.0f);
  currentMode.clear();
  SetCurrentMode(START_MESSAGE_MODE);
  // The reset above switched the popup off at scale 0; it is switched on again here and
  // FixedUpdate grows the card.
  if (startPopup_ != nullptr) startPopup_->SetActive(true);
  if (board != nullptr) {
    // The game is started first, and the calls after it adjust the board that it sets up.
    board->BeginTutorial();
    board->EnableAim();
    board->EnableTurn();
    board->SetPowerShown(false);
    board->PlaceTarget();
  }
}

void TutorialScreenScript::SetStatus(const std::string& text) {
  statusText_ = text;
  if (status_ != nullptr) status_->SetText(text);
}

// Modes without a branch, such as SHOT_PLAYED, just clear the status text and raise the event. The
// event comes last, so subscribers find the board already prepared for the new mode.
void TutorialScreenScript::SetCurrentMode(std::string_view mode) {
  if (!currentMode.empty() && currentMode != mode && currentMode == ROTATION_MODE && finger_ != nullptr)
    finger_->gameObject().SetActive(false);
  currentMode = std::string(mode);
  // Every mode change moves the label 100 units to the right; FixedUpdate slides it back.
  if (status_ != nullptr) ui::RectOf(*status_).SetAnchoredPosition(statusTextDefaultPosition + Vec2{kStatusSlide, 0});
  SetStatus("");
  auto showFinger = [this](bool shown) {
    if (finger_ != nullptr) finger_->gameObject().SetActive(shown);
  };

  if (mode == START_MESSAGE_MODE) {
    showFinger(false);
  } else if (mode == DRAG_MODE) {
    SetStatus(kDragText);
    showFinger(true);
    if (board != nullptr) {
      board->SetBaselineHighlight(true);
      // The starting point from which CheckDragDistance measures the player's drag.
      strikerDefaultPosition = board->StrikerPosition();
      board->SetPowerEnabled(true);
      board->SetStrikerWave(true);
      board->EnableTurn();
    }
  } else if (mode == ROTATION_MODE) {
    if (board != nullptr) {
      board->SetStrikerWave(false);
      board->EnableTurn();
      board->SetPowerEnabled(true);
    }
    SetStatus(kRotationText);
    showFinger(true);
    CommonEnding();
  } else if (mode == POWER_MODE) {
    // The first entry finds misscount at 0 and shows the instruction. It is then set to 1, so
    // coming back after a missed shot shows the missed text. It acts as a flag, not as a tally.
    SetStatus(misscount == 0 ? kPowerText : kMissedText);
    misscount = 1;
    if (board != nullptr) {
      board->SetPowerEnabled(true);
      board->EnableTurn();
    }
    CommonEnding();
  }
  OnModeChangedEvent.Raise(currentMode);
}

void TutorialScreenScript::CommonEnding() {
  if (board == nullptr) return;
  board->EnableAim();
  board->EnableTurn();
}

void TutorialScreenScript::OnTutorialStartButtonPressed() {
  if (currentMode != START_MESSAGE_MODE) return;
  // A press before the board is ready is remembered, and FixedUpdate enters the drag step once
  // IsReady turns true.
  startRequested_ = true;
  if (board == nullptr || board->IsReady()) SetCurrentMode(DRAG_MODE);
}

void TutorialScreenScript::OnStrikerDragged(Vec3 position) {
  if (!Active()) return;
  if (currentMode == DRAG_MODE) {
    bStrikerDragged = true;
    dragPosition = position;
    // Judged here, at every move, rather than only in the pointer's demonstration pauses:
    // a quick drag released while the hand pointer waited still counts.
    CheckDragDistance();
  }
  if (board != nullptr) board->SetStrikerWave(false);
}

// Any angle change reported during the aiming step ends it. The demonstration turns the arrow
// through SetAimRotation, so reporting those turns here would finish the step without the player.
void TutorialScreenScript::OnAngleChanged() {
  if (Active() && currentMode == ROTATION_MODE) SetCurrentMode(POWER_MODE);
}

void TutorialScreenScript::OnPowerButtonPressed() {
  if (!Active() || currentMode != POWER_MODE) return;
  // The knob's demonstration is stopped as the shot is played; leaving POWER_MODE keeps
  // FixedUpdate from starting it again.
  if (board != nullptr) board->StopPowerAnimation();
  SetCurrentMode(SHOT_PLAYED);
}

void TutorialScreenScript::OnBodyPocketed() {
  // Only noted here; the outcome is decided once the discs have come to rest.
  if (Active()) isDiscPotted = true;
}

void TutorialScreenScript::OnDiscsCameToRest() {
  // A further report after the finish is ignored, so it cannot send the player back to the power
  // step.
  if (!Active() || currentMode == TUTORIAL_FINISHED) return;
  if (isDiscPotted) {
    SetCurrentMode(TUTORIAL_FINISHED);
    if (arrow_ != nullptr) arrow_->SetActive(false);
    if (finishPopup_ != nullptr) finishPopup_->SetActive(true);
    if (board != nullptr) board->SetPowerShown(false);
    return;
  }
  // After a miss the target is put back and the power step repeats, without the drag and aiming
  // steps.
  if (board != nullptr) board->PlaceTarget();
  SetCurrentMode(POWER_MODE);
}

void TutorialScreenScript::OnTutorialFinishedButtonPressed() {
  if (currentMode != TUTORIAL_FINISHED) return;
  // Prefs set on this screen come first, then the shared instance; with neither, the finish is not
  // saved but the lobby still opens.
  engine::Prefs* p = prefs != nullptr ? prefs : (engine::Prefs::HasInstance() ? &engine::Prefs::Instance() : nullptr);
  if (p != nullptr) p->SetInt(profile::PlayerStats::kTutorialKey, 1);
  if (board != nullptr) board->ResetForLobby();
  if (manager() != nullptr) manager()->ShowScreen(names::LOBBY_SCREEN);
}

void TutorialScreenScript::Update() {
  // The drag step ends when the finger lets go after moving the striker far enough; a
  // shorter drag leaves the player in the drag step to try again.
  if (currentMode != DRAG_MODE || !bStrikerDragged) return;
  if (!gameObject().engine().input().pointerUp()) return;
  // Cleared even after a short drag, because DragDemonstration holds still while it is set; the
  // hand pointer can then resume.
  bStrikerDragged = false;
  if (!isStrikerDragDone) return;
  SetCurrentMode(ROTATION_MODE);
  if (board == nullptr) return;
  board->SetAimLineShown(true);
  board->SetBaselineHighlight(false);
  const Vec3 s = board->StrikerPosition();
  const Vec3 d = board->TargetPosition() - s;
  // The angle lies in the board's x-z plane, measured from x: a target 1 along x and 1 along z
  // from the striker gives 45 degrees.
  board->SetAimRotation(std::atan2(d.z, d.x) * engine::math::kRad2Deg);
  const Vec3 r1 = board->RangePoint1();
  const Vec3 r2 = board->RangePoint2();
  PlaceFinger(board->ScreenPoint({r1.x + 0.75f * (r2.x - r1.x), 0.0f, r1.z}));
}

void TutorialScreenScript::FixedUpdate() {
  const float t = engine::Time::fixedDeltaTime();
  if (status_ != nullptr) {
    ui::RectTransform& rt = ui::RectOf(*status_);
    Vec2 p = rt.anchoredPosition();
    // Each step covers 1.5 * t of the gap: with a step of 0.02 s that is 3 percent, so an offset
    // of 100 becomes 97. The last half unit is snapped.
    if (p.x > statusTextDefaultPosition.x + 0.5f) {
      p.x = Approach(p.x, statusTextDefaultPosition.x, 1.5f * t);
    } else {
      p.x = statusTextDefaultPosition.x;
    }
    rt.SetAnchoredPosition(p);
  }
  if (currentMode == START_MESSAGE_MODE) {
    if (startRequested_ && (board == nullptr || board->IsReady())) {
      SetCurrentMode(DRAG_MODE);
    } else {
      ScaleMessage(startPopup_, startCard_, 1.0f, 5.0f * t);
    }
  } else if (currentMode == DRAG_MODE) {
    // The start message shrinks while the drag step is already running.
    ScaleMessage(startPopup_, startCard_, 0.0f, 5.0f * t);
    DragDemonstration(t);
  } else if (currentMode == ROTATION_MODE) {
    if (board != nullptr) {
      board->EnableAim();
      board->SetPowerEnabled(false);
      // While aiming, the knob appears when the aim line meets a disc but stays disabled until the
      // power step.
      board->SetPowerShown(board->AimHitCount() > 0);
    }
    SetFingerAlpha(1.0f);
    AimDemonstration(t);
  } else if (currentMode == POWER_MODE) {
    // Without a board there is nothing to aim at, so the hint is shown.
    const bool onTarget = board == nullptr || board->AimHitCount() > 0;
    if (board != nullptr) {
      board->SetPowerEnabled(true);
      board->SetPowerShown(onTarget);
    }
    if (arrow_ != nullptr && arrow_->activeSelf() != onTarget) arrow_->SetActive(onTarget);
    PowerAnimation(t);
  } else if (currentMode == TUTORIAL_FINISHED) {
    ScaleMessage(finishPopup_, finishCard_, 1.0f, 5.0f * t);
  }
}

Vec2 TutorialScreenScript::FingerScreenPoint() const {
  if (finger_ == nullptr) return {0, 0};
  return ui::RectOf(*finger_).ComputeScreenRect().center();
}

void TutorialScreenScript::PlaceFinger(Vec2 screenPoint) {
  if (finger_ == nullptr) return;
  // The panel fills the screens canvas: move by the pixel difference in canvas units.
  const Vec2 now = FingerScreenPoint();
  const Vec2 size = ui::RectOf(*finger_).ComputeScreenRect().size();
  // The drawn width over the width in canvas units gives the scale. A 96-unit pointer drawn 48
  // pixels wide gives 0.5, so a point 30 pixels away is a move of 60 units. A zero width falls
  // back to 1.
  const float pixelsPerUnit = size.x > 0.0f ? size.x / ui::RectOf(*finger_).sizeDelta().x : 1.0f;
  ui::RectTransform& rt = ui::RectOf(*finger_);
  rt.SetAnchoredPosition(rt.anchoredPosition() + (screenPoint - now) / pixelsPerUnit);
}

void TutorialScreenScript::SetFingerAlpha(float alpha) {
  // fingerAlpha_ keeps the full 0 to 1 range that the fades test against, while the image gets at
  // most 0.9 of it.
  fingerAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
  if (finger_ != nullptr) finger_->SetColor(engine::Color::White().WithAlpha(0.9f * fingerAlpha_));
}

// Repeats one cycle: glide to an end of the baseline, fade out there, jump back to the striker,
// fade in, then glide to the other end. The two counters are counted in calls, not seconds, and
// the fade-out counter is served first.
void TutorialScreenScript::DragDemonstration(float t) {
  if (board == nullptr) return;
  const Vec3 striker = board->StrikerPosition();
  const Vec2 s = board->ScreenPoint(striker);
  if (dragWaitCount > 0) {
    dragWaitCount -= 1;
    // Fades where it stands while more than 3 pixels from the striker: at 2 * t and a step of 0.02
    // s, full opacity is gone in about 25 calls. Once faded, or when already near the striker, the
    // wait is cut short and the pointer placed on it. With fewer than 5 calls left it is moved
    // even if still visible.
    if (fingerAlpha_ > 0.0f && std::fabs(FingerScreenPoint().x - s.x) > 3.0f) {
      SetFingerAlpha(fingerAlpha_ - 2.0f * t);
      if (dragWaitCount >= 5) return;
    } else {
      dragWaitCount = 0;
    }
    PlaceFinger(s);
    return;
  }
  if (dragPositionResetWaitCount > 0) {
    dragPositionResetWaitCount -= 1;
    if (fingerAlpha_ < 1.0f) SetFingerAlpha(fingerAlpha_ + 2.0f * t);
    return;
  }
  if (fingerAlpha_ < 1.0f) SetFingerAlpha(fingerAlpha_ + 2.0f * t);
  const Vec3 r1 = board->RangePoint1();
  const Vec3 r2 = board->RangePoint2();
  // The pointer pauses while the player is dragging.
  if (bStrikerDragged) {
    CheckDragDistance();
    return;
  }
  board->SetBaselineHighlight(true);
  // The first goal is the striker itself. Arriving there flips bForwardDrag from false to true, so
  // r1 comes next and r2 after it.
  const Vec3 target = isDragInit ? striker : (bForwardDrag ? r1 : r2);
  // The height stays at the striker's, so the pointer moves straight across the screen even if the
  // baseline looks tilted.
  const Vec2 goal{board->ScreenPoint(target).x, s.y};
  const Vec2 at = FingerScreenPoint();
  if (engine::math::Magnitude(goal - at) <= 4.0f) {
    isDragInit = false;
    bForwardDrag = !bForwardDrag;
    dragWaitCount = 70;
    dragPositionResetWaitCount = 25;
  }
  PlaceFinger(engine::math::Lerp(at, goal, std::clamp(3.0f * t, 0.0f, 1.0f)));
  board->SetAimLineShown(false);
}

void TutorialScreenScript::CheckDragDistance() {
  if (board == nullptr || isStrikerDragDone) return;
  const float range = std::fabs(board->RangePoint1().z - board->RangePoint2().z);
  // Measured along z. On a baseline 4 long the threshold is 0.15 * 4 = 0.6, so a move of 0.5 does
  // not count and one of 0.7 does. Once passed, the step counts as done even if the striker is
  // moved back.
  if (std::fabs(dragPosition.z - strikerDefaultPosition.z) <= kDragShare * range) return;
  if (finger_ != nullptr) finger_->gameObject().SetActive(false);
  isStrikerDragDone = true;
  board->SetBaselineHighlight(false);
}

void TutorialScreenScript::AimDemonstration(float t) {
  if (board == nullptr) return;
  const Vec3 target = board->TargetPosition();
  const Vec3 striker = board->StrikerPosition();
  const float theta0 =
      std::atan2(target.z - striker.z, target.x - striker.x) * engine::math::kRad2Deg;
  // For a target at 45 degrees the arrow swings between goals of 60 and 30.
  const float a = bForwardDrag ? theta0 + kAimSweepDegrees : theta0 - kAimSweepDegrees;
  const float now = board->AimRotation();
  // Easing slows near its goal, so the swing turns 3 degrees early, at about 57 and 33. The flip
  // takes effect on the next call, since this one's goal is already chosen.
  if (std::fabs(now - a) <= 3.0f) bForwardDrag = !bForwardDrag;
  const float next = Approach(now, a, t);
  board->SetAimRotation(next);
  const float d = engine::math::Magnitude(Vec2{target.x - striker.x, target.z - striker.z});
  const float rad = next * engine::math::kDeg2Rad;
  // Puts the pointer on the aim direction, half the target's distance from the striker.
  PlaceFinger(board->ScreenPoint(striker + (d / 2.0f) * Vec3{std::cos(rad), 0.0f, std::sin(rad)}));
}

void TutorialScreenScript::PowerAnimation(float t) {
  if (board == nullptr) return;
  const float value = board->PowerValue();
  board->AnimatePower(Approach(value, targetSliderValue, 0.75f * t));
  // The goals 0.5 and 0 lie beyond the turning points 0.4 and 0.2, so the eased knob does reach
  // those points and keeps swinging between them. Between the two the current goal is kept.
  if (value >= 0.4f) {
    targetSliderValue = 0;
  } else if (value <= 0.2f) {
    targetSliderValue = 0.5f;
  }
}

}  // namespace screens
