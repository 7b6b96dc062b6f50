// UIAnimation::BaseScreen: the animation group of a screen or inner panel. It shows and
// hides a panel together with its animated menu elements, its 3D model and its backdrop,
// and follows an element's click to the group that element leads to.
//   Show: activates the object, brings the model in, makes the backdrop opaque, restarts
//     every element's entrance and enables the drawing of every child image, raw image and
//     vertical layout group.
//   Hide: sends the model out, makes the backdrop transparent, starts every element's exit,
//     disables that drawing and deactivates the object.
// The raw images under the group are collected on first use (after the scene has set the
// group up), as are the subscriptions to its elements' clicks.
// Dependencies: engine (UI), menu_animation_script.h, camera_3d_object_script.h.
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine::ui {
class CanvasGroup;
class RawImage;
}  // namespace engine::ui

namespace screens {

class MenuAnimationScript;
class Camera3DObjectScript;

namespace UIAnimation {

class BaseScreen : public engine::Component {
 public:
  /// The animated elements of the group, in their order of showing.
  std::vector<MenuAnimationScript*> MenuAnimationButtons;
  bool IsDefault = false;                   ///< the group a screen opens on
  Camera3DObjectScript* Obj3D = nullptr;    ///< the 3D model of the panel, or none
  engine::ui::CanvasGroup* BG = nullptr;    ///< the panel's backdrop, or none

  virtual void Show();
  void Hide();
  /// An element of this group was clicked: this group goes, the element's target comes.
  void OnButtonClicked(MenuAnimationScript& button);

 protected:
  void Start() override { EnsureSetUp(); }

 private:
  void EnsureSetUp();
  // Enables or disables every child image, raw image and vertical layout group.
  void SetChildDrawing(bool enabled);

  bool setUp_ = false;
  std::vector<engine::ui::RawImage*> rawImages_;
  std::vector<engine::Subscription> clickSubscriptions_;
};

}  // namespace UIAnimation
}  // namespace screens
