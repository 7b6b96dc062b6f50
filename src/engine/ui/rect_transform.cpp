/*
 * Turns anchors, pivot, offset and size delta into geometry: Place and Stretch write these values,
 * the other methods read them against a parent's rect. PivotInParent finds where the pivot lands
 * and LocalRect the rect around it, so both need the same parent rect. ComputeScreenRect relies on
 * ResolveNode and returns an empty rect when that finds no node.
 */
#include "engine/ui/rect_transform.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

// Uses the current pivot, so a later SetPivot shifts the rect.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // With stretched anchors the pivot only decides where the insets are measured from.
  anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x,
                       bottom * (1 - pivot_.y) - top * pivot_.y};
  // With a parent 100 wide, left 10, right 20 and pivot 0.5, the offset is -5 and the width 70,
  // spanning 10 to 80.
  sizeDelta_ = {-(left + right), -(bottom + top)};
}

Vec2 RectTransform::PivotInParent(const Rect& parentRect) const {
  const Vec2 lo = parentRect.min() + anchorMin_ * parentRect.size();
  const Vec2 hi = parentRect.min() + anchorMax_ * parentRect.size();
  return lo + (hi - lo) * pivot_ + anchoredPosition_ + animationOffset_;
}

Rect RectTransform::LocalRect(const Rect& parentRect) const {
  const Vec2 size = (anchorMax_ - anchorMin_) * parentRect.size() + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::EffectiveScale() const {
  const Vec3 s = transform().localScale();
  return Vec2(s.x, s.y) * presentationScale_;
}

Rect RectTransform::ComputeScreenRect() const {
  std::optional<UiNode> node = ResolveNode(gameObject());
  if (!node) return {};
  return node->space.ToScreen(node->rect);
}

}  // namespace engine::ui
