// TexturePainter: draws anti-aliased shapes into an RGBA image in memory, for the
// textures the game generates from code (board, discs, rings, shadows). Coordinates are
// pixels with the origin at the image's top-left and y down; shapes are composited
// "over" what is already there with coverage measured from their exact outlines, so
// edges stay smooth at any size. Also offers smooth value noise for wood grain.
// Dependencies: none beyond math. Threads: any (one painter per thread).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

class TexturePainter {
 public:
  TexturePainter(int width, int height, Color fill = Color::Clear());

  int width() const { return width_; }
  int height() const { return height_; }
  Color Get(int x, int y) const;
  void Set(int x, int y, Color c);
  /// Composites `c` over the pixel with `coverage` (0..1) of its alpha.
  void Blend(int x, int y, Color c, float coverage);

  /// Calls `shade(x, y, current)` for every pixel centre and stores what it returns.
  template <typename Shade>
  void ForEachPixel(Shade&& shade) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        Set(x, y, shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, Get(x, y)));
      }
    }
  }

  void FillCircle(Vec2 center, float radius, Color c);
  /// A ring of `width` centred on the circle of `radius`.
  void StrokeCircle(Vec2 center, float radius, float width, Color c);
  /// A ring between two radii filled with a colour (an annulus).
  void FillRing(Vec2 center, float inner, float outer, Color c);
  /// An arc of the circle from angle `a0` to `a1` (radians, y down), with round ends.
  void StrokeArc(Vec2 center, float radius, float a0, float a1, float width, Color c);
  /// A line of `width` from a to b with round ends.
  void StrokeLine(Vec2 a, Vec2 b, float width, Color c);
  void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);

  /// 8-bit RGBA, straight alpha.
  TexturePtr ToTexture() const;

 private:
  // Blends `c` with coverage given by a signed distance (negative inside) over the
  // pixels of a bounding box.
  template <typename Distance>
  void Shape(float x0, float y0, float x1, float y1, Color c, Distance&& distance);

  int width_, height_;
  std::vector<Color> pixels_;
};

namespace noise {

/// Smooth value noise in 0..1, repeatable for a seed.
float Value(float x, float y, std::uint32_t seed);
/// Sum of `octaves` of value noise, each twice the frequency and half the weight, in 0..1.
float Fractal(float x, float y, std::uint32_t seed, int octaves);

}  // namespace noise

/// 0 below `edge0`, 1 above `edge1`, smooth in between.
float SmoothStep(float edge0, float edge1, float x);
/// Multiplies the colour channels (not alpha) by `k`.
Color Shade(Color c, float k);

}  // namespace engine
