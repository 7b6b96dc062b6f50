/*
 * Builds a chain of surface, software renderer and render device, then draws each frame through it
 * into the surface's memory. The device is made last, so ok() holds only when the whole chain
 * stands; a failed step leaves the later links null. After Present, Capture copies the surface
 * out.
 */
#include "engine/sdl/offscreen_backend.h"

#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/surface_pixels.h"

namespace engine {

OffscreenBackend::OffscreenBackend(int width, int height, double frameSeconds)
    : frameSeconds_(frameSeconds) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) {
    log::Error("render", "cannot make a {}x{} offscreen image: {}", width, height, SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    log::Error("render", "cannot start the software renderer: {}", SDL_GetError());
    return;
  }
  device_ = std::make_unique<SdlRenderDevice>(renderer_);
}

OffscreenBackend::~OffscreenBackend() {
  device_.reset();  // its textures belong to the renderer
  // The renderer draws into the surface, so it must go first.
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

bool OffscreenBackend::PollEvents(Input& input) {
  if (surface_ != nullptr) {
    input.SetScreenSize(Vec2(static_cast<float>(surface_->w), static_cast<float>(surface_->h)));
  }
  return ok();
}

void OffscreenBackend::Present(Engine& engine) {
  if (!ok()) return;
  device_->BeginFrame();
  presenter_.Draw(engine, *device_);
  // SDL may queue draw calls; flushing runs them now, so that Capture finds the finished frame in
  // the surface.
  SDL_RenderFlush(renderer_);
}

TexturePtr OffscreenBackend::Capture() const {
  if (surface_ == nullptr) return nullptr;
  std::vector<std::uint8_t> pixels = CopyRgbaPixels(surface_);
  // The window shows no transparency: what was drawn is opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return std::make_shared<Texture>(surface_->w, surface_->h, std::move(pixels));
}

}  // namespace engine
