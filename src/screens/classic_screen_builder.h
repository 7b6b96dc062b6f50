// Builds the standard layout of the game screen on a portrait canvas (720 x 1280):
// the opponents' panels above the board, this device's side below it, the power slider
// standing beside the board on the right, and for four-player matches a chip with each
// side's colour and total between its panels and the board. The board and table
// rectangles mark where the 3D board and table belong.
// Dependencies: engine/ui (factory, shapes), engine/render (textures), shot (SliderScript,
// TouchContext), screens (ClassicScreenScript, player panels, ui_theme.h).
// Threads: main thread only.
#pragma once

#include <memory>

#include "screens/classic_screen_script.h"
#include "screens/player_info_view_script.h"

namespace engine {
class Transform;
}
namespace physics {
class CollisionScript;
}
namespace shot {
class SliderScript;
class TouchContext;
}  // namespace shot

namespace screens {

struct ClassicScreenBuild {
  ClassicScreenScript::Links links;
  shot::TouchContext* touch = nullptr;  ///< drives the power slider; required
  std::shared_ptr<const PanelSprites> sprites;  ///< MakePanelSprites() when empty
  PlayerPanelHost* host = nullptr;
  /// The board whose turn lights the panels play (nullptr: no lights).
  const physics::CollisionScript* board = nullptr;
};

/// The power slider (a knob pulled down a track, "POWER" over it) centred at `centre` of
/// `parent` (canvas units from its bottom-left), driven by `touch`.
shot::SliderScript& BuildPowerSlider(engine::Transform& parent, shot::TouchContext& touch, engine::Vec2 centre);

/// The layout under `canvas` (a stretched element of the canvas, usually its root).
ClassicScreenScript& BuildClassicScreen(engine::Transform& canvas, ClassicScreenBuild build);

}  // namespace screens
