// TutorialScreenScript: the "how to play" screen. It teaches one shot on a nearly empty
// board: after an opening message the player drags the striker along the baseline, turns
// the aim toward a single white disc placed beside a pocket, and shoots with the power
// knob. A hand pointer shows each step and a status line says what to do. A shot that
// pockets nothing (the striker alone counts as something) brings the disc back and the
// power step again; once anything is pocketed a closing message appears, and its button
// stores "Tutorial" = 1 and opens the lobby.
// The board is reached through TutorialBoard; the app forwards the striker drag, the aim
// change, the knob press, pocketings and the end of each shot to the On... handlers.
// Dependencies: named_panel_script.h, tutorial_board.h, engine (UI, Input, Prefs).
// Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/math.h"
#include "screens/named_panel_script.h"

namespace engine {
class Prefs;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace screens {

class TutorialBoard;

class TutorialScreenScript : public NamedPanelScript {
 public:
  static constexpr std::string_view START_MESSAGE_MODE = "START_MESSAGE_MODE";
  static constexpr std::string_view DRAG_MODE = "DRAG_MODE";
  static constexpr std::string_view ROTATION_MODE = "ROTATION_MODE";
  static constexpr std::string_view POWER_MODE = "POWER_MODE";
  static constexpr std::string_view SHOT_PLAYED = "SHOT_PLAYED";
  static constexpr std::string_view TUTORIAL_FINISHED = "TUTORIAL_FINISHED";

  static constexpr const char* kDragText = "Drag your finger on the striker,\nto Adjust its position";
  static constexpr const char* kRotationText =
      "Now aim at the White Disc.\nYou can set the angle by dragging anywhere on the board";
  static constexpr const char* kPowerText = "Drag and release the power button, to make a shot.";
  static constexpr const char* kMissedText = "You missed it! :(\nTry to pot the 'white disc' again";

  /// nullptr: the current preferences.
  engine::Prefs* prefs = nullptr;
  /// The board taught on; without one the screen shows its messages only.
  TutorialBoard* board = nullptr;

  /// Builds the messages, the status line and the hand pointer; once, after Create.
  void BuildContent();

  void SetVisible(bool value) override;
  const std::string& CurrentMode() const { return currentMode; }
  void SetCurrentMode(std::string_view mode);
  const std::string& StatusText() const { return statusText_; }

  void OnTutorialStartButtonPressed();
  void OnTutorialFinishedButtonPressed();
  /// The striker is being dragged; `position` is the finger's board point.
  void OnStrikerDragged(engine::Vec3 position);
  void OnAngleChanged();
  void OnPowerButtonPressed();
  /// Any body, the striker included, went into a pocket.
  void OnBodyPocketed();
  /// Every body rests after a shot.
  void OnDiscsCameToRest();

  /// Raised with the new mode after every change (the headless run prints it).
  engine::Event<const std::string&> OnModeChangedEvent;

 protected:
  void Update() override;
  void FixedUpdate() override;

 private:
  bool Active() const { return Visible() && gameObject().activeInHierarchy(); }
  void SetStatus(const std::string& text);
  void PlaceFinger(engine::Vec2 screenPoint);
  engine::Vec2 FingerScreenPoint() const;
  void SetFingerAlpha(float alpha);
  void DragDemonstration(float t);
  void CheckDragDistance();
  void AimDemonstration(float t);
  void PowerAnimation(float t);
  void CommonEnding();

  std::string currentMode;
  std::string statusText_;
  float misscount = 0;
  bool isDiscPotted = false;
  bool bStrikerDragged = false;
  engine::Vec3 dragPosition{0};
  engine::Vec3 strikerDefaultPosition{0};
  bool isStrikerDragDone = false;
  bool isDragInit = true;
  bool bForwardDrag = false;
  float dragWaitCount = 0;
  float dragPositionResetWaitCount = 0;
  float targetSliderValue = 1;
  float fingerAlpha_ = 1;
  bool startRequested_ = false;  ///< start pressed; the drag step begins once the board is ready

  engine::GameObject* startPopup_ = nullptr;
  engine::Transform* startCard_ = nullptr;
  engine::GameObject* finishPopup_ = nullptr;
  engine::Transform* finishCard_ = nullptr;
  engine::ui::Text* status_ = nullptr;
  engine::Vec2 statusTextDefaultPosition{0};
  engine::ui::Image* finger_ = nullptr;
  engine::GameObject* arrow_ = nullptr;  ///< the hint that points at the power knob
  engine::Subscription startButton_, finishButton_;
};

}  // namespace screens
