/*
 * Paints a set of emoticon faces in code and returns them as sprites, in index order.
 * MakeEmoticonSprites picks a texture size, then gives each index a fresh Face, lets Draw paint on
 * it and converts the result. Face turns fractions of the picture's side into pixels, so the
 * drawing recipes do not depend on size. Painting goes back to front: later shapes cover earlier
 * ones, so Base must come first.
 */
#include "screens/emoticon_sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math.h"
#include "engine/render/texture_painter.h"

namespace screens {

namespace {

using engine::Color;
using engine::Vec2;

// Texture pixels per canvas unit: sharp on a 2x screen.
constexpr float kDensity = 2.0f;
constexpr float kPi = engine::math::kPi;

const Color kFace = Color::Rgba8(0xFF, 0xCC, 0x3A);
const Color kFaceRim = Color::Rgba8(0xD9, 0x8A, 0x14);
const Color kAngryFace = Color::Rgba8(0xF2, 0x6B, 0x3A);
const Color kAngryRim = Color::Rgba8(0xB8, 0x3A, 0x1E);
const Color kInk = Color::Rgba8(0x4A, 0x2A, 0x10);
const Color kMouth = Color::Rgba8(0x8A, 0x22, 0x1A);
const Color kTongue = Color::Rgba8(0xF2, 0x6D, 0x7D);
const Color kHeart = Color::Rgba8(0xE8, 0x2C, 0x4A);
const Color kTear = Color::Rgba8(0x5C, 0xB8, 0xF0);
const Color kGlasses = Color::Rgba8(0x1E, 0x22, 0x2A);

// Draws in units of the picture's side, y down from the top-left, so every face reads the
// same at any size.
class Face {
 public:
  explicit Face(int px) : p_(px, px), s_(static_cast<float>(px)) {}

  Vec2 At(float u, float v) const { return {u * s_, v * s_}; }
  float Len(float u) const { return u * s_; }

  void Base(Color face, Color rim) {
    // The face sits 0.01 above the rim's centre, so the rim shows 0.04 wide at the bottom and 0.02
    // at the top.
    p_.FillCircle(At(0.5f, 0.52f), Len(0.46f), Color::Black().WithAlpha(0.25f));  // shadow
    p_.FillCircle(At(0.5f, 0.5f), Len(0.47f), rim);
    p_.FillCircle(At(0.5f, 0.49f), Len(0.44f), face);
    p_.FillCircle(At(0.34f, 0.26f), Len(0.07f), Color::White().WithAlpha(0.22f));  // shine
  }
  void Eyes(float v = 0.4f, float r = 0.055f) {
    p_.FillCircle(At(0.35f, v), Len(r), kInk);
    p_.FillCircle(At(0.65f, v), Len(r), kInk);
  }
  /// A closed eye: an arc bowing up (happy) or down (wink-like).
  void ClosedEye(float u, float v, bool up) {
    // With y down, angles between pi and 2 pi lie above the centre, so that range bows up. The
    // 0.04 shift moves the centre the other way, keeping the arc near v instead of a radius away.
    const float a0 = up ? 1.15f * kPi : 0.15f * kPi;
    const float a1 = up ? 1.85f * kPi : 0.85f * kPi;
    p_.StrokeArc(At(u, v + (up ? 0.04f : -0.04f)), Len(0.08f), a0, a1, Len(0.035f), kInk);
  }
  /// A curved mouth: smiling (bowing down) or frowning (bowing up).
  void Mouth(bool smile, float v, float r = 0.22f) {
    if (smile) {
      // The circle's centre lies 0.9 r above v, which puts the stroke around v: for v 0.75 and r
      // 0.22 the centre is at 0.552, the ends near 0.69 and the lowest point at 0.772.
      p_.StrokeArc(At(0.5f, v - r * 0.9f), Len(r), 0.22f * kPi, 0.78f * kPi, Len(0.04f), kInk);
    } else {
      p_.StrokeArc(At(0.5f, v + r * 0.9f), Len(r * 0.8f), 1.25f * kPi, 1.75f * kPi, Len(0.04f),
                   kInk);
    }
  }
  /// A wide open laughing mouth: a half disc under a straight top edge.
  void OpenSmile(float v, float r) {
    const Vec2 c = At(0.5f, v);
    const float radius = Len(r);
    ForDisc(
        c, radius,
        [&](Vec2 q, float cover) {
          // Scaling by the depth below the edge softens the straight side: a pixel centre on the
          // edge gets half cover, one half a pixel lower gets full.
          return q.y >= c.y ? cover * std::clamp(q.y - c.y + 0.5f, 0.0f, 1.0f) : 0.0f;
        },
        kMouth);
    // The tongue's offset and radius add up to 0.55 + 0.45 = 1 mouth radius, so it would touch the
    // lower rim; the distance test holds it one pixel inside, leaving an edge of mouth colour.
    ForDisc(
        c + Vec2(0, radius * 0.55f), radius * 0.45f,
        [&](Vec2 q, float cover) {
          return engine::math::Distance(q, c) < radius - 1.0f ? cover : 0.0f;
        },
        kTongue);
  }
  void Line(float u0, float v0, float u1, float v1, float w, Color c) {
    p_.StrokeLine(At(u0, v0), At(u1, v1), Len(w), c);
  }
  void Disc(float u, float v, float r, Color c) { p_.FillCircle(At(u, v), Len(r), c); }
  void Heart(float u, float v, float r) {
    const Vec2 c = At(u, v);
    const float k = Len(r);
    // Each lobe reaches 0.06 k past the middle (0.56 - 0.5), so they overlap without a gap; the
    // triangle fills down to the tip.
    p_.FillCircle(c + Vec2(-k * 0.5f, -k * 0.15f), k * 0.56f, kHeart);
    p_.FillCircle(c + Vec2(k * 0.5f, -k * 0.15f), k * 0.56f, kHeart);
    p_.FillTriangle(c + Vec2(-k * 1.03f, 0.05f * k), c + Vec2(k * 1.03f, 0.05f * k),
                    c + Vec2(0, k * 1.1f), kHeart);
  }
  void Tear(float u, float v, float r) {
    const Vec2 c = At(u, v);
    const float k = Len(r);
    // At 0.4 k above the centre the circle is about 0.92 k wide to each side, so the triangle's
    // base corners meet its outline and the drop has no step.
    p_.FillTriangle(c + Vec2(-k * 0.92f, -k * 0.4f), c + Vec2(k * 0.92f, -k * 0.4f),
                    c + Vec2(0, -k * 2.2f), kTear);
    p_.FillCircle(c, k, kTear);
  }

