#include "striker_art.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_painter.h"

namespace striker_art {
namespace {

using engine::Color;
using engine::TexturePainter;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

Vec2 Polar(Vec2 c, float radius, float angle) {
  return c + Vec2(std::cos(angle), std::sin(angle)) * radius;
}

// A five- (or `points`-) pointed star of outer radius `r` around `c`.
void Star(TexturePainter& p, Vec2 c, float r, int points, float inner, Color color) {
  const float step = 2.0f * kPi / static_cast<float>(points);
  for (int i = 0; i < points; ++i) {
    const float a = -kPi * 0.5f + step * static_cast<float>(i);
    p.FillTriangle(Polar(c, r * inner, a - step * 0.5f), Polar(c, r, a),
                   Polar(c, r * inner, a + step * 0.5f), color);
  }
  p.FillCircle(c, r * inner * 1.02f, color);
}

// The face of radius `r` around `c`: lit from the top-left, a bevel at its edge, then the
// look's pattern in its band colour.
void PaintFace(TexturePainter& p, Vec2 c, float r, const Look& look) {
  p.ForEachPixel([&](float x, float y, Color under) {
    const Vec2 d = (Vec2(x, y) - c) / r;
    const float dist = glm::length(d);
    if (dist > 1.0f + 1.0f / r) return under;
    float k = 1.08f - 0.16f * (d.x + d.y) * 0.5f;
    k *= 1.0f - 0.35f * engine::SmoothStep(0.84f, 1.0f, dist);
    Color col = engine::Shade(look.face, k);
    const float cover = std::clamp((1.0f - dist) * r + 0.5f, 0.0f, 1.0f);
    // Composite over what is there, so the face sits on the shop picture's rim.
    return Color{under.r + (col.r - under.r) * cover, under.g + (col.g - under.g) * cover,
                 under.b + (col.b - under.b) * cover, std::max(under.a, cover)};
  });
  const float line = std::max(r * 0.05f, 1.0f);
  const Color band = look.band;
  if (look.pattern == "rings") {
    for (float f : {0.78f, 0.56f, 0.34f}) p.StrokeCircle(c, r * f, line * 1.4f, band);
    p.FillCircle(c, r * 0.14f, band);
  } else if (look.pattern == "petals") {
    for (int i = 0; i < 8; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
      p.FillCircle(Polar(c, r * 0.44f, a), r * 0.17f, band.WithAlpha(0.85f));
    }
    p.FillCircle(c, r * 0.22f, engine::Shade(band, 0.8f));
    p.StrokeCircle(c, r * 0.82f, line, band.WithAlpha(0.8f));
  } else if (look.pattern == "sun") {
    for (int i = 0; i < 16; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f;
      p.StrokeLine(Polar(c, r * 0.3f, a), Polar(c, r * (i % 2 == 0 ? 0.8f : 0.62f), a), line * 1.2f,
                   band);
    }
    p.FillCircle(c, r * 0.28f, band);
    p.FillCircle(c, r * 0.16f, look.face);
  } else {
    p.FillRing(c, r * 0.6f, r * 0.74f, band);
    Star(p, c, r * 0.44f, 5, 0.4f, band);
  }
  // A fine groove near the rim, and the turned edge's bright line just inside it.
  p.StrokeCircle(c, r * 0.9f, line * 0.8f, engine::Shade(look.face, 0.7f).WithAlpha(0.7f));
  p.StrokeCircle(c, r * 0.9f - line, line * 0.5f, Color::White().WithAlpha(0.25f));
}

}  // namespace

engine::TexturePtr DrawTopFace(const Look& look, int pixels) {
  TexturePainter p(pixels, pixels);
  const float half = static_cast<float>(pixels) * 0.5f;
  PaintFace(p, Vec2(half), half - 1.0f, look);
  return p.ToTexture();
}

engine::TexturePtr DrawShopPicture(const Look& look, int pixels) {
  TexturePainter p(pixels, pixels);
  const float size = static_cast<float>(pixels);
  const Vec2 c(size * 0.5f, size * 0.47f);
  const float r = size * 0.38f;
  // A soft glow of the rim colour behind, and the shadow the striker casts.
  p.ForEachPixel([&](float x, float y, Color) {
    const float d = glm::length(Vec2(x, y) - Vec2(size * 0.5f)) / (size * 0.5f);
    return look.side.WithAlpha(0.35f * std::pow(1.0f - engine::SmoothStep(0.2f, 1.0f, d), 2.0f));
  });
  for (int i = 6; i > 0; --i) {
    const float k = static_cast<float>(i) / 6.0f;
    p.FillCircle(c + Vec2(0, size * 0.05f), r * (1.0f + 0.08f * k), Color::Black().WithAlpha(0.06f));
  }
  // The rim seen from a little above: a band of the side colour under the face.
  p.FillCircle(c + Vec2(0, size * 0.035f), r, engine::Shade(look.side, 0.75f));
  p.FillCircle(c, r, look.side);
  PaintFace(p, c, r * 0.93f, look);
  // A sheen across the top-left of the face.
  p.ForEachPixel([&](float x, float y, Color under) {
    const Vec2 d = (Vec2(x, y) - (c + Vec2(-r * 0.35f, -r * 0.4f))) / (r * 0.55f);
    const float glow = 0.22f * (1.0f - engine::SmoothStep(0.0f, 1.0f, glm::length(d)));
    if (glow <= 0.0f || under.a <= 0.0f) return under;
    return Color{under.r + (1.0f - under.r) * glow, under.g + (1.0f - under.g) * glow,
                 under.b + (1.0f - under.b) * glow, under.a};
  });
  return p.ToTexture();
}

}  // namespace striker_art
