// PNG files through SDL_image: reading an image into a Texture and writing pixels out.
// Writing encodes the whole image in memory, then replaces the target atomically
// (file_io.h): every write, the flush to disk and the rename are checked, so a full disk
// or an interrupted write leaves the old picture, never a truncated one. Only a regular
// file is ever replaced: a symbolic link or a device at the path is refused.
// Failures log one line with the reason and return false / null.
// Dependencies: SDL2, SDL2_image. Threads: any (no shared state).
#pragma once

#include <string>

#include "engine/render/texture.h"

namespace engine::png {

/// The image at `path` as straight-alpha RGBA, or null when it cannot be read.
TexturePtr Load(const std::string& path);
/// The PNG image in `bytes` (a download) as straight-alpha RGBA, or null when it is not
/// one; `name` only names it in the log line.
TexturePtr Decode(const std::string& bytes, const std::string& name);
/// Writes `image` to `path`. Returns false (and leaves `path` as it was) on failure.
bool Save(const Texture& image, const std::string& path);

}  // namespace engine::png
