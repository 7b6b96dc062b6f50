// GameScreenLayoutScript: lays the standard game screen out for the window it is shown
// in. It reads the canvas's size in canvas units and the match's player count, works out
// the layout (game_screen_layout.h) and moves the board and table rectangles, the power
// slider, the player panels, the side totals and the overlays that belong over the board
// (error bar, colour popup, queen celebration) to their places. The board fits are
// measured from the board rectangle afterwards, by the game screen controller.
// It sits on an element stretched over the game screen's canvas.
// Dependencies: engine/ui (RectTransform, ui tree), screens (ClassicScreenScript, the
// layout's geometry). Threads: main thread only.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "screens/game_screen_layout.h"

namespace engine::ui {
class RectTransform;
}

namespace screens {

class ClassicScreenScript;

class GameScreenLayoutScript : public engine::Component {
 public:
  // What it moves, set when the game screen is built; each may be left out.
  ClassicScreenScript* ClassicScreen = nullptr;
  engine::ui::RectTransform* ErrorBar = nullptr;        ///< pinned at the canvas's bottom-left
  engine::ui::RectTransform* DiscPopup = nullptr;       ///< pinned at the canvas's centre
  engine::ui::RectTransform* QueenAnimation = nullptr;  ///< stretched over the canvas
  /// Players in the match (2 or 4); two when left empty.
  std::function<int()> Players;

  /// The canvas's size in canvas units now ({0, 0} when it is not under an active canvas).
  engine::Vec2 CanvasSize() const;
  /// True when the canvas's size or the player count differs from the last arrangement.
  bool Stale() const;
  /// Arranges the screen for the canvas and player count now. False (nothing moved) when
  /// the canvas has no size yet.
  bool Arrange();
  const GameScreenLayout& Current() const { return current_; }

 private:
  int PlayerCount() const;

  GameScreenLayout current_;
  engine::Vec2 arrangedFor_{0.0f};
  int arrangedPlayers_ = 0;
};

}  // namespace screens
