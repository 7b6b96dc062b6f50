// SdlInput: turns SDL's events into the engine's single pointer and back key.
// The pointer is the left mouse button, or the first finger on a touch screen: while one
// of them is down the other is ignored, further fingers are ignored (multi-touch is off),
// and the mouse events SDL makes up from touches are dropped so a tap counts once.
// Positions become screen points: output pixels from the bottom-left, y up, scaled from
// window points where the display is high-DPI.
// Dependencies: SDL2. Threads: main thread only.
#pragma once

#include <SDL.h>

#include "engine/math.h"

namespace engine {

class Input;

class SdlInput {
 public:
  /// The output's size in pixels and the window's in points (they differ on high-DPI).
  void SetGeometry(Vec2 outputPixels, Vec2 windowPoints);
  /// Applies one event to `input`. Returns false when the user asked to quit.
  bool Handle(const SDL_Event& event, Input& input);

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;

  Vec2 output_{0};
  Vec2 window_{0};
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
};

}  // namespace engine
