// The painted pictures of the results screens: the sunburst behind a win and the medal that
// heads the players panel (gold with a star and ribbons for a win, pewter with a striker's
// rings for a loss). Painted once per use from code, like the game's other textures.
// Dependencies: engine (TexturePainter, UI sprites), ui_theme.h. Threads: main thread.
#pragma once

#include "engine/ui/sprite.h"

namespace screens {

/// Twelve soft white rays from the centre, fading towards the edge; tint it with the image.
/// `canvasSize`: the image's side in canvas units (one texture pixel each).
engine::ui::SpritePtr Sunburst(float canvasSize);

/// The result medal, drawn in its own colours (show it with a white image colour).
engine::ui::SpritePtr ResultMedal(bool won, float canvasSize);

}  // namespace screens
