#include "engine/render/disc_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_painter.h"

namespace engine {

namespace {

struct PieceColors {
  Color face, groove, highlight;
};

PieceColors ColorsOf(PieceLook look) {
  switch (look) {
    case PieceLook::White:
      return {Color::Rgba8(0xF3, 0xE9, 0xD2), Color::Rgba8(0xBF, 0xA8, 0x7F), Color::Rgba8(0xFF, 0xFB, 0xF0)};
    case PieceLook::Black:
      return {Color::Rgba8(0x2A, 0x26, 0x23), Color::Rgba8(0x0E, 0x0C, 0x0B), Color::Rgba8(0x5A, 0x54, 0x4E)};
    case PieceLook::Queen:
      return {Color::Rgba8(0xC9, 0x1F, 0x2C), Color::Rgba8(0x82, 0x10, 0x19), Color::Rgba8(0xF0, 0x6A, 0x6E)};
    case PieceLook::Striker:
      return {Color::Rgba8(0xF6, 0xF4, 0xEE), Color::Rgba8(0x1D, 0x5F, 0xA8), Color::Rgba8(0xFF, 0xFF, 0xFF)};
  }
  return {Color::White(), Color::Black(), Color::White()};
}

// A disc of `color` whose alpha stays full out to `start` (fraction of the radius), then
// falls smoothly to nothing at the edge, raised to `power` (higher: a softer rim).
TexturePtr RadialFade(int pixels, Color color, float start, float power) {
  TexturePainter p(pixels, pixels);
  const float half = static_cast<float>(pixels) * 0.5f;
  p.ForEachPixel([&](float x, float y, Color) {
    const float d = glm::length(Vec2(x - half, y - half)) / half;
    return color.WithAlpha(std::pow(1.0f - SmoothStep(start, 1.0f, d), power));
  });
  return p.ToTexture();
}

}  // namespace

Color PieceSideColor(PieceLook look) { return Shade(ColorsOf(look).face, 0.8f); }

namespace {

// The piece's face of radius `r` pixels centred in the painter, which it fills whole (the
// pixels outside the face become clear).
void PaintPiece(TexturePainter& p, PieceLook look, float r) {
  const PieceColors colors = ColorsOf(look);
  const float size = static_cast<float>(p.width());
  const Vec2 c(size * 0.5f);
  // The face, lit from the top-left: brighter there, darker towards the bottom-right,
  // with a rounded bevel that darkens the last tenth of the radius.
  p.ForEachPixel([&](float x, float y, Color) {
    const Vec2 d = (Vec2(x, y) - c) / r;
    const float dist = glm::length(d);
    float k = 1.0f - 0.12f * (d.x + d.y) * 0.5f;
    k *= 1.0f - 0.35f * SmoothStep(0.82f, 1.0f, dist);
    Color col = Shade(colors.face, k);
    col.a = math::Clamp01((r - dist * r) + 0.5f);
    return col;
  });
  const float line = std::max((2.0f * r + 1.0f) * 0.035f, 0.8f);  // the groove's width, by the face
  if (look == PieceLook::Striker) {
    // A coloured band and a star in the middle set the striker apart from the men.
    p.FillRing(c, r * 0.58f, r * 0.74f, colors.groove);
    p.StrokeCircle(c, r * 0.86f, line, Shade(colors.groove, 0.9f).WithAlpha(0.6f));
    for (int i = 0; i < 5; ++i) {
      const float a = -math::kPi * 0.5f + 2.0f * math::kPi * static_cast<float>(i) / 5.0f;
      const float a1 = a + 2.0f * math::kPi / 10.0f, a0 = a - 2.0f * math::kPi / 10.0f;
      const Vec2 tip = c + Vec2(std::cos(a), std::sin(a)) * r * 0.42f;
      p.FillTriangle(c + Vec2(std::cos(a0), std::sin(a0)) * r * 0.17f, tip,
                     c + Vec2(std::cos(a1), std::sin(a1)) * r * 0.17f, colors.groove);
    }
    p.FillCircle(c, r * 0.19f, colors.groove);
  } else {
    // Turned grooves, each a dark cut with a bright edge just inside it.
    for (float f : {0.74f, 0.45f}) {
      p.StrokeCircle(c, r * f, line, colors.groove.WithAlpha(0.9f));
      p.StrokeCircle(c + Vec2(-0.35f, -0.35f) * line, r * f - line, line * 0.6f,
                     colors.highlight.WithAlpha(0.35f));
    }
    p.FillCircle(c, r * 0.12f, colors.groove.WithAlpha(0.6f));
  }
  if (look == PieceLook::Queen) {
    // A pale rim outlines the red queen against the red of the centre star beneath her.
    p.FillRing(c, r * 0.84f, r * 0.97f, Color::Rgba8(0xFF, 0xE6, 0xC8));
    p.StrokeCircle(c, r * 0.84f, line * 0.8f, colors.groove.WithAlpha(0.7f));
  }
  // A soft specular spot on the polished face.
  p.FillCircle(c + Vec2(-0.38f, -0.4f) * r, r * 0.16f, colors.highlight.WithAlpha(0.18f));
}

}  // namespace

TexturePtr MakePieceTexture(PieceLook look, int pixels) {
  pixels = std::clamp(pixels, 8, 1024);
  TexturePainter p(pixels, pixels);
  PaintPiece(p, look, static_cast<float>(pixels) * 0.5f - 0.5f);
  return p.ToTexture();
}

TexturePtr MakePieceIconTexture(PieceLook look, int pixels) {
  pixels = std::clamp(pixels, 8, 1024);
  TexturePainter p(pixels, pixels);
  const float r = static_cast<float>(pixels) * 0.5f - 0.5f;
  PaintPiece(p, look, r * 0.82f);
  p.FillRing(Vec2(static_cast<float>(pixels) * 0.5f), r * 0.86f, r, Color::Rgba8(0xE8, 0xDF, 0xCC, 0xE0));
  return p.ToTexture();
}

TexturePtr MakeJammerTexture(int pixels) {
  pixels = std::clamp(pixels, 8, 1024);
  TexturePainter p(pixels, pixels);
  const float r = static_cast<float>(pixels) * 0.5f;
  const Vec2 centre(r);
  p.FillCircle(centre, r - 0.5f, Color::Rgba8(0xF4, 0xF1, 0xE6));
  p.FillCircle(centre, r * 0.84f, Color::Rgba8(0xD6, 0x2F, 0x2F));
  const float halfLength = r * 0.55f, halfWidth = r * 0.16f;
  const Vec2 a(r - halfLength, r - halfWidth), b(r + halfLength, r - halfWidth),
      c(r + halfLength, r + halfWidth), d(r - halfLength, r + halfWidth);
  p.FillTriangle(a, b, c, Color::White());
  p.FillTriangle(a, c, d, Color::White());
  return p.ToTexture();
}

TexturePtr MakeSoftShadowTexture(int pixels) {
  // Dense under the piece, fading over the outer half.
  return RadialFade(std::clamp(pixels, 8, 512), Color::Black(), 0.45f, 2.0f);
}

TexturePtr MakeRingTexture(int pixels, float innerFraction) {
  pixels = std::clamp(pixels, 8, 1024);
  TexturePainter p(pixels, pixels);
  const float r = static_cast<float>(pixels) * 0.5f;
  p.FillRing(Vec2(r), r * math::Clamp01(innerFraction), r - 1.0f, Color::White());
  return p.ToTexture();
}

TexturePtr MakeSoftDotTexture(int pixels) { return RadialFade(std::clamp(pixels, 4, 256), Color::White(), 0.0f, 1.0f); }

TexturePtr MakeTableTexture(int pixels, float board, Vec2 shadowOffset) {
  pixels = std::clamp(pixels, 16, 4096);
  TexturePainter p(pixels, pixels);
  const float size = static_cast<float>(pixels);
  const Color cloth = Color::Rgba8(0x1F, 0x3A, 0x3A);
  // The board's shadow: a square a little larger than the board, blurred at its edge.
  const float half = math::Clamp01(board) * 0.5f, blur = half * 0.09f;
  p.ForEachPixel([&](float x, float y, Color) {
    const float u = x / size - 0.5f, v = y / size - 0.5f;
    const float vignette = 1.0f - SmoothStep(0.05f, 0.75f, std::sqrt(u * u + v * v) * 1.6f);
    const float weave = noise::Value(x * 0.9f, y * 0.9f, 5) * 0.06f;
    const float dx = std::max(std::fabs(u - shadowOffset.x) - half, 0.0f);
    const float dy = std::max(std::fabs(v - shadowOffset.y) - half, 0.0f);
    const float shadow = 1.0f - SmoothStep(0.0f, blur, std::sqrt(dx * dx + dy * dy));
    return Shade(cloth, (0.32f + 0.78f * vignette + weave) * (1.0f - 0.7f * shadow));
  });
  return p.ToTexture();
}

}  // namespace engine
