/*
 * Routes each SDL event through one switch into calls on Input, converting positions with the
 * sizes last stored by SetGeometry. Two flags, at most one of them set, record whether the mouse
 * or a finger owns the pointer, and a press sets the flag that its release needs. Sizes must
 * therefore be set before pointer events and refreshed when the output or window changes.
 */
#include "engine/sdl/sdl_input.h"

#include "engine/input.h"

namespace engine {

void SdlInput::SetGeometry(Vec2 outputPixels, Vec2 windowPoints) {
  output_ = outputPixels;
  window_ = windowPoints;
}

// With a 1600x1200 output and an 800x600 window, (100, 50) scales to (200, 100) and flips to (200,
// 1100). A zero window size falls back to scale 1 instead of dividing by zero.
Vec2 SdlInput::FromWindow(float x, float y) const {
  const float sx = window_.x > 0 ? output_.x / window_.x : 1.0f;
  const float sy = window_.y > 0 ? output_.y / window_.y : 1.0f;
  return Vec2(x * sx, output_.y - y * sy);
}

// SDL reports touches as fractions of the window, 0 to 1, so the window size plays no part.
Vec2 SdlInput::FromTouch(float x, float y) const { return Vec2(x * output_.x, output_.y - y * output_.y); }

bool SdlInput::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      // A press that loses the window (alt-tab, a dialog) must not stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.pointerHeld()) {
        // The event carries no position, so the last one is used; with the flags cleared, a late
        // release is ignored.
        input.PointerUp(input.pointerPosition());
        mouseDown_ = fingerDown_ = false;
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
        input.PressBack();
      }
      // Unlike the other keys, key repeat counts here, so holding it keeps erasing.
      if (e.key.keysym.sym == SDLK_BACKSPACE) input.PressErase();
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
        input.PressEnter();
      if (!e.key.repeat && e.key.keysym.sym == SDLK_TAB) input.PressTab();
      break;
    case SDL_TEXTINPUT:
      input.TypeText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      input.PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      input.PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
      if (fingerDown_ || mouseDown_) break;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      input.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) input.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      input.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    default:
      break;
  }
  return true;
}

}  // namespace engine
