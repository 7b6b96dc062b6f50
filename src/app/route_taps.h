// The scripted finger of the unattended routes: finds a shown element of the menus by its
// object name and taps it with the single pointer, as a player would.
// Dependencies: engine (objects, input, UI rects). Threads: main thread.
#pragma once

#include <string_view>

namespace engine {
class Backend;
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace app {

/// The first object named `name` under `t` that is shown (each panel has its own Back).
engine::GameObject* FindShown(const engine::Transform& t, std::string_view name);

/// The shown menu element `name` (under the "Screens" canvas), or null.
engine::GameObject* FindShownElement(engine::Engine& engine, std::string_view name);

/// Presses and releases the pointer over the centre of the named element, a frame each
/// (of `frameSeconds`, or of `backend` when one is given). False when it is not shown.
bool TapElement(engine::Engine& engine, std::string_view name, double frameSeconds = 1.0 / 60.0,
                engine::Backend* backend = nullptr);

}  // namespace app
