// AvatarsScrollerScript: the slot-machine strip of player pictures on the waiting screen's
// search panel. Two pictures the size of the scroller run along its axis, one size apart,
// 1500 canvas units a second; a picture that has run out of the window jumps to the far
// side of the other and shows a new random picture, so the strip never ends. The scroller
// clips nothing itself: the panel's mask or frame hides the picture outside the window.
// Dependencies: engine (Component, Random, UI images). Threads: main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Image;
}

namespace screens {

class AvatarsScrollerScript : public engine::Component {
 public:
  /// Canvas units a picture moves per second.
  static constexpr float kSpeed = 1500.0f;

  std::vector<engine::ui::SpritePtr> sprites;  ///< the pictures to draw from
  float Dir = 1.0f;                            ///< +1 up (or right), -1 down
  bool IsVertical = true;

  /// The two running pictures (made at start).
  const std::array<engine::ui::Image*, 2>& images() const { return images_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void GiveRandomSprite(engine::ui::Image& image);

  std::array<engine::ui::Image*, 2> images_{};
};

}  // namespace screens
