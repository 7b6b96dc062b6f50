// The window's events as the engine's single pointer: y flipped to a bottom-left origin,
// window points scaled to pixels on high-DPI displays, one finger or the mouse at a time,
// and SDL's touch-made mouse events not counted twice.
#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/input.h"

namespace engine {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class WindowInputTest : public ::testing::Test {
 protected:
  // A 540 x 960 point window drawn at twice the pixels (a high-DPI display).
  WindowInputTest() { events_.SetGeometry(Vec2(1080, 1920), Vec2(540, 960)); }
  SdlInput events_;
  Input input_;
};

TEST_F(WindowInputTest, MousePointsBecomePixelsFromTheBottomLeft) {
  ASSERT_TRUE(events_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60), input_));
  EXPECT_TRUE(input_.pointerDown());
  EXPECT_EQ(input_.pointerPosition(), Vec2(200, 1920 - 120));
  events_.Handle(Mouse(SDL_MOUSEMOTION, 10, 950), input_);
  EXPECT_EQ(input_.pointerPosition(), Vec2(20, 20));
  events_.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 950), input_);
  EXPECT_TRUE(input_.pointerUp());
  EXPECT_FALSE(input_.pointerHeld());
}

TEST_F(WindowInputTest, OnlyTheFirstFingerCountsAndTouchMiceAreDropped) {
  events_.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), input_);
  EXPECT_EQ(input_.pointerPosition(), Vec2(270, 960));
  // SDL's mouse copy of the touch, a second finger and the mouse are all ignored.
  events_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), input_);
  events_.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input_);
  events_.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), input_);
  events_.Handle(Mouse(SDL_MOUSEMOTION, 500, 900), input_);
  EXPECT_EQ(input_.pointerPosition(), Vec2(270, 960));
  events_.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), input_);
  EXPECT_TRUE(input_.pointerHeld());
  events_.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), input_);
  EXPECT_EQ(input_.pointerPosition(), Vec2(540, 1440));
  events_.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), input_);
  EXPECT_FALSE(input_.pointerHeld());
}

TEST_F(WindowInputTest, BackKeyFocusLossAndClosing) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  events_.Handle(key, input_);
  EXPECT_TRUE(input_.backPressed());
  input_.EndFrame();
  key.key.repeat = 1;  // a held key does not repeat the back action
  events_.Handle(key, input_);
  EXPECT_FALSE(input_.backPressed());

  // Losing the window while pressed releases the pointer.
  events_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), input_);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events_.Handle(focus, input_);
  EXPECT_FALSE(input_.pointerHeld());
  EXPECT_TRUE(input_.pointerUp());

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(events_.Handle(close, input_));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(events_.Handle(quit, input_));
}

}  // namespace
}  // namespace engine
