#include "screens/election_flags.h"

#include <cmath>
#include <memory>

#include "engine/render/texture_painter.h"
#include "match/election_parties.h"

namespace screens {

namespace {

using engine::Color;
using engine::TexturePainter;
using engine::Vec2;

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr float kPi = 3.14159265f;

void Star(TexturePainter& p, Vec2 c, float outer, Color color) {
  const float inner = outer * 0.42f;
  auto point = [&](int i, float r) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    return c + Vec2(std::cos(a), std::sin(a)) * r;
  };
  for (int i = 0; i < 10; i += 2) {
    p.FillTriangle(point(i, outer), point(i + 1, inner), point(i + 9, inner), color);
    p.FillTriangle(c, point(i + 1, inner), point(i + 9, inner), color);
  }
}

void Emblem(TexturePainter& p, const match::election::Party& party) {
  const float w = kWidth, h = kHeight;
  if (party.code == "PTI") {
    // A gold band rising across the field, a star above it near the hoist.
    p.StrokeLine({-10, h + 10}, {w + 10, -10}, 46, party.dark);
    p.StrokeLine({-10, h + 10}, {w + 10, -10}, 30, party.emblem);
    Star(p, {w * 0.26f, h * 0.30f}, 30, Color::White());
  } else if (party.code == "PML") {
    // A sun: a disc with twelve rays.
    const Vec2 c{w * 0.5f, h * 0.5f};
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * kPi / 6;
      const Vec2 d{std::cos(a), std::sin(a)};
      p.StrokeLine(c + d * 34.0f, c + d * 58.0f, 7, party.emblem);
    }
    p.FillCircle(c, 27, party.emblem);
    p.StrokeCircle(c, 27, 3, party.dark);
  } else if (party.code == "PPP") {
    // A dark bar at the hoist, a gold ring on the field.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth * 28 / 100; ++x) p.Set(x, y, party.dark);
    p.FillRing({w * 0.64f, h * 0.5f}, 26, 40, party.emblem);
    p.FillCircle({w * 0.64f, h * 0.5f}, 9, party.emblem);
  } else {
    // A chevron from the hoist with a white dot in it.
    p.FillTriangle({0, 0}, {w * 0.46f, h * 0.5f}, {0, h}, party.dark);
    p.FillTriangle({0, 14}, {w * 0.38f, h * 0.5f}, {0, h - 14}, party.emblem);
    p.FillCircle({w * 0.13f, h * 0.5f}, 14, Color::White());
  }
}

}  // namespace

engine::ui::SpritePtr PartyFlagSprite(const match::election::Party& party) {
  TexturePainter p(kWidth, kHeight, party.field);
  Emblem(p, party);
  // The cloth's folds: gentle light and shade across the width, and a thin darker edge.
  p.ForEachPixel([&](float x, float y, Color c) {
    const float fold = 0.92f + 0.08f * std::sin(x / kWidth * 2.0f * kPi * 1.5f + y / kHeight);
    const bool edge = x < 3 || y < 3 || x > kWidth - 3 || y > kHeight - 3;
    const float shade = edge ? fold * 0.6f : fold;
    return Color{c.r * shade, c.g * shade, c.b * shade, c.a};
  });
  auto sprite = std::make_shared<engine::ui::Sprite>();
  sprite->texture = p.ToTexture();
  sprite->pixelsPerUnit = 2.0f;
  return sprite;
}

}  // namespace screens
