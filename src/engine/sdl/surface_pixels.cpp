/*
 * Converts a surface of any size into packed RGBA bytes in one call; source and destination
 * strides are passed separately because the surface's rows may be padded.
 */
#include "engine/sdl/surface_pixels.h"


namespace engine {

std::vector<std::uint8_t> CopyRgbaPixels(SDL_Surface* surface) {
  const size_t row = static_cast<size_t>(surface->w) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<size_t>(surface->h));
  SDL_LockSurface(surface);
  const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                          surface->pitch, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                          static_cast<int>(row));
  SDL_UnlockSurface(surface);
  // A failed conversion gives an empty vector, not a zero-filled image.
  if (converted != 0) pixels.clear();
  return pixels;
}

}  // namespace engine
