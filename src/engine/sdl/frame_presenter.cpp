/*
 * Hands one device to both passes; swapped, the world would paint over the UI.
 */
#include "engine/sdl/frame_presenter.h"

#include "engine/engine.h"
#include "engine/ui/ui_renderer.h"

namespace engine {

void FramePresenter::Draw(Engine& engine, RenderDevice& device) {
  world_.Draw(engine, device);
  ui::DrawCanvases(engine, device);
}

}  // namespace engine
