#include "engine/render/board_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_painter.h"

namespace engine {

namespace {

const Color kPlywood = Color::Rgba8(0xEE, 0xD9, 0xAE);
const Color kInk = Color::Rgba8(0x2B, 0x1D, 0x14);
const Color kRed = Color::Rgba8(0xB8, 0x23, 0x2B);
const Color kPocket = Color::Rgba8(0x0B, 0x0A, 0x09);

// Maps board metres (x right, z towards the far side) to texture pixels.
struct BoardSpace {
  float scale;  // pixels per metre
  float half;   // half the surface, metres
  Vec2 operator()(float x, float z) const { return Vec2((x + half) * scale, (half - z) * scale); }
  float px(float metres) const { return metres * scale; }
};

void PaintSurfaceWood(TexturePainter& p, const BoardSpace& s) {
  const float size = static_cast<float>(p.width());
  p.ForEachPixel([&](float x, float y, Color) {
    const float u = x / size, v = y / size;
    // Broad, faint plywood figure along x, and a fine grain on top of it.
    const float figure = noise::Fractal(u * 3.0f, v * 26.0f, 11, 4);
    const float grain = noise::Value(u * 40.0f, v * 420.0f, 12);
    float k = 0.955f + 0.06f * figure + 0.018f * grain;
    // A varnished surface under a lamp: brighter in the middle, a little towards the top-left.
    const float dx = u - 0.45f, dy = v - 0.42f;
    k *= 1.03f - 0.12f * std::min(1.0f, (dx * dx + dy * dy) * 2.2f);
    // The frame's lip throws a thin shadow onto the surface along every side.
    const float edge = std::min({u, v, 1.0f - u, 1.0f - v}) * s.half * 2.0f;  // metres
    k *= 0.78f + 0.22f * SmoothStep(0.0f, 0.006f, edge);
    Color c = Shade(kPlywood, k);
    c.g *= 1.0f - 0.015f * figure;  // warmer in the darker figure
    return c;
  });
}

void PaintBaselines(TexturePainter& p, const BoardSpace& s, const BoardMarkings& m) {
  const float lw = std::max(s.px(m.lineWidth), 1.1f);
  const float outer = s.half - m.baselineInset;  // distance of the outer line from the centre
  const float inner = outer - m.baselineGap;
  const float circleR = m.baselineGap * 0.5f;
  const float endCentre = m.baselineLength * 0.5f - circleR;
  const float mid = (outer + inner) * 0.5f;
  // One side in board coordinates (along x at +z), then turned to the other three.
  auto rotate = [](int side, float a, float b) {
    switch (side) {
      case 0: return Vec2(a, b);
      case 1: return Vec2(b, -a);
      case 2: return Vec2(-a, -b);
      default: return Vec2(-b, a);
    }
  };
  for (int side = 0; side < 4; ++side) {
    auto at = [&](float a, float b) {
      Vec2 q = rotate(side, a, b);
      return s(q.x, q.y);
    };
    p.StrokeLine(at(-endCentre, outer), at(endCentre, outer), lw, kInk);
    p.StrokeLine(at(-endCentre, inner), at(endCentre, inner), lw, kInk);
    for (float end : {-endCentre, endCentre}) {
      p.FillCircle(at(end, mid), s.px(m.baseCircleFill * 0.5f), kRed);
      p.StrokeCircle(at(end, mid), s.px(circleR), lw, kInk);
    }
  }
}

void PaintCentre(TexturePainter& p, const BoardSpace& s, const BoardMarkings& m) {
  const float lw = std::max(s.px(m.lineWidth), 1.1f);
  const Vec2 c = s(0, 0);
  const float outerR = s.px(m.outerCircleDiameter * 0.5f);
  const float centreR = s.px(m.centreCircleDiameter * 0.5f);
  p.StrokeCircle(c, outerR, lw, kInk);
  p.StrokeCircle(c, outerR - std::max(s.px(0.004f), lw * 2.0f), lw * 0.7f, kInk);
  // An eight-pointed star between the two circles: the traditional centre design.
  const float tip = outerR * 0.84f, waist = centreR * 1.9f;
  for (int i = 0; i < 8; ++i) {
    const float a = math::kPi * 0.25f * static_cast<float>(i);
    const float l = a - math::kPi * 0.125f, r = a + math::kPi * 0.125f;
    const Vec2 t = c + Vec2(std::cos(a), std::sin(a)) * tip;
    const Vec2 pl = c + Vec2(std::cos(l), std::sin(l)) * waist;
    const Vec2 pr = c + Vec2(std::cos(r), std::sin(r)) * waist;
    p.FillTriangle(c, pl, t, (i % 2 == 0 ? kRed : kInk).WithAlpha(0.85f));
    p.FillTriangle(c, t, pr, (i % 2 == 0 ? Shade(kRed, 0.78f) : Shade(kInk, 1.6f)).WithAlpha(0.85f));
  }
  p.FillCircle(c, centreR, kPlywood);
  p.FillCircle(c, centreR * 0.8f, kRed);
  p.StrokeCircle(c, centreR, lw, kInk);
}

void PaintArrowsAndPockets(TexturePainter& p, const BoardSpace& s, const BoardMarkings& m) {
  const float lw = std::max(s.px(m.lineWidth), 1.1f);
  const float pocketR = m.pocketDiameter * 0.5f;
  const float pocketC = s.half - pocketR;  // pocket centres, on both axes
  for (int corner = 0; corner < 4; ++corner) {
    const float sx = (corner & 1) ? 1.0f : -1.0f, sz = (corner & 2) ? 1.0f : -1.0f;
    const Vec2 pocket = s(sx * pocketC, sz * pocketC);
    const Vec2 toCentre = glm::normalize(s(0, 0) - pocket);
    const Vec2 side(-toCentre.y, toCentre.x);
    // The arrow: its head near the pocket, its tail ending in a small arc.
    const Vec2 head = pocket + toCentre * s.px(pocketR + m.arrowGap);
    const Vec2 tail = head + toCentre * s.px(m.arrowLength);
    p.StrokeLine(head, tail, lw, kInk);
    const float headLen = s.px(0.02f), headHalf = s.px(0.0075f);
    p.FillTriangle(head, head + toCentre * headLen + side * headHalf,
                   head + toCentre * headLen - side * headHalf, kInk);
    const float arcR = s.px(0.0318f);
    const float base = std::atan2(toCentre.y, toCentre.x);
    p.StrokeArc(tail - toCentre * arcR, arcR, base - 0.9f, base + 0.9f, lw, kInk);

    // The pocket: a dark hole, darkest in the middle, with a worn lighter lip.
    const float r = s.px(pocketR);
    p.FillCircle(pocket, r + std::max(1.0f, s.px(0.002f)), Shade(kPlywood, 0.55f).WithAlpha(0.7f));
    p.FillCircle(pocket, r, Color::Rgba8(0x20, 0x1A, 0x16));
    p.FillCircle(pocket + toCentre * (r * 0.12f), r * 0.8f, kPocket);
  }
}

// Frame rails: dark polished wood whose grain runs along each rail.
Color FrameWood(float along, float across, std::uint32_t seed) {
  const Color base = Color::Rgba8(0x6E, 0x3A, 0x1C);
  const float warp = noise::Fractal(along * 2.0f, across * 6.0f, seed, 3);
  const float rings = 0.5f + 0.5f * std::sin((across * 60.0f + warp * 9.0f) * 2.0f);
  const float fine = noise::Value(along * 90.0f, across * 900.0f, seed + 7);
  const float k = 0.78f + 0.2f * rings * rings + 0.1f * fine + 0.12f * warp;
  Color c = Shade(base, k);
  c.r = std::min(1.0f, c.r * (1.0f + 0.08f * rings));
  return c;
}

}  // namespace

TexturePtr MakeBoardSurfaceTexture(const BoardMarkings& markings, int pixels) {
  pixels = std::clamp(pixels, 64, 4096);
  TexturePainter painter(pixels, pixels, kPlywood);
  const BoardSpace space{static_cast<float>(pixels) / markings.surface, markings.surface * 0.5f};
  PaintSurfaceWood(painter, space);
  PaintBaselines(painter, space, markings);
  PaintCentre(painter, space, markings);
  PaintArrowsAndPockets(painter, space, markings);
  return painter.ToTexture();
}

TexturePtr MakeBoardFrameTexture(float outer, float inner, int pixels) {
  pixels = std::clamp(pixels, 64, 4096);
  TexturePainter painter(pixels, pixels);
  const float size = static_cast<float>(pixels);
  const float rail = (outer - inner) * 0.5f;  // metres
  painter.ForEachPixel([&](float x, float y, Color) {
    // Board metres from the centre, z towards the top of the image.
    const float mx = (x / size - 0.5f) * outer, mz = (0.5f - y / size) * outer;
    const float ax = std::fabs(mx), az = std::fabs(mz);
    // Which rail this pixel belongs to: the mitre joints run along the diagonals.
    const bool horizontalRail = az >= ax;
    const float along = horizontalRail ? mx : mz;
    const float fromOuter = outer * 0.5f - std::max(ax, az);  // metres in from the outer edge
    const std::uint32_t seed = horizontalRail ? (mz > 0 ? 21u : 22u) : (mx > 0 ? 23u : 24u);
    Color c = FrameWood(along, fromOuter, seed);
    // Rounded outer edge and a raised inner lip, lit from above.
    const float t = fromOuter / rail;  // 0 at the outer edge, 1 at the surface
    float k = 0.72f + 0.38f * SmoothStep(0.0f, 0.16f, t);
    k *= 1.0f - 0.1f * SmoothStep(0.35f, 0.85f, t);
    k += 0.28f * std::exp(-std::pow((t - 0.93f) / 0.035f, 2.0f));  // highlight on the lip
    k *= 1.0f - 0.55f * SmoothStep(0.965f, 1.0f, t);               // the lip's inner drop
    // The mitre seams show as fine dark lines.
    const float seam = std::fabs(ax - az) / std::sqrt(2.0f);
    k *= 0.55f + 0.45f * SmoothStep(0.0f, 0.0012f, seam);
    // A slight sheen across the whole frame, from the top-left.
    k *= 1.0f + 0.08f * ((0.5f - x / size) + (0.5f - y / size));
    c = Shade(c, k);
    c.a = 1.0f;
    return c;
  });
  // Softly rounded outer corners.
  const float cornerR = size * 0.025f;
  painter.ForEachPixel([&](float x, float y, Color c) {
    const float cx = std::clamp(x, cornerR, size - cornerR), cy = std::clamp(y, cornerR, size - cornerR);
    const float d = glm::length(Vec2(x - cx, y - cy)) - cornerR;
    c.a = math::Clamp01(0.5f - d);
    return c;
  });
  return painter.ToTexture();
}

}  // namespace engine
