// DiscHighlightAnimationScript: the highlight that points a disc out to the player. Play
// waits a random 0.1-0.5 s (so several highlighted discs do not pulse in step), then
// switches the highlight animation on; Stop switches it off.
// Dependencies: engine (Component, Random, Time). Threads: main thread only.
#pragma once

#include "engine/component.h"

namespace physics {

class DiscHighlightAnimationScript : public engine::Component {
 public:
  /// `animation`: the component that draws the highlight while enabled; may be null.
  explicit DiscHighlightAnimationScript(engine::Component* animation = nullptr)
      : animator(animation) {}

  void Play();
  void Stop();

  bool IsPlaying() const { return isPlay; }
  float WaitLimit() const { return waitLimit; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Component* animator;
  bool isPlay = false;
  float waitValue = 0.0f;  // seconds waited so far
  float waitLimit = 0.0f;  // seconds to wait before the animation starts
};

}  // namespace physics
