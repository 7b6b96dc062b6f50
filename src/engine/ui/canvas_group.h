// CanvasGroup: opacity and interaction for a whole branch of the UI. Alphas multiply down
// the tree; a group that is not interactable disables every button under it; a group that
// does not block raycasts lets the pointer pass through its branch to what lies beneath.
// Threads: main thread only.
#pragma once

#include "engine/component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  /// 0 = invisible, 1 = opaque.
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

/// Clips the drawing and the pointer hits of its children to its own rect (scroll lists).
class RectMask : public Component {};

}  // namespace engine::ui
