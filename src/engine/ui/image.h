// Image: a sprite (or a plain colour without one) drawn over the element's rect, either
// stretched (Simple), nine-sliced so corners keep their size (Sliced), or partly shown by a
// fill amount (Filled: horizontal, vertical or radial, as progress bars and turn timers).
// RawImage: a whole texture (or a uv part of it), e.g. a picture downloaded at run time.
// Threads: main thread only.
#pragma once

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
  /// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
  enum Origin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
  enum RadialOrigin { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  /// 0 shows nothing, 1 the whole image; clamped to 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
  /// Radial fills sweep clockwise from the origin when true.
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  /// Simple images keep the sprite's aspect ratio, centred in the rect.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  void Populate(UiMesh& mesh, const UiNode& node) override;

 private:
  void PopulateSimple(UiMesh& mesh, const Rect& screen, const Rect& uv, Color color) const;
  void PopulateSliced(UiMesh& mesh, const UiNode& node, const Rect& screen, const Rect& uv,
                      Color color) const;
  void PopulateFilled(UiMesh& mesh, const Rect& screen, const Rect& uv, Color color) const;
  void PopulateRadial(UiMesh& mesh, const Rect& screen, const Rect& uv, Color color) const;

  SpritePtr sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = kRadialTop;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

class RawImage : public Graphic {
 public:
  const TexturePtr& texture() const { return texture_; }
  void SetTexture(TexturePtr t) { texture_ = std::move(t); }
  /// The part of the texture shown, as fractions from its bottom-left corner.
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r) { uvRect_ = r; }

  void Populate(UiMesh& mesh, const UiNode& node) override;

 private:
  TexturePtr texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
