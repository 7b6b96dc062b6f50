#include "engine/sdl/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/sdl/surface_pixels.h"

namespace engine::png {
namespace {

// An SDL stream that appends everything written to a string, so the encoder's output can
// be checked whole before a byte of it reaches the disk.
struct StringStream {
  std::string bytes;
  std::size_t position = 0;
};

StringStream& StreamOf(SDL_RWops* context) {
  return *static_cast<StringStream*>(context->hidden.unknown.data1);
}

Sint64 SDLCALL StreamSize(SDL_RWops* context) {
  return static_cast<Sint64>(StreamOf(context).bytes.size());
}

Sint64 SDLCALL StreamSeek(SDL_RWops* context, Sint64 offset, int whence) {
  StringStream& stream = StreamOf(context);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                        : static_cast<Sint64>(stream.bytes.size());
  if (offset < -base || offset > std::numeric_limits<Sint64>::max() - base)
    return SDL_SetError("seek out of range");
  stream.position = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(stream.position);
}

size_t SDLCALL StreamRead(SDL_RWops*, void*, size_t, size_t) {
  SDL_SetError("the stream is write-only");
  return 0;
}

size_t SDLCALL StreamWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
  StringStream& stream = StreamOf(context);
  if (size == 0 || count == 0) return 0;
  const std::size_t length = size * count;
  if (stream.bytes.size() < stream.position + length) stream.bytes.resize(stream.position + length);
  std::memcpy(stream.bytes.data() + stream.position, data, length);
  stream.position += length;
  return count;
}

int SDLCALL StreamClose(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}

// `surface` encoded as PNG, or false with SDL_image's error.
bool Encode(SDL_Surface* surface, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return false;
  StringStream stream;
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  const bool ok = IMG_SavePNG_RW(surface, rw, /*freedst=*/1) == 0;
  if (ok) out = std::move(stream.bytes);
  return ok;
}

}  // namespace

namespace {

// The image of a surface that SDL_image decoded, as RGBA; frees `loaded`.
TexturePtr FromSurface(SDL_Surface* loaded, const std::string& what) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    log::Warning("png", "cannot convert '{}': {}", what, SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> pixels = CopyRgbaPixels(rgba);
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace

TexturePtr Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    log::Warning("png", "cannot read '{}': {}", path, IMG_GetError());
    return nullptr;
  }
  return FromSurface(loaded, path);
}

TexturePtr Decode(const std::string& bytes, const std::string& name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    log::Warning("png", "cannot decode '{}': no image data", name);
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // Only PNG is asked for: other formats' decoders need not see bytes from the network.
  SDL_Surface* loaded = stream != nullptr ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
  if (loaded == nullptr) {
    log::Warning("png", "cannot decode '{}': {}", name, IMG_GetError());
    return nullptr;
  }
  return FromSurface(loaded, name);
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
  std::string bytes;
  const bool encoded = Encode(surface, bytes);
  SDL_FreeSurface(surface);
  if (!encoded) {
    log::Error("png", "cannot write '{}': {}", path, IMG_GetError());
    return false;
  }
  // A picture is for sharing, so it gets the usual rights of a new file; and a name that
  // is a link or a device is never replaced by a picture.
  file_io::WriteOptions options;
  options.ownerOnly = false;
  options.onlyOverRegularFile = true;
  std::string error;
  if (!file_io::WriteFileAtomically(path, bytes, &error, options)) {
    log::Error("png", "{}", error);
    return false;
  }
  return true;
}

}  // namespace engine::png
