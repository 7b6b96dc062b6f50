// Texture: an RGBA image held in memory. Code-generated images (board, discs, UI shapes)
// and decoded PNGs are both Textures; a RenderDevice uploads one lazily and re-uploads it
// when its version changes.
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture {
 public:
  /// `rgba` holds width * height * 4 bytes, rows from the top, straight (not premultiplied) alpha.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  /// A blank (transparent) image.
  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Writable pixels; call MarkChanged() after editing them.
  std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
  void MarkChanged() { ++version_; }

  /// Unique per Texture for the life of the process; devices cache uploads by it.
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  /// Bilinear filtering when scaled (default) or nearest-neighbour.
  bool smooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool smooth_ = true;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
