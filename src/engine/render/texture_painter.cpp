/*
 * Rasterises shapes into a float colour buffer and converts it to 8-bit pixels at the end. The
 * shape methods reduce their outline to a signed distance function and a bounding box, which Shape
 * walks pixel by pixel, passing the resulting coverage to Blend. Because Blend reads what is
 * already stored, the order of calls decides which shape lies on top. The noise functions stand
 * apart from the buffer: Fractal sums layers of Value, which interpolates hashed grid corners.
 */
#include "engine/render/texture_painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sizes below 1 are raised to 1, so the buffer always holds a pixel. The pixel count uses the
// clamped members, which are declared, and so initialised, before pixels_.
TexturePainter::TexturePainter(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Color TexturePainter::Get(int x, int y) const {
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// x and y must lie inside the image, since the index is not checked; Blend tests the range before
// it calls Get and Set.
void TexturePainter::Set(int x, int y, Color c) {
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void TexturePainter::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = math::Clamp01(coverage) * c.a;
  if (a <= 0.0f) return;
  Color d = Get(x, y);
  // Straight-alpha "over".
  const float outA = a + d.a * (1.0f - a);
  if (outA <= 0.0f) return;
  // Dividing by outA returns the sum to straight alpha. White at half coverage over opaque black
  // gives grey 0.5 with alpha 1; over a transparent pixel it stays pure white with alpha 0.5.
  auto mix = [&](float s, float t) { return (s * a + t * d.a * (1.0f - a)) / outA; };
  Set(x, y, Color{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

template <typename Distance>
void TexturePainter::Shape(float x0, float y0, float x1, float y1, Color c, Distance&& distance) {
  // The box grows by a pixel on each side to catch partly covered edge pixels, then is cut to the
  // image. A shape wholly outside leaves an empty range, and the loops do nothing.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
  const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + 1)));
  const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + 1)));
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      const float d = distance(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // A pixel is a unit square: coverage falls from 1 to 0 across the outline.
      Blend(x, y, c, 0.5f - d);
    }
  }
}

void TexturePainter::FillCircle(Vec2 center, float radius, Color c) {
  Shape(center.x - radius, center.y - radius, center.x + radius, center.y + radius, c,
        [&](Vec2 p) { return glm::length(p - center) - radius; });
}

void TexturePainter::StrokeCircle(Vec2 center, float radius, float width, Color c) {
  FillRing(center, radius - width * 0.5f, radius + width * 0.5f, c);
}

void TexturePainter::FillRing(Vec2 center, float inner, float outer, Color c) {
  const float mid = (inner + outer) * 0.5f, half = (outer - inner) * 0.5f;
  // Thin rings are widened to one pixel and made fainter, so they neither vanish nor alias.
  const float drawn = std::max(half, 0.5f);
  // A ring 0.5 pixels wide has half = 0.25 and is drawn with 0.5, so its alpha is halved.
  const Color tinted = c.WithAlpha(c.a * std::min(1.0f, half / drawn));
  Shape(center.x - outer, center.y - outer, center.x + outer, center.y + outer, tinted,
        [&](Vec2 p) { return std::fabs(glm::length(p - center) - mid) - drawn; });
}

void TexturePainter::StrokeArc(Vec2 center, float radius, float a0, float a1, float width, Color c) {
  // About one segment per two pixels of arc, and at least four: a quarter turn at radius 100 is
  // 157 pixels long and gets 78 segments.
  const int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) * radius / 2.0f));
  // Each pixel takes the nearest point of the arc, found on a fine polyline.
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    pts.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
  }
  const float half = std::max(width * 0.5f, 0.5f);
  const Color tinted = c.WithAlpha(c.a * std::min(1.0f, width * 0.5f / half));
  Shape(center.x - radius - half, center.y - radius - half, center.x + radius + half,
        center.y + radius + half, tinted, [&](Vec2 p) {
          float best = 1e9f;
          for (size_t i = 1; i < pts.size(); ++i) {
            const Vec2 ab = pts[i] - pts[i - 1];
            // Clamping t keeps the nearest point on the segment, which is what rounds the ends of
            // the stroke. The lower bound on the squared length avoids dividing by zero when two
            // points coincide.
            const float t = math::Clamp01(glm::dot(p - pts[i - 1], ab) / std::max(glm::dot(ab, ab), 1e-9f));
            best = std::min(best, glm::length(p - (pts[i - 1] + ab * t)));
          }
          return best - half;
        });
}

