// GameUIScreenScript: the game screen controller. It measures the layouts' fits once at
// start-up (a frame between steps, so the canvas has its size) and then announces that the
// screen is sized; it switches between the standard and the arcade layout; it shows the
// layout in force with the game screen and flies the camera from the menu view (an angled
// look at the board on its table, behind the menus) down to the play view of this device's
// seat, fading the play materials in and the menu materials out; leaving the game screen
// flies it back and fades the other way. It forwards the match's slider state to the power
// slider of the layout in force.
// It is the screen manager's MatchDisplay (shown with "GAME_SCREEN") and the application
// root's GameScreenSetup.
// Dependencies: engine (Component, Event, Camera, Material, UI Graphic), shot (SliderScript),
// match (root seams, PlayerSeats), screens (IGameMode and the two layouts).
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "match/root_seams.h"
#include "screens/screen_seams.h"

namespace engine {
class Camera;
struct Material;
namespace ui {
class Graphic;
class Text;
}  // namespace ui
}  // namespace engine
namespace match {
class PlayerSeats;
}
namespace shot {
class SliderScript;
}

namespace screens {

class ArcadeScreenScript;
class ClassicScreenScript;
class GameScreenLayoutScript;
class IGameMode;

class GameUIScreenScript : public engine::Component,
                           public MatchDisplay,
                           public match::GameScreenSetup {
 public:
  /// Lerp factors per second of the camera flight and the fades.
  static constexpr float kSlowRate = 1.0f;
  static constexpr float kFastRate = 4.0f;
  static constexpr float kFadeRate = 10.0f;
  /// Share of the flight after which the view turns to the seat and the fades start.
  static constexpr float kFadeStart = 0.9f;
  static constexpr float kDone = 0.99f;

  /// What the controller reads and drives in the match around it; each may be left out.
  struct Links {
    match::PlayerSeats* seats = nullptr;
    /// "STANDARD_MODE", "ARCADE_MODE" or "".
    std::function<std::string()> CurrentGameMode;
    /// A replay is playing: the replay camera owns the view.
    std::function<bool()> IsReplayPlaying;
    /// Puts the striker back on its baseline when the camera has landed.
    std::function<void()> ResetStriker;
    /// The profile's gold and gems, written into the back layer's texts.
    std::function<int()> Gold;
    std::function<int()> Gems;
  };

  explicit GameUIScreenScript(Links links) : links_(std::move(links)) {}

  /// The play view's rotation for the seat at `angle` (0, 90, 180, 270): looking straight
  /// down with that seat's side of the authored board at the bottom of the screen (seat 0
  /// plays from -x, seat 90 from -z).
  static engine::Quaternion SeatViewRotation(int angle);
  /// The play view of an applied fit: the camera lands at `position` turned to `rotation`
  /// (a fit's position holds only for its own rotation, so both are taken together).
  void SetPlayView(engine::Vec3 position, engine::Quaternion rotation);

  // Scene settings and references, set when the game screen is built.
  engine::Camera* camera = nullptr;
  engine::Vec3 DefaultPosition{0.0f};                 ///< the menu view
  engine::Vec3 DefaultRotation{0.0f};                 ///< Euler degrees
  engine::Vec3 GamePlayPosition{0.0f};                ///< the play view (the applied fit moves it)
  engine::Vec3 GamePlayRotation{90.0f, 90.0f, 0.0f};  ///< seat 0's view
  ClassicScreenScript* ClassicScreen = nullptr;
  ArcadeScreenScript* ArcadeScreen = nullptr;
  /// Lays the standard layout out for the window; without it the layout stays as built.
  GameScreenLayoutScript* Layout = nullptr;
  engine::GameObject* GameScreenDefaultElements = nullptr;
  engine::GameObject* GameScreenDefaultElementsBackLayer = nullptr;
  engine::ui::Text* BackLayerGoldText = nullptr;
  engine::ui::Text* BackLayerGemsText = nullptr;
  std::vector<engine::Material*> GameScreenMaterials;     ///< shown in play
  engine::ui::Graphic* GameScreenSprite = nullptr;        ///< shown in play
  std::vector<engine::Material*> DefaultScreenMaterials;  ///< shown in the menus

  /// The rotation of the play view for this device's seat. The match sets it; applying a
  /// fit replaces it with the fit's own rotation.
  engine::Quaternion TargetRotation() const { return targetRotation; }
  /// A new seat view; while the game screen is up and settled, the camera turns to it.
  void SetTargetRotation(engine::Quaternion rotation);

  IGameMode* CurrentGameScreenMode() const { return currentGameScreenMode; }
  bool IsGameMode() const { return isGameMode; }
  bool IsAnimating() const { return bAnimation; }

  /// Forwarded to the power slider of the layout in force; false without one. Turned on
  /// while the camera flies to the seat, the knob comes on only when the flight lands.
  bool SliderEnabled() const;
  void SetSliderEnabled(bool value);
  bool StrikerPositionError() const;
  void SetStrikerPositionError(bool value);

  /// Raised when the camera has landed on the play view.
  engine::Event<> OnGameScreenAnimationCompleteEvent;

  // MatchDisplay (the screen manager).
  void ShowGameScreen() override;
  void ExitGameScreen() override;

  // GameScreenSetup (the application root).
  engine::Event<>& OnScreenSizeCalculatedEvent() override { return sizeCalculated_; }
  /// Starts the start-up sizing: one step per frame, then the menu view, the standard
  /// layout and OnScreenSizeCalculatedEvent.
  void Init() override;
  void SetupClassicScreen() override;
  void SetupArcadeScreen();
  void SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) override;

  /// The camera's position and rotation as this controller last computed them for the
  /// menu view and the play view.
  engine::Quaternion DefaultRotationQuaternion() const { return defaultRotation_; }
  engine::Quaternion GamePlayRotationQuaternion() const { return gamePlayRotation_; }

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  shot::SliderScript* Slider() const;
  void SizingStep();
  void ApplySeatFit();
  bool Relayout();
  void RunShowAnimation(float dt);
  void RunExitAnimation(float dt);
  void FadeIn(float dt);
  void FadeOut(float dt);
  float FlightProgress() const;
  float TurnProgress() const;
  bool IsReplayPlaying() const { return links_.IsReplayPlaying && links_.IsReplayPlaying(); }
  bool IsFlyingToSeat() const;
  void HoldSliderForFlight();

  Links links_;
  IGameMode* currentGameScreenMode = nullptr;
  engine::Quaternion targetRotation = engine::quaternion::Identity();
  bool targetSet_ = false;
  engine::Quaternion defaultRotation_ = engine::quaternion::Identity();
  engine::Quaternion gamePlayRotation_ = engine::quaternion::Identity();
  bool bAnimation = false;
  bool isGameMode = false;
  bool sliderHeld_ = false;  // the turn wants the knob on once the flight lands
  int sizingStep_ = 0;  // 0: not sizing; 1..6 the step the next frame runs
  engine::Event<> sizeCalculated_;
};

}  // namespace screens
