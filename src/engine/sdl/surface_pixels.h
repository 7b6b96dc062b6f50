// Copies the pixels of an SDL surface in RGBA32 format into a tightly packed buffer
// (rows from the top, no padding), the layout of engine::Texture.
// Dependencies: SDL2. Threads: any.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

/// `surface` must be SDL_PIXELFORMAT_RGBA32.
std::vector<std::uint8_t> CopyRgbaPixels(SDL_Surface* surface);

}  // namespace engine
