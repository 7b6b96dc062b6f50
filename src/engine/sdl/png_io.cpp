#include "engine/sdl/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/sdl/surface_pixels.h"

namespace engine::png {

TexturePtr Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    log::Warning("png", "cannot read '{}': {}", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    log::Warning("png", "cannot convert '{}': {}", path, SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> pixels = CopyRgbaPixels(rgba);
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return texture;
}

bool Save(const Texture& image, const std::string& path) {
  if (image.width() <= 0 || image.height() <= 0) {
    log::Error("png", "cannot write '{}': the image is empty", path);
    return false;
  }
  // SDL only reads the pixels; the cast drops a const the C interface does not know.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.pixels().data()), image.width(), image.height(), 32,
      image.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    log::Error("png", "cannot write '{}': {}", path, SDL_GetError());
    return false;
  }
  const std::string temporary = path + ".part";
  const bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!written) {
    log::Error("png", "cannot write '{}': {}", path, IMG_GetError());
    std::remove(temporary.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    log::Error("png", "cannot write '{}': {}", path, ec.message());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine::png
