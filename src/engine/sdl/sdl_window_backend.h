// SdlWindowBackend: the game in a desktop window. A resizable, high-DPI-aware window
// (portrait, phone-shaped by default) with a vsynced renderer; the event pump feeds the
// single pointer (left mouse button, or the first finger on a touch screen; further
// fingers are ignored), the back key (Escape, or the platform's back button) and the
// window's pixel size into Input. Frames are paced at the display's refresh rate even
// where vsync is unavailable. Closing the window ends the run.
// Audio is opened separately (engine/audio).
// Dependencies: SDL2. Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/backend.h"
#include "engine/sdl/frame_presenter.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_render_device.h"

namespace engine {

struct WindowSettings {
  int width = 540;  // window size in screen points (pixels on a display without scaling)
  int height = 960;
  std::string title = "Carrom";
};

class SdlWindowBackend : public Backend {
 public:
  /// Opens the window. Returns null and sets `error` (one line) when no display can be
  /// used: no X11 or Wayland session, or only SDL's invisible drivers.
  static std::unique_ptr<SdlWindowBackend> Open(const WindowSettings& settings, std::string& error);
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  bool PollEvents(Input& input) override;
  double FrameSeconds() override;
  void Present(Engine& engine) override;

  /// Writes the next frame that the window shows to `path` as PNG (read back from the
  /// renderer before it is presented). The result is logged.
  void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }

 private:
  void WriteCapture();

  SdlWindowBackend() = default;
  void Pace();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  FramePresenter presenter_;
  SdlInput events_;
  bool vsync_ = false;
  double period_ = 1.0 / 60.0;  // seconds per display refresh
  std::uint64_t frameStart_ = 0;
  std::string capturePath_;
};

}  // namespace engine
