#include "engine/ui/ui_renderer.h"

namespace engine::ui {

void DrawCanvases(Engine&, RenderDevice&) {}

}  // namespace engine::ui