  engine::ui::SpritePtr ToSprite(float canvasSize) const {
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->texture = p_.ToTexture();
    // Dividing the real pixel side by the canvas size keeps the sprite canvasSize wide even when
    // the pixel count was rounded or raised.
    sprite->pixelsPerUnit = s_ / canvasSize;
    return sprite;
  }

 private:
  // Blends `color` over the disc's pixels with the coverage `cover(point, discCoverage)`.
  template <typename Cover>
  void ForDisc(Vec2 c, float r, Cover&& cover, Color color) {
    const int x0 = std::max(0, static_cast<int>(c.x - r - 1));
    const int x1 = std::min(p_.width() - 1, static_cast<int>(c.x + r + 1));
    const int y0 = std::max(0, static_cast<int>(c.y - r - 1));
    const int y1 = std::min(p_.height() - 1, static_cast<int>(c.y + r + 1));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // Cover falls from 1 to 0 across one pixel at the rim: with r 10, distance 9.5 gives 1, 10
        // gives 0.5 and 10.5 gives 0.
        const float disc = std::clamp(r - engine::math::Distance(q, c) + 0.5f, 0.0f, 1.0f);
        const float k = cover(q, disc);
        if (k > 0.0f) p_.Blend(x, y, color, k);
      }
    }
  }

  engine::TexturePainter p_;
  float s_;
};

