// DragCheck: keeps the button on its object from clicking when a press on it turns into
// a drag (a button inside a scrolling list). The button is switched on when a press lands
// on it and off as soon as a drag begins; after the release it is switched back on at the
// end of the frame, once the click that the drag must not cause has been decided.
// Dependencies: engine (Component, Input), engine/ui (Button, EventSystem).
// Threads: main thread only.
#pragma once

#include "engine/component.h"

namespace engine::ui {
class Button;
}

namespace shot {

class DragCheck : public engine::Component {
 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ui::Button* button_ = nullptr;
  bool pressedHere_ = false;
};

}  // namespace shot
