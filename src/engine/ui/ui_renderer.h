// Draws every active UI canvas of the scene on top of the world, in canvas sort order.
// The presentation backend calls DrawCanvases once per frame after the world pass.
//
// Graphics produce triangles in screen pixels (bottom-left origin, y up); UiBatcher is the
// one place where they become device pixels (top-left origin, y down, scaled when the
// device's output differs from the window's size, as on high-density displays). Runs of
// triangles with the same texture and clip are merged into one device call.
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/render/render_device.h"
#include "engine/ui/graphic.h"

namespace engine {

class Engine;
class RenderDevice;

namespace ui {

void DrawCanvases(Engine& engine, RenderDevice& device);

/// Collects graphics' triangles and hands them to a device in as few calls as possible.
class UiBatcher : public UiMesh {
 public:
  /// `screenSize` is the window in screen pixels; the device's output may be larger.
  UiBatcher(RenderDevice& device, Vec2 screenSize);
  ~UiBatcher() override { Flush(); }

  /// Clips what follows to `screen` (screen pixels), or stops clipping with nullptr.
  void SetClip(const Rect* screen);
  void AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                    std::span<const int> indices) override;
  /// Draws what is pending.
  void Flush();

  /// Screen pixels (bottom-left, y up) to device pixels (top-left, y down).
  Vec2 ToDevice(Vec2 screen) const {
    return {screen.x * scale_.x, (screenHeight_ - screen.y) * scale_.y};
  }
  int drawCalls() const { return drawCalls_; }

 private:
  RenderDevice& device_;
  float screenHeight_;
  Vec2 scale_;
  const Texture* texture_ = nullptr;
  bool clipped_ = false;
  PixelRect clip_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  int drawCalls_ = 0;
};

}  // namespace ui
}  // namespace engine
