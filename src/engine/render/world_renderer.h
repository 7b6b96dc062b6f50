// The world pass of a frame: every active camera in depth order clears (if it clears)
// and draws every active renderer its culling mask selects, projected and sorted back to
// front. Without any camera the output is filled with a neutral dark colour.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include "engine/render/draw_list.h"

namespace engine {

class Engine;
class RenderDevice;

class WorldRenderer {
 public:
  void Draw(const Engine& engine, RenderDevice& device);
  /// The list of the last camera drawn (for tests and statistics).
  const DrawList& lastList() const { return list_; }

 private:
  DrawList list_;  // kept between frames so its buffers are reused
};

}  // namespace engine
