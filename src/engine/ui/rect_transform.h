// RectTransform: the rectangle of a UI element inside its parent's rectangle.
//
// The element's anchors are fractions of the parent's rect (anchorMin = anchorMax pins it to
// one point; different values stretch it with the parent). Its pivot is a fraction of its
// own rect: the point that anchoredPosition places and about which it scales. sizeDelta is
// the size beyond the anchors' span (the whole size when the anchors meet).
// The object's Transform contributes its local x/y scale; the animator and buttons add a
// presentation offset and scale on top, so tweens never fight the authored layout.
// Nesting comes from the Transform hierarchy.
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine::ui {

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  /// Fraction of the own rect, (0.5, 0.5) = centre.
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  /// Offset of the pivot from its anchor reference point, canvas units.
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  /// Size beyond the anchors' span, canvas units.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  /// Shorthands for the common cases.
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  /// Pins the element at one anchor point with a fixed size.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
  /// Stretches the element over the parent, inset by `left`, `bottom`, `right`, `top`.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// Presentation offset (canvas units) and scale, written by animations and button looks.
  Vec2 animationOffset() const { return animationOffset_; }
  void SetAnimationOffset(Vec2 v) { animationOffset_ = v; }
  float presentationScale() const { return presentationScale_; }
  void SetPresentationScale(float s) { presentationScale_ = s; }

  /// The own rect in the element's local space (origin at the pivot), given the parent's
  /// rect in the parent's local space.
  Rect LocalRect(const Rect& parentRect) const;
  /// Where the pivot sits in the parent's local space.
  Vec2 PivotInParent(const Rect& parentRect) const;
  /// The scale this element applies to itself and its children.
  Vec2 EffectiveScale() const;

  /// The rect in screen pixels now, resolved from the canvas down; empty when the element
  /// is not under an active canvas.
  Rect ComputeScreenRect() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 animationOffset_{0.0f};
  float presentationScale_ = 1.0f;
};

}  // namespace engine::ui
