/*
 * Ties a screen's visibility to its object's active state and starts the animation group found on
 * the same object.
 */
#include "screens/base_screen.h"

#include "engine/game_object.h"
#include "screens/animation_group.h"

namespace screens {

void BaseScreen::Awake() { FindAnimationGroup(); }

void BaseScreen::FindAnimationGroup() {
  if (animationBaseScreen_ == nullptr)
    animationBaseScreen_ = gameObject().GetComponent<UIAnimation::BaseScreen>();
}

void BaseScreen::SetVisible(bool value) {
  visible = value;
  gameObject().SetActive(value);
  // Looked up again because SetVisible can run before Awake; a failed search isn't remembered, so
  // a group added later is still found.
  FindAnimationGroup();
  if (value && animationBaseScreen_ != nullptr) animationBaseScreen_->Show();
}

}  // namespace screens
