// Copies the pixels of an SDL surface, whatever its 32-bit layout, into a tightly packed
// RGBA buffer (rows from the top, no padding), the layout of engine::Texture.
// Dependencies: SDL2. Threads: any.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

/// Empty when the surface's format cannot be converted.
std::vector<std::uint8_t> CopyRgbaPixels(SDL_Surface* surface);

}  // namespace engine
