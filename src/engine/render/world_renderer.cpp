/*
 * Collects the active cameras and renderers once, then runs one pass per camera: clear if asked,
 * project, fill list_ and submit it. Each pass submits before the next begins, so later cameras
 * paint over earlier ones.
 */
#include "engine/render/world_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"

namespace engine {

void WorldRenderer::Draw(const Engine& engine, RenderDevice& device) {
  std::vector<const Camera*> cameras;
  std::vector<const Renderer*> renderers;
  for (const auto& object : engine.objects()) {
    if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<const Renderer*>(component.get())) {
        renderers.push_back(r);
      } else if (auto* c = dynamic_cast<const Camera*>(component.get())) {
        cameras.push_back(c);
      }
    }
  }
  // Stable, so cameras of equal depth keep their object order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  // Only the first camera matters here: if it does not clear, the output still needs a fresh
  // background.
  if (cameras.empty() || cameras.front()->clearFlags() != Camera::ClearFlags::SolidColor) {
    device.Clear(Color::Rgba8(0x19, 0x1B, 0x22));
  }

  for (const Camera* camera : cameras) {
    if (camera->clearFlags() == Camera::ClearFlags::SolidColor) {
      device.Clear(camera->backgroundColor());
    }
    const Projector projector(*camera);
    list_.Clear();
    for (const Renderer* r : renderers) {
      // Layer 3 is drawn when bit 3 of the mask, value 8, is set.
      if ((camera->cullingMask() >> r->layer()) & 1u) r->Draw(projector, list_);
    }
    list_.Submit(device);
  }
}

}  // namespace engine
