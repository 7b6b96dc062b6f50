// OffscreenBackend: draws every frame with SDL's software renderer into an image in
// memory instead of a window, so screenshots need no display, no GPU and no audio
// device, and the same scene gives the same pixels on every run. Each frame lasts a
// fixed length of virtual time, like the headless backend.
// Dependencies: SDL2 (no video subsystem needed). Threads: main thread only.
#pragma once

#include <memory>

#include <SDL.h>

#include "engine/backend.h"
#include "engine/render/texture.h"
#include "engine/sdl/frame_presenter.h"
#include "engine/sdl/sdl_render_device.h"

namespace engine {

class OffscreenBackend : public Backend {
 public:
  /// A `width` x `height` pixel output. Check ok() before use.
  OffscreenBackend(int width, int height, double frameSeconds = 1.0 / 60.0);
  ~OffscreenBackend() override;
  OffscreenBackend(const OffscreenBackend&) = delete;
  OffscreenBackend& operator=(const OffscreenBackend&) = delete;

  bool ok() const { return device_ != nullptr; }
  bool PollEvents(Input& input) override;
  double FrameSeconds() override { return frameSeconds_; }
  void Present(Engine& engine) override;

  /// The pixels of the last frame drawn, as they would appear in the window.
  TexturePtr Capture() const;
  SdlRenderDevice& device() { return *device_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  FramePresenter presenter_;
  double frameSeconds_;
};

}  // namespace engine
