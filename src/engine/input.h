// Input: the single pointer (left mouse button or first finger), the back key and the
// keyboard's text (what was typed this frame, erase and enter presses) for text fields.
// A backend fills it at the start of each frame; tests inject the same events. The
// "went down" and "went up" flags and the back key last for exactly one frame.
// Screen positions are pixels from the bottom-left corner, y up.
// Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

class Input {
 public:
  // What game code reads.
  Vec2 pointerPosition() const { return position_; }
  bool pointerDown() const { return wentDown_; }  // pressed during this frame
  bool pointerHeld() const { return held_; }      // pressed now
  bool pointerUp() const { return wentUp_; }      // released during this frame
  bool backPressed() const { return back_; }
  /// Text typed during this frame (UTF-8), for the focused text field.
  const std::string& typedText() const { return typed_; }
  /// Erase (backspace) presses during this frame, key repeats included.
  int erasePresses() const { return erases_; }
  bool enterPressed() const { return enter_; }
  bool tabPressed() const { return tab_; }
  /// Window size in pixels.
  Vec2 screenSize() const { return screenSize_; }

  // What a backend or a test writes.
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  void PressBack() { back_ = true; }
  void TypeText(std::string_view utf8) { typed_ += utf8; }
  void PressErase() { ++erases_; }
  void PressEnter() { enter_ = true; }
  void PressTab() { tab_ = true; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }

  /// Clears the one-frame flags; the engine calls it after each frame.
  void EndFrame();

 private:
  Vec2 position_{0};
  Vec2 screenSize_{720, 1280};
  bool wentDown_ = false;
  bool held_ = false;
  bool wentUp_ = false;
  bool back_ = false;
  std::string typed_;
  int erases_ = 0;
  bool enter_ = false;
  bool tab_ = false;
};

}  // namespace engine
