// Builds the match display's short-lived overlays in the game's look: the error bar, the
// arcade status line, the colour popup and the queen celebration. Each comes hidden and
// wired to its script; the match shows them through the scripts.
// Dependencies: engine/ui (factory, shapes, Animator, CanvasGroup), screens (the overlay
// scripts, the pieces' pictures, ui_theme.h). Threads: main thread only.
#pragma once

#include "engine/math.h"

namespace engine {
class Transform;
}

namespace screens {

class DiscPopupScript;
class ErrorBarScript;
class QueenAnimationScript;
class StatusMessageScript;

/// A red bar across the screen, centred at `position` (canvas units from the bottom-left).
ErrorBarScript& BuildErrorBar(engine::Transform& canvas, engine::Vec2 position);
/// A pill with one line of text centred at `position`.
StatusMessageScript& BuildStatusLine(engine::Transform& canvas, engine::Vec2 position);
/// A card in the middle of the screen with a caption and the player's disc.
DiscPopupScript& BuildDiscPopup(engine::Transform& canvas);
/// The queen over turning rays, in the middle of the screen, over everything else.
QueenAnimationScript& BuildQueenAnimation(engine::Transform& canvas);

}  // namespace screens
