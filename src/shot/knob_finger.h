// Where the finger is along a power control's track, in the frame of the knob's anchored
// position: the height the knob would take to sit under the finger. Both power controls
// (the slider and the power button) follow the finger with it.
// Dependencies: engine/ui (RectTransform, UI tree). Threads: main thread only.
#pragma once

#include <optional>

#include "engine/math.h"

namespace engine::ui {
class RectTransform;
}

namespace shot {

/// The anchored y at which `knob` would sit under the screen point `pointer`; nothing
/// when the knob's parent is not laid out on a canvas.
std::optional<float> KnobYUnderFinger(const engine::ui::RectTransform& knob, engine::Vec2 pointer);

}  // namespace shot
