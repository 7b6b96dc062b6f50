#include "engine/sdl/sdl_window_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"

namespace engine {

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const WindowSettings& settings,
                                                         std::string& error) {
  // Touch is followed as touch (first finger only), not as a second, synthetic mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Without a session SDL would probe every driver (printing its own complaints) and end
  // on one that draws nowhere. A driver named in SDL_VIDEODRIVER is still tried.
  const bool noSession = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
  if (noSession && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    error = "no display available (no X11 or Wayland session)";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("no display available ({})", SDL_GetError());
    return nullptr;
  }
  // SDL falls back to drivers that draw nowhere; a window nobody can see is no use.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = noSession ? "no display available (no X11 or Wayland session)"
                      : fmt::format("no display available (video driver '{}')", driver ? driver : "none");
    return nullptr;
  }

  std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());
  int w = std::max(settings.width, 64), h = std::max(settings.height, 64);
  // A phone-shaped window taller than the screen is shrunk to fit, keeping its shape.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 92 / 100) {
    const double k = usable.h * 0.92 / h;
    w = static_cast<int>(w * k);
    h = static_cast<int>(h * k);
  }
  b->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (b->window_ == nullptr) {
    error = fmt::format("cannot open a window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(b->window_, 180, 240);
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (b->renderer_ == nullptr) {
    log::Warning("sdl", "no accelerated renderer ({}); drawing in software", SDL_GetError());
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (b->renderer_ == nullptr) {
    error = fmt::format("cannot draw in the window: {}", SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0) {
    b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log::Info("sdl", "window {}x{} on '{}' with the {} renderer{}", w, h, driver, info.name,
              b->vsync_ ? ", vsync" : "");
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(b->window_)), &mode) == 0 &&
      mode.refresh_rate > 0) {
    b->period_ = 1.0 / mode.refresh_rate;
  }
  b->device_ = std::make_unique<SdlRenderDevice>(b->renderer_);
  b->frameStart_ = SDL_GetPerformanceCounter();
  return b;
}

SdlWindowBackend::~SdlWindowBackend() {
  device_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindowBackend::FromWindow(float x, float y) const {
  const float sx = windowPoints_.x > 0 ? output_.x / windowPoints_.x : 1.0f;
  const float sy = windowPoints_.y > 0 ? output_.y / windowPoints_.y : 1.0f;
  return Vec2(x * sx, output_.y - y * sy);
}

Vec2 SdlWindowBackend::FromTouch(float x, float y) const {
  return Vec2(x * output_.x, output_.y - y * output_.y);
}

bool SdlWindowBackend::PollEvents(Input& input) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  output_ = Vec2(static_cast<float>(ow), static_cast<float>(oh));
  windowPoints_ = Vec2(static_cast<float>(ww), static_cast<float>(wh));
  input.SetScreenSize(output_);

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        // A press that loses the window (alt-tab, a dialog) must not stay held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.pointerHeld()) {
          input.PointerUp(input.pointerPosition());
          mouseDown_ = fingerDown_ = false;
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
          input.PressBack();
        }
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
        if (fingerDown_ || mouseDown_) break;  // multi-touch is off: only the first finger counts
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
  }
  return true;
}

double SdlWindowBackend::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - frameStart_) / static_cast<double>(SDL_GetPerformanceFrequency());
  frameStart_ = now;
  return seconds;
}

void SdlWindowBackend::Pace() {
  // Without vsync (or where the driver ignores it) wait out the rest of the refresh
  // period, so the game neither spins a core nor runs faster than the display shows.
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const double remaining = period_ - elapsed;
  if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
}

void SdlWindowBackend::Present(Engine& engine) {
  device_->BeginFrame();
  presenter_.Draw(engine, *device_);
  SDL_RenderPresent(renderer_);
  Pace();
}

}  // namespace engine
