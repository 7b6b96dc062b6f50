// JammerScript: the marker of one jammer over a pocket, on the screen. It stands for
// `Duration` seconds from its placement on this device, its counter image showing the
// time left, then raises OnDestroyed and removes itself; its manager then frees the
// pocket.
// Dependencies: engine (Component, Event, ui Image), physics (world). Threads: main thread.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace engine::ui {
class Image;
}
namespace physics {
class CollisionScript;
}

namespace match {

class JammerScript : public engine::Component {
 public:
  JammerScript(physics::CollisionScript& board, int pocketIndex)
      : collisionController(&board), index(pocketIndex) {}

  /// Seconds a jammer stands.
  float Duration = 10.0f;
  float elapsedTime = 0.0f;
  engine::ui::Image* DurationCounterImage = nullptr;  ///< its fill shows the time left
  physics::CollisionScript* collisionController;
  int index;

  /// The jammer expired: its board and pocket.
  engine::Event<physics::CollisionScript&, int> OnDestroyed;

 protected:
  void FixedUpdate() override;

 private:
  bool expired_ = false;
};

}  // namespace match
