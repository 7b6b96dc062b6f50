/*
 * Builds images whose buffer always fits their size: short pixel data is padded with zero bytes
 * and longer data is cut.
 */
#include "engine/render/texture.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so concurrent constructions get distinct ids.
std::atomic<std::uint64_t> g_nextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), pixels_(std::move(rgba)),
      id_(g_nextTextureId++) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0);
}

Texture::Texture(int width, int height) : Texture(width, height, {}) {}

}  // namespace engine
