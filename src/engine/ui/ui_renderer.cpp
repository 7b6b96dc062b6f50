/*
 * Collects the scene's UI graphics and lets each one add its triangles to a batcher, in the order
 * CollectGraphics returns them. The batcher converts positions to device pixels and holds
 * triangles back until the texture or clip changes, or until it is destroyed.
 */
#include "engine/ui/ui_renderer.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

UiBatcher::UiBatcher(RenderDevice& device, Vec2 screenSize)
    : device_(device), screenHeight_(screenSize.y) {
  // Device pixels per screen pixel on each axis; a zero-sized window falls back to 1 instead of
  // dividing by zero.
  const Vec2 out = device.OutputSize();
  scale_ = {screenSize.x > 0 ? out.x / screenSize.x : 1.0f,
            screenSize.y > 0 ? out.y / screenSize.y : 1.0f};
}

void UiBatcher::SetClip(const Rect* screen) {
  PixelRect clip;
  if (screen != nullptr) {
    // Device rect of the clip: the top edge in screen space is the smallest device y.
    const Vec2 topLeft = ToDevice({screen->x, screen->y + screen->height});
    const Vec2 bottomRight = ToDevice({screen->x + screen->width, screen->y});
    // Rounds outwards so partly covered pixels stay visible: edges at 10.4 and 20.2 give x 10 and
    // width 11.
    clip.x = static_cast<int>(std::floor(topLeft.x));
    clip.y = static_cast<int>(std::floor(topLeft.y));
    clip.w = static_cast<int>(std::ceil(bottomRight.x)) - clip.x;
    clip.h = static_cast<int>(std::ceil(bottomRight.y)) - clip.y;
  }
  const bool clipped = screen != nullptr;
  if (clipped == clipped_ && (!clipped || (clip.x == clip_.x && clip.y == clip_.y &&
                                           clip.w == clip_.w && clip.h == clip_.h))) {
    return;
  }
  // Pending triangles belong to the old clip, so they must be drawn before the device's clip
  // changes.
  Flush();
  clipped_ = clipped;
  clip_ = clip;
  if (clipped_) {
    device_.SetClip(clip_);
  } else {
    device_.ResetClip();
  }
}

void UiBatcher::AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (texture != texture_) {
    Flush();
    // Only the pointer is kept, so the texture must stay alive until the next Flush.
    texture_ = texture;
  }
  // Indices arrive relative to their own mesh: with 4 vertices pending, index 0 becomes 4.
  const int base = static_cast<int>(vertices_.size());
  for (const Vertex& v : vertices) vertices_.push_back({ToDevice(v.position), v.color, v.uv});
  for (int i : indices) indices_.push_back(base + i);
}

void UiBatcher::Flush() {
  if (!indices_.empty()) {
    device_.DrawTriangles(texture_, vertices_, indices_);
    ++drawCalls_;
  }
  vertices_.clear();
  indices_.clear();
}

void DrawCanvases(Engine& engine, RenderDevice& device) {
  const Vec2 screenSize = engine.input().screenSize();
  std::vector<UiDrawItem> items = CollectGraphics(engine, screenSize);
  if (items.empty()) return;
  FontLibrary::Shared().BeginFrame();
  {
    UiBatcher batcher(device, screenSize);
    for (UiDrawItem& item : items) {
      batcher.SetClip(item.node.clipped ? &item.node.clip : nullptr);
      item.graphic->Populate(batcher, item.node);
    }
    // Leaves the device unclipped for whatever draws next; triangles still pending are drawn when
    // the batcher goes out of scope.
    batcher.SetClip(nullptr);
  }
}

}  // namespace engine::ui
