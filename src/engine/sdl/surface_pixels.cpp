#include "engine/sdl/surface_pixels.h"

#include <cassert>
#include <cstring>

namespace engine {

std::vector<std::uint8_t> CopyRgbaPixels(SDL_Surface* surface) {
  assert(surface->format->format == SDL_PIXELFORMAT_RGBA32);
  const size_t row = static_cast<size_t>(surface->w) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<size_t>(surface->h));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * row,
                static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                row);
  }
  SDL_UnlockSurface(surface);
  return pixels;
}

}  // namespace engine
