// FramePresenter: what both SDL backends draw each frame: the world pass (every camera
// and renderer), then the UI canvases on top. Presenting the result is the backend's job.
// Dependencies: render, ui. Threads: main thread only.
#pragma once

#include "engine/render/world_renderer.h"

namespace engine {

class Engine;
class RenderDevice;

class FramePresenter {
 public:
  void Draw(Engine& engine, RenderDevice& device);
  const WorldRenderer& world() const { return world_; }

 private:
  WorldRenderer world_;
};

}  // namespace engine
