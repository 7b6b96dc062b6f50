// The standard game screen's geometry for a canvas of any shape: where the board, the
// power slider, the player panels and the side totals go, in canvas units from the
// canvas's bottom-left corner.
//
// The top bar keeps a band along the top edge. Under it the board is made as large as it
// can be in one of two arrangements, whichever gives the larger board:
//   stacked (phones, tablets, near-square windows): the opponents' row over the board,
//     this device's row under it, the slider at the board's right;
//   side by side (wide windows): the opponents' row at the top and this device's row at
//     the bottom of a column left of the board, the slider at its right.
// Stacked is kept unless side by side gains a clear margin, so a window resized by a few
// pixels does not flip the whole screen. The group is centred in the space it has; no two
// pieces overlap and all stay inside the canvas (the canvas is never smaller than the
// 720 x 1280 reference, which the canvas scaling guarantees).
// A row is the player panels of one side: one wide card for two players; two compact
// cards side by side and a chip with the side's total towards the board for four.
// Pure geometry, no engine objects. Threads: any.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace screens {

struct GameScreenLayout {
  bool sideBySide = false;
  engine::ui::Rect board;    ///< the board's rectangle (the board covers its middle 95 %)
  engine::ui::Rect table;    ///< the table's rectangle around it
  engine::ui::Rect slider;   ///< the power slider as drawn (its authored size times sliderScale)
  float sliderScale = 1.0f;  ///< the slider shrinks with a board shorter than itself
  std::vector<engine::ui::Rect> ownPanels;       ///< 1 (two players) or 2 (four players)
  std::vector<engine::ui::Rect> opponentPanels;  ///< the same count
  engine::ui::Rect ownChip;                      ///< four players only (empty otherwise)
  engine::ui::Rect opponentChip;
  engine::ui::Rect topBar;  ///< the band reserved for the top bar
};

/// Sizes of the pieces the layout places, canvas units.
namespace layout_sizes {
inline constexpr engine::Vec2 kWidePanel{660, 140};
inline constexpr engine::Vec2 kCompactPanel{324, 140};
inline constexpr float kCompactGap = 8;  ///< between partners' cards
inline constexpr engine::Vec2 kChip{196, 50};
inline constexpr engine::Vec2 kSlider{84, 600};
inline constexpr float kTopBand = 100;  ///< the top bar's buttons are 60 high, 24 from the top
inline constexpr float kTopButtonFromTop = 54;  ///< the top bar buttons' centre under the top edge
}  // namespace layout_sizes

/// The layout for a canvas of `canvasSize` units and `players` (2; anything else lays out
/// the four-player rows, as the screen shows the four-player panels then).
GameScreenLayout LayOutGameScreen(engine::Vec2 canvasSize, int players);

}  // namespace screens
