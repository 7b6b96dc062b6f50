// ArcadeScreenScript: the arcade layout of the game screen, its UI side: this device's
// board large in the middle with the power slider beside it, the opponent's board small
// above, the two player panels, the status line, the instructions and the match clock's
// text. Showing the layout binds this device's seat and the first opponent's seat to its
// panels, restarts the match clock and dresses the opponent's striker; the layout's object
// is active exactly while it is shown.
// One fit (UI3DPoints) places the camera for this device's board and moves the opponent's
// board and both tables into their rectangles.
// Dependencies: engine (Component), engine/ui, shot (SliderScript), match (PlayerSeats),
// screens (IGameMode, UIPointsScript, PlayerInfoViewScript, StatusMessageScript).
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "screens/game_mode.h"
#include "screens/ui_points_script.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
namespace match {
class PlayerSeats;
}

namespace screens {

class ArcadeInstructionScript;
class PlayerInfoViewScript;
class StatusMessageScript;

class ArcadeScreenScript : public engine::Component, public IGameMode {
 public:
  struct Links {
    match::PlayerSeats* seats = nullptr;
    /// Restarts the match clock (nothing when left empty).
    std::function<void()> RestartMatchClock;
    /// Dresses the opponent's striker in the opponent seat's striker.
    std::function<void()> ApplyOpponentStriker;
    /// Lays the jammers' pocket circles over the opponent's board (JammerManagerScript).
    std::function<void()> SetupJammers;
    /// Refills the jammer stock; called each time a match shows the layout.
    std::function<void()> ResetJammers;
  };

  /// The match clock's length, seconds. The clock only displays: the server ends the match.
  static constexpr float TotalTime = 300.0f;
  /// The clock starts this long after the layout is shown, seconds.
  static constexpr float kClockDelay = 4.0f;

  /// "MM:SS" of the time left after `elapsed` seconds; "0" once none is left.
  static std::string ClockText(float elapsed);

  explicit ArcadeScreenScript(Links links) : links_(std::move(links)) {}

  // Scene references, set when the layout is built.
  shot::SliderScript* Slider = nullptr;
  PlayerInfoViewScript* PlayerInfo = nullptr;
  PlayerInfoViewScript* OpponentInfo = nullptr;
  StatusMessageScript* StatusMessage = nullptr;
  engine::GameObject* ArcadeInstructions = nullptr;
  ArcadeInstructionScript* Instructions = nullptr;  ///< on ArcadeInstructions
  engine::ui::Text* TimerText = nullptr;
  engine::ui::RectTransform* BoardRect = nullptr;          ///< this device's board (0.95)
  engine::ui::RectTransform* TableRect = nullptr;          ///< its table (1.0)
  engine::ui::RectTransform* OpponentBoardRect = nullptr;  ///< the opponent's board (0.95)
  engine::ui::RectTransform* OpponentTableRect = nullptr;  ///< its table (1.0)
  /// The opponent's board and table, shown only with this layout in force.
  engine::GameObject* OpponentBoard = nullptr;
  engine::GameObject* OpponentTable = nullptr;
  UIPointsScript UI3DPoints;

  /// Final, so callers that hold the layout itself read the slider inline.
  shot::SliderScript* GetSliderRef() const final { return Slider; }
  void Apply() override { UI3DPoints.Apply(); }
  void CalculateSize() override { UI3DPoints.CalculateSize(); }
  bool Show() const override { return bShow; }
  /// Shows or hides the layout; showing it after it was hidden binds the seats, restarts
  /// the match clock and dresses the opponent's striker.
  void SetShow(bool value) override;
  /// Shows or hides the opponent's board and table.
  void Show3DObjects(bool value);

  float timeElapsed = 0.0f;
  bool bTimerInitialized = false;

 protected:
  void FixedUpdate() override;

 private:
  void RestartClock();

  Links links_;
  bool bShow = true;
  engine::TimerId clockStart_ = 0;
};

}  // namespace screens
