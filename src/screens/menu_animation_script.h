// MenuAnimationScript: a menu element that flies in from its intro marker to where the
// scene placed it, growing and fading from its start to its end scale and opacity, and
// flies out to its exit marker when its group hides. It starts moving StartTime seconds
// after each show, on the fixed steps, easing by 4 x SpeedFactor per second.
// Positions are the element's anchored position (canvas units, in its parent's space); a
// marker (MenuAnimationHandleScript) is a sibling element whose anchored position is the
// point. Opacity is the element's canvas group, else its image or raw image, else its text.
// A click on the element's button raises ButtonClickEvent; while the button is held its raw
// image shows SelectedStateImage.
// The rest position and the markers are read on first use, after the scene has set them.
// Dependencies: engine (Component, UI, Time). Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class RawImage;
class RectTransform;
}  // namespace engine::ui

namespace screens {

namespace UIAnimation {
class BaseScreen;
}

/// A marker of a menu element's intro or exit point; only its position counts.
class MenuAnimationHandleScript : public engine::Component {};

class MenuAnimationScript : public engine::Component {
 public:
  MenuAnimationHandleScript* IntroHandle = nullptr;
  MenuAnimationHandleScript* ExitHandle = nullptr;
  engine::TexturePtr SelectedStateImage;  ///< the raw image's picture while pressed
  float SpeedFactor = 1.0f;
  float StartTime = 0.0f;  ///< seconds between a show and the start of the entrance
  float StartAlpha = 1.0f;
  float EndAlpha = 1.0f;
  float StartScale = 1.0f;
  float EndScale = 1.0f;
  /// Raised with this element when its button is clicked.
  engine::Event<MenuAnimationScript&> ButtonClickEvent;
  /// The group this element leads to when clicked, or none.
  UIAnimation::BaseScreen* TargetScreen = nullptr;

  virtual void Show();
  void Hide();

  bool isExiting() const { return exiting_; }
  bool isStarted() const { return started_; }
  bool isDone() const { return done_; }
  /// The element's opacity as this script drives it (1 without anything to fade).
  float Opacity() const;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void EnsureSetUp();
  engine::Vec2 Position() const;
  void SetPosition(engine::Vec2 p);
  float Scale() const;
  void SetScale(float s);
  void SetOpacity(float a);

  bool setUp_ = false;
  engine::ui::RectTransform* rect_ = nullptr;
  engine::ui::CanvasGroup* group_ = nullptr;
  engine::ui::Graphic* graphic_ = nullptr;
  engine::ui::RawImage* rawImage_ = nullptr;
  engine::TexturePtr normalTexture_;
  engine::Vec2 restPosition_{0};
  engine::Vec2 exitPosition_{0};
  bool exiting_ = false;
  bool started_ = false;
  bool done_ = false;
  engine::TimerId startTimer_ = 0;
  std::vector<engine::Subscription> buttonSubscriptions_;
};

}  // namespace screens
