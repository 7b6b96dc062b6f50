#include "engine/ui/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine::ui::shapes {

namespace {

// Generated shapes are drawn at twice their canvas size so they stay sharp when the
// canvas scales up (a 1440 x 2560 window).
constexpr float kPixelsPerUnit = 2.0f;

// Fills a white texture whose alpha is `coverage(px, py)` for each pixel centre.
template <typename Coverage>
TexturePtr WhiteTexture(int w, int h, Coverage coverage) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float a = std::clamp(
          coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
      std::uint8_t* p =
          &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

// Signed distance from a point to a rounded box of half size `half` centred at `c`.
float RoundedBoxDistance(float px, float py, float cx, float cy, float halfW, float halfH,
                         float r) {
  const float qx = std::abs(px - cx) - (halfW - r);
  const float qy = std::abs(py - cy) - (halfH - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

int PixelSize(float units) {
  return std::max(2, static_cast<int>(std::ceil(units * kPixelsPerUnit)));
}

// Shapes in use, by kind and pixel sizes: every button of one size shares one texture, so
// the device uploads it once and consecutive draws of it merge.
using ShapeKey = std::tuple<int, int, int>;
std::map<ShapeKey, std::weak_ptr<const Sprite>> g_shapes;

template <typename Make>
SpritePtr Shared(ShapeKey key, Make make) {
  auto& slot = g_shapes[key];
  if (SpritePtr existing = slot.lock()) return existing;
  SpritePtr made = make();
  slot = made;
  return made;
}

SpritePtr MakeRoundedRect(int r);
SpritePtr MakeCircle(int d);
SpritePtr MakeRing(int d, int thickness);
SpritePtr MakeSoftRect(int r, int bl);

}  // namespace

SpritePtr RoundedRect(float radius) {
  const int r = PixelSize(radius);
  return Shared({0, r, 0}, [r] { return MakeRoundedRect(r); });
}

SpritePtr Circle(float diameter) {
  const int d = PixelSize(diameter);
  return Shared({1, d, 0}, [d] { return MakeCircle(d); });
}

SpritePtr Ring(float diameter, float thickness) {
  const int d = PixelSize(diameter);
  const int t = PixelSize(thickness);
  return Shared({2, d, t}, [d, t] { return MakeRing(d, t); });
}

SpritePtr SoftRect(float radius, float blur) {
  const int r = PixelSize(radius);
  const int b = PixelSize(blur);
  return Shared({3, r, b}, [r, b] { return MakeSoftRect(r, b); });
}

SpritePtr VerticalFade() {
  return Shared({4, 0, 0}, [] {
    auto sprite = std::make_shared<Sprite>();
    // Texture rows run from the top, which is the opaque end.
    sprite->texture = WhiteTexture(4, 64, [](float, float y) { return 1.0f - y / 64.0f; });
    return SpritePtr(sprite);
  });
}

namespace {

SpritePtr MakeRoundedRect(int r) {
  const int size = 2 * r + 2;  // two pixels of straight edge between the corners
  const float half = static_cast<float>(size) * 0.5f;
  auto texture = WhiteTexture(size, size, [&](float x, float y) {
    return 0.5f - RoundedBoxDistance(x, y, half, half, half, half, static_cast<float>(r));
  });
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  const float b = static_cast<float>(r);
  sprite->border = {b, b, b, b};
  sprite->pixelsPerUnit = kPixelsPerUnit;
  return sprite;
}

SpritePtr MakeCircle(int d) {
  const float c = static_cast<float>(d) * 0.5f;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = WhiteTexture(
      d, d, [&](float x, float y) { return 0.5f + c - 0.5f - std::hypot(x - c, y - c); });
  sprite->pixelsPerUnit = kPixelsPerUnit;
  return sprite;
}

SpritePtr MakeRing(int d, int thickness) {
  const float c = static_cast<float>(d) * 0.5f;
  const float outer = c - 0.5f;
  const float inner = std::max(0.0f, outer - static_cast<float>(thickness));
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = WhiteTexture(d, d, [&](float x, float y) {
    const float dist = std::hypot(x - c, y - c);
    return std::min(0.5f + outer - dist, 0.5f + dist - inner);
  });
  sprite->pixelsPerUnit = kPixelsPerUnit;
  return sprite;
}

SpritePtr MakeSoftRect(int r, int bl) {
  const int size = 2 * (r + bl) + 2;
  const float half = static_cast<float>(size) * 0.5f;
  const float bodyHalf = half - static_cast<float>(bl);
  auto texture = WhiteTexture(size, size, [&](float x, float y) {
    const float d = RoundedBoxDistance(x, y, half, half, bodyHalf, bodyHalf, static_cast<float>(r));
    const float t = std::clamp(1.0f - d / static_cast<float>(bl), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);  // smoothstep: no visible edge where the fade ends
  });
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  const float b = static_cast<float>(r + bl);
  sprite->border = {b, b, b, b};
  sprite->pixelsPerUnit = kPixelsPerUnit;
  return sprite;
}

}  // namespace
}  // namespace engine::ui::shapes
