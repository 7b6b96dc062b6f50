#include "engine/sdl/sdl_window_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/sdl/png_io.h"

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

bool SdlWindowBackend::PollEvents(Input& input) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 output(static_cast<float>(ow), static_cast<float>(oh));
  input.SetScreenSize(output);
  events_.SetGeometry(output, Vec2(static_cast<float>(ww), static_cast<float>(wh)));
  SDL_Event e;
  bool running = true;
  while (SDL_PollEvent(&e)) running = events_.Handle(e, input) && running;
  return running;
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
  if (!capturePath_.empty()) WriteCapture();
  SDL_RenderPresent(renderer_);
  Pace();
}

void SdlWindowBackend::WriteCapture() {
  const std::string path = std::move(capturePath_);
  capturePath_.clear();
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
    log::Warning("window", "cannot capture the window: {}", SDL_GetError());
    return;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0) {
    log::Warning("window", "cannot capture the window: {}", SDL_GetError());
    return;
  }
  // The window shows no transparency: what was drawn is opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  if (png::Save(Texture(width, height, std::move(pixels)), path))
    log::Info("window", "wrote {} ({}x{})", path, width, height);
}

}  // namespace engine
