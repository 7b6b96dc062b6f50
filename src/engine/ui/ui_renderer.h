// Draws every active UI canvas of the scene on top of the world, in canvas sort order.
// The presentation backend calls it once per frame after the world pass.
#pragma once

namespace engine {

class Engine;
class RenderDevice;

namespace ui {

void DrawCanvases(Engine& engine, RenderDevice& device);

}  // namespace ui
}  // namespace engine