// An index outside 0 to 8 gets the last face.
void Draw(Face& f, int which) {
  switch (which) {
    case 0:  // happy
      f.Base(kFace, kFaceRim);
      f.Eyes();
      f.Mouth(true, 0.75f);
      break;
    case 1:  // laughing
      f.Base(kFace, kFaceRim);
      f.ClosedEye(0.35f, 0.38f, true);
      f.ClosedEye(0.65f, 0.38f, true);
      f.OpenSmile(0.56f, 0.24f);
      break;
    case 2:  // wink
      f.Base(kFace, kFaceRim);
      f.Disc(0.35f, 0.4f, 0.055f, kInk);
      f.Line(0.57f, 0.41f, 0.74f, 0.39f, 0.04f, kInk);
      f.Mouth(true, 0.75f);
      break;
    case 3:  // cool: sunglasses and a smirk
      f.Base(kFace, kFaceRim);
      f.Line(0.15f, 0.37f, 0.85f, 0.37f, 0.045f, kGlasses);
      f.Disc(0.34f, 0.42f, 0.13f, kGlasses);
      f.Disc(0.66f, 0.42f, 0.13f, kGlasses);
      f.Disc(0.3f, 0.38f, 0.035f, Color::White().WithAlpha(0.6f));
      f.Disc(0.62f, 0.38f, 0.035f, Color::White().WithAlpha(0.6f));
      f.Line(0.38f, 0.72f, 0.6f, 0.7f, 0.04f, kInk);
      f.Line(0.6f, 0.7f, 0.68f, 0.64f, 0.04f, kInk);
      break;
    case 4:  // love: heart eyes
      f.Base(kFace, kFaceRim);
      f.Heart(0.33f, 0.4f, 0.11f);
      f.Heart(0.67f, 0.4f, 0.11f);
      f.Mouth(true, 0.77f);
      break;
    case 5:  // surprised
      f.Base(kFace, kFaceRim);
      f.Line(0.27f, 0.25f, 0.42f, 0.22f, 0.035f, kInk);
      f.Line(0.58f, 0.22f, 0.73f, 0.25f, 0.035f, kInk);
      f.Disc(0.35f, 0.38f, 0.075f, Color::White());
      f.Disc(0.65f, 0.38f, 0.075f, Color::White());
      f.Disc(0.35f, 0.39f, 0.045f, kInk);
      f.Disc(0.65f, 0.39f, 0.045f, kInk);
      f.Disc(0.5f, 0.7f, 0.1f, kMouth);
      break;
    case 6:  // sad, with a tear
      f.Base(kFace, kFaceRim);
      // Inner brow ends are higher than the outer ones here (0.26 against 0.3), the reverse of the
      // angry face.
      f.Line(0.25f, 0.3f, 0.4f, 0.26f, 0.035f, kInk);
      f.Line(0.6f, 0.26f, 0.75f, 0.3f, 0.035f, kInk);
      f.Eyes(0.42f);
      f.Mouth(false, 0.78f);
      f.Tear(0.3f, 0.6f, 0.05f);
      break;
    case 7:  // angry
      f.Base(kAngryFace, kAngryRim);
      f.Line(0.22f, 0.27f, 0.43f, 0.36f, 0.05f, kInk);
      f.Line(0.57f, 0.36f, 0.78f, 0.27f, 0.05f, kInk);
      f.Eyes(0.45f);
      f.Mouth(false, 0.8f);
      break;
    case 8:  // tongue out
      f.Base(kFace, kFaceRim);
      f.Eyes();
      f.Disc(0.57f, 0.7f, 0.12f, kTongue);
      f.Line(0.57f, 0.64f, 0.57f, 0.76f, 0.025f, kMouth);
      f.Line(0.3f, 0.62f, 0.7f, 0.62f, 0.045f, kInk);
      break;
    default:  // meh: half-closed eyes and a flat mouth
      f.Base(kFace, kFaceRim);
      f.Line(0.27f, 0.42f, 0.43f, 0.42f, 0.045f, kInk);
      f.Line(0.57f, 0.42f, 0.73f, 0.42f, 0.045f, kInk);
      f.Line(0.38f, 0.7f, 0.64f, 0.68f, 0.04f, kInk);
      break;
  }
}

}  // namespace

std::vector<engine::ui::SpritePtr> MakeEmoticonSprites(float canvasSize) {
  // canvasSize must be above zero, since ToSprite divides by it. 64 units give 128 pixels; below 8
  // units the floor of 16 applies.
  const int px = std::max(16, static_cast<int>(canvasSize * kDensity));
  std::vector<engine::ui::SpritePtr> sprites;
  sprites.reserve(kEmoticonCount);
  for (int i = 0; i < kEmoticonCount; ++i) {
    Face face(px);
    Draw(face, i);
    sprites.push_back(face.ToSprite(canvasSize));
  }
  return sprites;
}

}  // namespace screens