void TexturePainter::StrokeLine(Vec2 a, Vec2 b, float width, Color c) {
  const float half = std::max(width * 0.5f, 0.5f);
  // Lines thinner than a pixel trade width for alpha, as thin rings do.
  const Color tinted = c.WithAlpha(c.a * std::min(1.0f, width * 0.5f / half));
  const Vec2 ab = b - a;
  const float len2 = std::max(glm::dot(ab, ab), 1e-9f);
  Shape(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
        std::max(a.y, b.y) + half, tinted, [&](Vec2 p) {
          const float t = math::Clamp01(glm::dot(p - a, ab) / len2);
          return glm::length(p - (a + ab * t)) - half;
        });
}

void TexturePainter::FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  // Signed distance to a convex polygon: the largest distance outside any edge line.
  const float orientation = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const Vec2 v[3] = {a, b, c};
  Shape(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
        std::max({a.y, b.y, c.y}), color, [&](Vec2 p) {
          float d = -1e9f;
          for (int i = 0; i < 3; ++i) {
            const Vec2 e = v[(i + 1) % 3] - v[i];
            // For a = (0, 0), b = (4, 0), c = (0, 4) the orientation is 16 and the first edge's
            // normal is (0, -1), pointing away from c. The opposite winding makes the orientation
            // negative and needs the flip.
            Vec2 n = glm::normalize(Vec2(e.y, -e.x));
            if (orientation < 0) n = -n;  // outward for either winding
            d = std::max(d, glm::dot(p - v[i], n));
          }
          return d;
        });
}

TexturePtr TexturePainter::ToTexture() const {
  std::vector<std::uint8_t> rgba(pixels_.size() * 4);
  auto byte = [](float v) {
    // Clamping comes first so that out-of-range colours cannot wrap around in a byte; 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
  };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    rgba[i * 4 + 0] = byte(pixels_[i].r);
    rgba[i * 4 + 1] = byte(pixels_[i].g);
    rgba[i * 4 + 2] = byte(pixels_[i].b);
    rgba[i * 4 + 3] = byte(pixels_[i].a);
  }
  return std::make_shared<Texture>(width_, height_, std::move(rgba));
}

namespace noise {

namespace {
// Unsigned arithmetic wraps by definition, so negative coordinates and large products are
// repeatable. The 24 bits kept at the end fit a float exactly, giving 0 to 1 with both ends
// possible.
float Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}
}  // namespace

float Value(float x, float y, std::uint32_t seed) {
  // floor, unlike a plain cast, keeps cells continuous below zero: x = -0.25 falls in cell -1 with
  // fraction 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // The eased fractions have zero slope at cell borders, which hides creases between neighbouring
  // cells.
  const float tx = SmoothStep(0, 1, x - fx), ty = SmoothStep(0, 1, y - fy);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return math::Lerp(math::Lerp(a, b, tx), math::Lerp(c, d, tx), ty);
}

float Fractal(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, so the layers do not repeat the same corner values where
    // their grids meet, as at the origin.
    sum += Value(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
    total += weight;
    x *= 2.0f;
    y *= 2.0f;
    weight *= 0.5f;
  }
  // Dividing by the weights keeps the range at 0..1; three octaves total 1.75. With no octaves the
  // result is 0.
  return total > 0 ? sum / total : 0.0f;
}

}  // namespace noise

float SmoothStep(float edge0, float edge1, float x) {
  // Equal edges would divide by zero, so they act as a hard step.
  if (edge1 == edge0) return x < edge0 ? 0.0f : 1.0f;
  const float t = math::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace engine
