// VerticalLayoutGroup: stacks the active children of its object from the top down.
//
// Each child keeps its own height (its sizeDelta.y); with childControlWidth the child is
// stretched to the group's width less the padding, otherwise it keeps its width and is
// placed by childAlignment's horizontal part. The vertical part of childAlignment places
// the whole stack when it is shorter than the group. The group writes its children's
// anchors, pivots and positions, so authored values there are overwritten.
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/ui/ui_geometry.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup : public Component {
 public:
  Padding padding() const { return padding_; }
  void SetPadding(Padding p) { padding_ = p; }
  /// Canvas units between children.
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a; }
  bool childControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool v) { controlWidth_ = v; }

  /// Places the children inside `ownRect` (the group's rect in its local space). The UI
  /// walk calls it before it visits the children.
  void Arrange(const Rect& ownRect);
  /// Height of the stacked children with padding and spacing, from the last Arrange.
  float ContentHeight() const { return contentHeight_; }

 private:
  Padding padding_;
  float spacing_ = 0;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool controlWidth_ = true;
  float contentHeight_ = 0;
};

}  // namespace engine::ui
