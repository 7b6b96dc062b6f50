// PNG files through SDL_image: reading an image into a Texture and writing pixels out.
// Writing goes to a temporary file that replaces the target only once it is complete,
// so an interrupted write never leaves a half-written image under the real name.
// Failures log one line with the reason and return false / null.
// Dependencies: SDL2, SDL2_image. Threads: any (no shared state).
#pragma once

#include <string>

#include "engine/render/texture.h"

namespace engine::png {

/// The image at `path` as straight-alpha RGBA, or null when it cannot be read.
TexturePtr Load(const std::string& path);
/// Writes `image` to `path`. Returns false (and leaves `path` as it was) on failure.
bool Save(const Texture& image, const std::string& path);

}  // namespace engine::png
