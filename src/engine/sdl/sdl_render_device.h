// SdlRenderDevice: the RenderDevice on an SDL_Renderer (a window's or an offscreen
// surface's). Textures are uploaded on first use and again when their version changes;
// uploads that no texture has used for a while are released. Triangles go through
// SDL_RenderGeometryRaw with straight-alpha blending; opaque textured draws skip blending.
// On the software renderer, triangle pairs that form upright rectangles are drawn as
// rectangle copies instead, which is what keeps a full frame within a few milliseconds.
// A see-through copy that is scaled or tinted (UI panels, coloured text) is prepared
// once as a cached image of its drawn size and colour and then blended plainly: SDL's
// software renderer scales, tints and blends in one step several times slower.
// Dependencies: SDL2. Threads: main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/render_device.h"

namespace engine {

class SdlRenderDevice : public RenderDevice {
 public:
  /// `renderer` stays owned by the caller and must outlive the device.
  explicit SdlRenderDevice(SDL_Renderer* renderer);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  /// Call once per frame before drawing; releases uploads unused for a few seconds.
  void BeginFrame();

  Vec2 OutputSize() const override;
  void Clear(Color color) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override;
  void SetClip(const PixelRect& rect) override;
  void ResetClip() override;

  size_t cachedTextureCount() const { return cache_.size(); }

 private:
  struct Upload {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    std::uint64_t lastUsedFrame = 0;
    bool opaque = false;  // every texel has alpha 255
  };
  Upload* Prepare(const Texture& texture);
  struct PreparedKey {
    std::uint64_t id, version;
    int srcX, srcY, srcW, srcH, w, h;
    std::uint32_t tint;  // RGBA bytes
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedKeyHash {
    size_t operator()(const PreparedKey& k) const;
  };
  struct Prepared {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsedFrame = 0;
  };
  // The part `key` of `texture` scaled to key.w x key.h and tinted, made on first use.
  SDL_Texture* PreparedCopy(const Texture& texture, const PreparedKey& key, SDL_Color tint);
  void DrawGeometry(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Upload> cache_;
  std::unordered_map<PreparedKey, Prepared, PreparedKeyHash> prepared_;
  std::vector<std::uint8_t> scratch_;
  std::vector<SDL_Color> colors_;
  std::vector<int> pending_;  // triangles waiting between rectangle copies
  bool software_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
