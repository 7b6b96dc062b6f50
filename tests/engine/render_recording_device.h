// A RenderDevice that records what it is asked to draw, for tests of the world pass.
#pragma once

#include <vector>

#include "engine/render/render_device.h"

namespace engine::testing {

class RecordingDevice : public RenderDevice {
 public:
  struct Call {
    // Borrowed, not copied: use it after the draw only while the texture lives.
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    size_t triangles() const { return indices.size() / 3; }
  };

  explicit RecordingDevice(Vec2 size = Vec2(200, 100)) : size_(size) {}
  Vec2 OutputSize() const override { return size_; }
  void Clear(Color color) override { clears.push_back(color); }
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override {
    // The spans are copied because they only view the caller's buffers, which may be reused after
    // the call.
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
  }
  // Clipping is not recorded, so calls hold the geometry as submitted.
  void SetClip(const PixelRect&) override {}
  void ResetClip() override {}

  // Sums over all calls: 6 indices in one and 3 in another give 2 + 1 = 3.
  size_t triangles() const {
    size_t n = 0;
    for (const Call& c : calls) n += c.triangles();
    return n;
  }

  std::vector<Color> clears;
  std::vector<Call> calls;

 private:
  Vec2 size_;
};

}  // namespace engine::testing
