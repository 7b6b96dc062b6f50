/*
 * Measures the stack of active children first, then walks down it with a running top edge, writing
 * each child's pivot, anchors and position. Heights are only read, so repeated calls with the same
 * input give the same layout.
 */
#include "engine/ui/vertical_layout_group.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void VerticalLayoutGroup::Arrange(const Rect& ownRect) {
  std::vector<RectTransform*> children;
  for (Transform* t : transform().children()) {
    GameObject& child = t->gameObject();
    if (!child.activeSelf() || child.IsDestroyed()) continue;
    if (auto* rt = child.GetComponent<RectTransform>()) children.push_back(rt);
  }

  // Three children 40 high with spacing 10 and padding 5 above and below give 10 + 120 + 20 = 150.
  float stack = padding_.top + padding_.bottom;
  for (size_t i = 0; i < children.size(); ++i) {
    stack += children[i]->sizeDelta().y + (i > 0 ? spacing_ : 0.0f);
  }
  contentHeight_ = stack;

  // Where the top of the stack sits: at the top, centred or at the bottom of the group.
  const float slack = ownRect.height - stack;
  float top =
      ownRect.y + ownRect.height - padding_.top - slack * (1.0f - VerticalFactor(alignment_));
  const float innerWidth = ownRect.width - padding_.left - padding_.right;
  const float hFactor = HorizontalFactor(alignment_);

  for (RectTransform* rt : children) {
    const float height = rt->sizeDelta().y;
    // Positions are given relative to the group's top-left corner.
    rt->SetPivot({0.5f, 0.5f});
    // Negative going down, since the anchors sit on the group's top edge: a first child 40 high
    // under padding 5, with no slack, gets -25.
    const float centerY = (top - height * 0.5f) - (ownRect.y + ownRect.height);
    if (controlWidth_) {
      rt->SetAnchors({0, 1}, {1, 1});
      // With stretched anchors the size is relative to the group's width: paddings 20 and 10 give
      // -30, and the centre shifts by 5.
      rt->SetSizeDelta({-(padding_.left + padding_.right), height});
      rt->SetAnchoredPosition({(padding_.left - padding_.right) * 0.5f, centerY});
    } else {
      const float width = rt->sizeDelta().x;
      rt->SetAnchors({0, 1}, {0, 1});
      const float left = padding_.left + (innerWidth - width) * hFactor;
      rt->SetAnchoredPosition({left + width * 0.5f, centerY});
    }
    top -= height + spacing_;
  }
}

}  // namespace engine::ui
