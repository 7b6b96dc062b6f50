/*
 * Paints the two result pictures in code, pixel by pixel for the sunburst and shape by shape for
 * the medal, and wraps each texture in a sprite through ToSprite. Nothing is cached here: each
 * call paints a new texture, so a caller that shows a picture repeatedly should keep the sprite.
 * The medal relies on paint order, since later shapes cover earlier ones.
 */
#include "screens/result_graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math.h"
#include "engine/render/texture_painter.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

using engine::math::kPi;

ui::SpritePtr ToSprite(const engine::TexturePainter& painter, float canvasSize) {
  auto sprite = std::make_shared<ui::Sprite>();
  sprite->texture = painter.ToTexture();
  // Ties texture pixels to canvas units, so the painting resolution can differ from the shown
  // size: a 256-pixel medal on a 170-unit canvas gets about 1.51 pixels per unit.
  sprite->pixelsPerUnit = static_cast<float>(painter.width()) / canvasSize;
  return sprite;
}

// A five-pointed star, point up, as ten triangles from the centre.
void FillStar(engine::TexturePainter& p, Vec2 c, float outer, float inner, Color color) {
  std::array<Vec2, 10> rim;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;  // y down: -90 degrees is up
    // Even corners are tips and odd ones the inner angles, 36 degrees apart; i = 0 is the tip
    // pointing up.
    const float r = i % 2 == 0 ? outer : inner;
    rim[i] = c + Vec2(std::cos(a), std::sin(a)) * r;
  }
  // The modulo closes the star: the tenth triangle joins rim[9] back to rim[0].
  for (std::size_t i = 0; i < rim.size(); ++i)
    p.FillTriangle(c, rim[i], rim[(i + 1) % rim.size()], color);
}

// A ribbon tail hanging from under the medal, cut in a notch at its end.
void RibbonTail(engine::TexturePainter& p, Vec2 top, Vec2 bottom, float width, Color color) {
  const Vec2 d = bottom - top;
  // The tail's direction turned by 90 degrees and scaled to half the width. `top` and `bottom`
  // must differ, or this divides by zero.
  const Vec2 side = Vec2(-d.y, d.x) * (width * 0.5f / std::sqrt(d.x * d.x + d.y * d.y));
  const Vec2 notch = bottom - d * 0.18f;
  // The three triangles fan out from one top corner over the five-sided outline.
  p.FillTriangle(top - side, top + side, bottom + side, color);
  p.FillTriangle(top - side, bottom + side, notch, color);
  p.FillTriangle(top - side, notch, bottom - side, color);
}

}  // namespace

ui::SpritePtr Sunburst(float canvasSize) {
  const int px = static_cast<int>(canvasSize);
  const float r = static_cast<float>(px) * 0.5f;
  engine::TexturePainter painter(px, px);
  painter.ForEachPixel([r](float x, float y, Color) {
    const float dx = x - r, dy = y - r;
    const float d = std::sqrt(dx * dx + dy * dy) / r;
    // Leaves the corners outside the inscribed circle transparent.
    if (d >= 1.0f) return Color::Clear();
    const float wave = 0.5f + 0.5f * std::cos(12.0f * std::atan2(dy, dx));
    // Sharpens the cosine into rays with soft edges: a wave up to 0.55 gives nothing, 0.675 gives
    // half and 0.8 or more gives full strength.
    const float ray = std::clamp((wave - 0.55f) * 4.0f, 0.0f, 1.0f);
    return Color::White().WithAlpha(ray * (1.0f - d));
  });
  return ToSprite(painter, canvasSize);
}

ui::SpritePtr ResultMedal(bool won, float canvasSize) {
  constexpr int px = 256;
  engine::TexturePainter p(px, px);
  // The centre sits above the middle to leave room for the ribbons below.
  const Vec2 c(px * 0.5f, px * 0.40f);
  const float r = px * 0.34f;

  // Ribbons first, so the medal lies over their tops.
  const Color left = won ? theme::kDanger : Color::Rgba8(0x3C, 0x5A, 0x5C);
  const Color right = won ? theme::kSecondary : Color::Rgba8(0x2C, 0x44, 0x46);
  RibbonTail(p, c + Vec2(-r * 0.35f, r * 0.5f), c + Vec2(-r * 0.75f, r * 1.75f), r * 0.55f, left);
  RibbonTail(p, c + Vec2(r * 0.35f, r * 0.5f), c + Vec2(r * 0.75f, r * 1.75f), r * 0.55f, right);

  const Color metal = won ? theme::kGold : Color::Rgba8(0x9A, 0xA6, 0xA4);
  p.FillCircle(c + Vec2(0, r * 0.07f), r * 1.02f, Color::Black().WithAlpha(0.35f));  // its shadow
  p.FillCircle(c, r, engine::Shade(metal, 0.62f));                                   // the rim
  p.FillCircle(c, r * 0.9f, metal);
  p.StrokeCircle(c, r * 0.74f, r * 0.05f, engine::Shade(metal, 0.78f));
  // A light from the top left, as on the board's pieces.
  p.StrokeArc(c, r * 0.82f, kPi * 1.05f, kPi * 1.45f, r * 0.07f, Color::White().WithAlpha(0.55f));
  if (won) {
    FillStar(p, c + Vec2(0, r * 0.05f), r * 0.52f, r * 0.22f,
             engine::Shade(metal, 0.6f));  // pressed in
    FillStar(p, c, r * 0.52f, r * 0.22f, theme::kCream);
  } else {
    // A striker's rings: the game was played, not won.
    p.StrokeCircle(c, r * 0.46f, r * 0.07f, engine::Shade(metal, 0.55f));
    p.StrokeCircle(c, r * 0.24f, r * 0.07f, engine::Shade(metal, 0.55f));
    p.FillCircle(c, r * 0.08f, engine::Shade(metal, 0.55f));
  }
  return ToSprite(p, canvasSize);
}

}  // namespace screens
