#include "engine/input.h"

namespace engine {

void Input::PointerDown(Vec2 position) {
  position_ = position;
  wentDown_ = true;
  held_ = true;
}

void Input::PointerMove(Vec2 position) { position_ = position; }

void Input::PointerUp(Vec2 position) {
  position_ = position;
  // A press and release within one frame still reads as a press this frame.
  wentUp_ = true;
  held_ = false;
}

void Input::EndFrame() {
  wentDown_ = false;
  wentUp_ = false;
  back_ = false;
  typed_.clear();
  erases_ = 0;
  enter_ = false;
  tab_ = false;
}

}  // namespace engine
