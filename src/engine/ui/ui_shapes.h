// Shapes drawn in code for the UI: rounded panels and buttons, circles, rings and soft
// shadows. Each is a white, anti-aliased, nine-slice-ready sprite, so one texture serves
// every colour (the image tints it) and every size (the image slices it).
// Threads: main thread only.
#pragma once

#include "engine/ui/sprite.h"

namespace engine::ui::shapes {

/// A rounded rectangle with corner radius `radius` canvas units; sliced at the corners.
SpritePtr RoundedRect(float radius);
/// A filled disc; `diameter` canvas units.
SpritePtr Circle(float diameter);
/// A ring (for timers with a radial fill); `thickness` canvas units wide.
SpritePtr Ring(float diameter, float thickness);
/// A rounded rectangle whose edge fades out over `blur` canvas units (drop shadows, glows).
SpritePtr SoftRect(float radius, float blur);
/// A vertical gradient from opaque at the top to transparent at the bottom (a band that
/// darkens towards the window's top edge).
SpritePtr VerticalFade();

}  // namespace engine::ui::shapes
