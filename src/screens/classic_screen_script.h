// ClassicScreenScript: the standard layout of the game screen: the power slider beside
// the board, and two groups of player panels, one for two-player matches and one for
// four-player matches with each side's total. Showing the layout binds the match's seats
// to the panels of the group that fits the turn order; the layout's object is active
// exactly while it is shown.
// The board and table rectangles are where the game screen fits the 3D board and table,
// once for each seat's view (UI3DPoints: fit i for the seat at angle 90 x i).
// Dependencies: engine (Component, Event), engine/ui (Image, Text, RectTransform), shot
// (SliderScript), match (PlayerSeats), screens (PlayerInfoViewScript, IGameMode,
// UIPointsScript).
// Threads: main thread only.
#pragma once

#include <array>
#include <functional>

#include "engine/component.h"
#include "engine/event.h"
#include "screens/game_mode.h"
#include "screens/ui_points_script.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace match {
class PlayerSeats;
}
namespace shot {
class SliderScript;
}

namespace screens {

class PlayerInfoViewScript;

class ClassicScreenScript : public engine::Component, public IGameMode {
 public:
  /// What the layout reads and switches in the match around it.
  struct Links {
    match::PlayerSeats* seats = nullptr;
    /// Players in the match's turn order (2 or 4); nothing bound without it.
    std::function<int()> TurnOrderCount;
    /// Switches the striker's aim line drawing on (nothing when left empty).
    std::function<void()> EnableStrikerLines;
  };

  explicit ClassicScreenScript(Links links) : links_(std::move(links)) {}

  // Scene references, set when the layout is built.
  shot::SliderScript* Slider = nullptr;
  PlayerInfoViewScript* Player2Info = nullptr;
  PlayerInfoViewScript* Opponent2Info = nullptr;
  PlayerInfoViewScript* Player4Info1 = nullptr;
  PlayerInfoViewScript* Opponent4Info1 = nullptr;
  PlayerInfoViewScript* Player4Info2 = nullptr;
  PlayerInfoViewScript* Opponent4Info2 = nullptr;
  engine::GameObject* Players_2_Panel = nullptr;
  engine::GameObject* Players_4_Panel = nullptr;
  engine::ui::Text* PlayerScoreTotal_4Players = nullptr;
  engine::ui::Text* OpponentScoreTotal_4Players = nullptr;
  engine::ui::Image* Player_4PlayerDiscImage = nullptr;
  engine::ui::Image* Opponent_4PlayerDiscImage = nullptr;
  engine::ui::RectTransform* PlayerTotalChip = nullptr;  ///< the pills holding the side totals
  engine::ui::RectTransform* OpponentTotalChip = nullptr;
  engine::ui::RectTransform* BoardRect = nullptr;  ///< the board fits here (factor 0.95)
  engine::ui::RectTransform* TableRect = nullptr;  ///< the table fits here (factor 1.0)

  /// The fits of the board and table, one per seat rotation (0, 90, 180, 270).
  std::array<UIPointsScript, 4> UI3DPoints;

  /// The layout's power slider.
  /// Final, so callers that hold the layout itself read the slider inline.
  shot::SliderScript* GetSliderRef() const final { return Slider; }
  /// Applies the fit of the seat at angle 0.
  void Apply() override { ApplyFit(0); }
  /// Measures the fit of the seat at angle 0.
  void CalculateSize() override { CalculateFit(0); }
  /// Measures or applies the fit `index` (0..3; others are ignored).
  void CalculateFit(int index);
  void ApplyFit(int index);
  /// The fit index of a seat angle: 0, 90, 180, 270 give 0..3; any other angle gives 0.
  static int FitIndexForAngle(int angle);

  bool Show() const override { return bShow; }
  /// Shows or hides the layout; showing binds the seats to the panels of the group that
  /// fits the turn order and switches the striker's lines on.
  void SetShow(bool value) override;

  /// Refreshes the side disc images and, once all four panels have seats, the side totals
  /// (" X " and the side's points, as the panels write a score). Runs whenever a four-player seat updates.
  void UpdateSideTotals();

 private:
  void BindTwoPlayers();
  void BindFourPlayers();

  Links links_;
  bool bShow = true;
  std::array<engine::Subscription, 4> seatUpdates_;
};

}  // namespace screens
