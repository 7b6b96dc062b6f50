// BaseScreen: the base of every full-screen panel and popup. It holds whether the stats
// header shows while the screen is current and which scene camera point it uses, and gives
// the visibility protocol: setting Visible activates or deactivates the screen's object and,
// when it is made visible, plays its animation group's show (hiding plays nothing, the
// panel simply goes). Screens override SetVisible to add their own steps and call the base
// first; they override OnBackButtonPressed to react to the platform back key.
// Dependencies: engine (Component), animation_group.h. Threads: main thread only.
#pragma once

#include "engine/component.h"

namespace screens {

namespace UIAnimation {
class BaseScreen;
}

class BaseScreen : public engine::Component {
 public:
  /// While this screen is current the stats header, the banner ad and the menu particles show.
  bool hasHeader = false;
  /// The scene camera point used while this screen is current; -1 leaves the camera alone.
  int CameraScreenIndex = -1;

  /// The platform back key while this screen is current. The base does nothing.
  virtual void OnBackButtonPressed() {}
  virtual void SetVisible(bool value);
  virtual bool Visible() const { return visible; }

  /// The animation group on the same object, or nullptr.
  UIAnimation::BaseScreen* AnimationBaseScreen() const { return animationBaseScreen_; }

 protected:
  void Awake() override;

 private:
  void FindAnimationGroup();

  bool visible = true;
  UIAnimation::BaseScreen* animationBaseScreen_ = nullptr;
};

}  // namespace screens
