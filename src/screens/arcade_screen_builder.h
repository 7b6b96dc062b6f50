// Builds the arcade layout of the game screen on a portrait canvas (720 x 1280): the
// opponent's small board at the top left with the opponent's panel beside it, the match
// clock and the status line between the boards, this device's board large in the middle
// with the power slider on its right, this device's panel and the instructions below.
// The layout comes hidden; the game screen shows it when an arcade match starts.
// Dependencies: engine/ui (factory), shot (SliderScript, TouchContext), screens
// (ArcadeScreenScript, player panels, overlays, ui_theme.h). Threads: main thread only.
#pragma once

#include <memory>

#include "screens/arcade_screen_script.h"
#include "screens/player_info_view_script.h"

namespace engine {
class Transform;
}
namespace shot {
class TouchContext;
}

namespace screens {

struct ArcadeScreenBuild {
  ArcadeScreenScript::Links links;
  shot::TouchContext* touch = nullptr;          ///< drives the power slider; no slider without it
  std::shared_ptr<const PanelSprites> sprites;  ///< MakePanelSprites() when empty
  PlayerPanelHost* host = nullptr;
};

ArcadeScreenScript& BuildArcadeScreen(engine::Transform& canvas, ArcadeScreenBuild build);

}  // namespace screens
