#include "engine/sdl/sdl_render_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/sdl/quad_as_rect.h"

namespace engine {

namespace {
// Uploads not drawn for this many frames are released (about five seconds at 60 Hz);
// a texture that comes back is simply uploaded again.
constexpr std::uint64_t kEvictAfterFrames = 300;
constexpr std::uint64_t kEvictPreparedAfterFrames = 2;
// Larger copies are drawn with SDL's own scaling and tint rather than prepared.
constexpr int kMaxPreparedPixels = 1 << 21;

// Textures are kept in the renderer's native 32-bit layout, for which SDL has its fast
// blending and copying routines; Texture pixels are converted on upload.
constexpr Uint32 kDeviceFormat = SDL_PIXELFORMAT_ARGB8888;

void UploadPixels(SDL_Texture* target, const std::uint8_t* rgba, int w, int h) {
  std::vector<std::uint8_t> native(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, kDeviceFormat, native.data(), w * 4);
  SDL_UpdateTexture(target, nullptr, native.data(), w * 4);
}

void SnapToPixels(ScreenRect& r) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  r.w = std::round(r.x + r.w) - x0;
  r.h = std::round(r.y + r.h) - y0;
  r.x = x0;
  r.y = y0;
}

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f));
}
}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, upload] : cache_) SDL_DestroyTexture(upload.texture);
  for (auto& [key, copy] : prepared_) SDL_DestroyTexture(copy.texture);
}

void SdlRenderDevice::BeginFrame() {
  ++frame_;
  // Prepared copies of animated elements change every frame; keep only recent ones.
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (frame_ - it->second.lastUsedFrame > kEvictPreparedAfterFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = prepared_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsedFrame > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

Vec2 SdlRenderDevice::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderDevice::Clear(Color color) {
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer_);
}

SdlRenderDevice::Upload* SdlRenderDevice::Prepare(const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
  Upload& upload = cache_[texture.id()];
  upload.lastUsedFrame = frame_;
  if (upload.texture != nullptr && upload.version == texture.version()) return &upload;

  if (upload.texture != nullptr) {
    int w = 0, h = 0;
    SDL_QueryTexture(upload.texture, nullptr, nullptr, &w, &h);
    if (w != texture.width() || h != texture.height()) {
      SDL_DestroyTexture(upload.texture);
      upload.texture = nullptr;
    }
  }
  if (upload.texture == nullptr) {
    upload.texture = SDL_CreateTexture(renderer_, kDeviceFormat, SDL_TEXTUREACCESS_STATIC,
                                       texture.width(), texture.height());
    if (upload.texture == nullptr) {
      log::Error("render", "cannot create a {}x{} texture: {}", texture.width(), texture.height(),
                 SDL_GetError());
      cache_.erase(texture.id());
      return nullptr;
    }
  }
  // Filtering in software costs several times a plain copy; the game's textures are made
  // at about their on-screen size, where it would change little.
  SDL_SetTextureScaleMode(upload.texture,
                          texture.smooth() && !software_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  UploadPixels(upload.texture, texture.pixels().data(), texture.width(), texture.height());
  upload.version = texture.version();
  upload.opaque = true;
  const auto& px = texture.pixels();
  for (size_t i = 3; i < px.size(); i += 4) {
    if (px[i] != 255) {
      upload.opaque = false;
      break;
    }
  }
  return &upload;
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  SDL_Texture* sdlTexture = nullptr;
  bool opaque = true;
  if (texture != nullptr) {
    Upload* upload = Prepare(*texture);
    if (upload == nullptr) return;
    sdlTexture = upload->texture;
    opaque = upload->opaque;
  }
  for (const Vertex& v : vertices) opaque = opaque && v.color.a >= 1.0f;
  if (sdlTexture != nullptr) {
    // Blending an opaque image changes nothing but costs a read per pixel.
    SDL_SetTextureBlendMode(sdlTexture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  if (!software_) {
    DrawGeometry(sdlTexture, vertices, indices);
    return;
  }

  // Rectangles go out as copies, everything else as triangles, in the order given.
  const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
  pending_.clear();
  const Vec2 output = OutputSize();
  size_t i = 0;
  while (i + 3 <= indices.size()) {
    ScreenRect r;
    if (i + 6 <= indices.size() && QuadAsRect(vertices, indices.subspan(i, 6), tw, th, r)) {
      DrawGeometry(sdlTexture, vertices, pending_);
      pending_.clear();
      i += 6;
      // Whole-pixel edges, rounded alike for every rectangle, so that neighbours (the
      // slices of a UI panel) meet without gaps or overlaps; a copy that then matches its
      // texture's size is blitted unscaled, several times faster.
      SnapToPixels(r);
      // The software renderer scales a copy that crosses the output's edge through a
      // temporary image of the whole copy; cut it to what is visible first.
      if (!ClipRect(r, output.x, output.y)) continue;
      SnapToPixels(r);
      const SDL_FRect dst{r.x, r.y, r.w, r.h};
      if (sdlTexture != nullptr) {
        SDL_Rect src{r.srcX, r.srcY, r.srcW, r.srcH};
        SDL_Texture* source = sdlTexture;
        const int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
        const SDL_Color tint{ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b), ToByte(r.color.a)};
        const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
        if (!opaque && (tinted || w != r.srcW || h != r.srcH) && w > 0 && h > 0 && w * h <= kMaxPreparedPixels) {
          const PreparedKey key{texture->id(), texture->version(), r.srcX, r.srcY, r.srcW, r.srcH, w, h,
                                std::uint32_t{tint.r} << 24 | std::uint32_t{tint.g} << 16 |
                                    std::uint32_t{tint.b} << 8 | std::uint32_t{tint.a}};
          if (SDL_Texture* prepared = PreparedCopy(*texture, key, tint)) {
            source = prepared;
            src = SDL_Rect{0, 0, w, h};
          }
        }
        const bool baked = source != sdlTexture;
        SDL_SetTextureColorMod(source, baked ? 255 : tint.r, baked ? 255 : tint.g, baked ? 255 : tint.b);
        SDL_SetTextureAlphaMod(source, baked ? 255 : tint.a);
        SDL_RenderCopyF(renderer_, source, &src, &dst);
      } else {
        SDL_SetRenderDrawColor(renderer_, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b), ToByte(r.color.a));
        SDL_RenderFillRectF(renderer_, &dst);
      }
      continue;
    }
    pending_.insert(pending_.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                    indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    i += 3;
  }
  DrawGeometry(sdlTexture, vertices, pending_);
}

size_t SdlRenderDevice::PreparedKeyHash::operator()(const PreparedKey& k) const {
  size_t h = std::hash<std::uint64_t>()(k.id * 1000003u + k.version);
  for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.w, k.h}) h = h * 31u + static_cast<size_t>(v);
  h = h * 31u + k.tint;
  return h;
}

SDL_Texture* SdlRenderDevice::PreparedCopy(const Texture& texture, const PreparedKey& key, SDL_Color tint) {
  auto it = prepared_.find(key);
  if (it != prepared_.end()) {
    it->second.lastUsedFrame = frame_;
    return it->second.texture;
  }
  // Nearest texel, as the renderer itself would sample, times the tint.
  scratch_.resize(static_cast<size_t>(key.w) * static_cast<size_t>(key.h) * 4);
  const auto& px = texture.pixels();
  const int mul[4] = {tint.r, tint.g, tint.b, tint.a};
  for (int y = 0; y < key.h; ++y) {
    const int sy = key.srcY + std::min(key.srcH - 1, y * key.srcH / key.h);
    for (int x = 0; x < key.w; ++x) {
      const int sx = key.srcX + std::min(key.srcW - 1, x * key.srcW / key.w);
      const std::uint8_t* in = &px[(static_cast<size_t>(sy) * static_cast<size_t>(texture.width()) + static_cast<size_t>(sx)) * 4];
      std::uint8_t* out = &scratch_[(static_cast<size_t>(y) * static_cast<size_t>(key.w) + static_cast<size_t>(x)) * 4];
      for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((in[c] * mul[c] + 127) / 255);
    }
  }
  SDL_Texture* copy = SDL_CreateTexture(renderer_, kDeviceFormat, SDL_TEXTUREACCESS_STATIC, key.w, key.h);
  if (copy == nullptr) return nullptr;
  UploadPixels(copy, scratch_.data(), key.w, key.h);
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  prepared_[key] = Prepared{copy, frame_};
  return copy;
}

void SdlRenderDevice::DrawGeometry(SDL_Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
  if (indices.empty()) return;
  colors_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Color& c = vertices[i].color;
    colors_[i] = SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  }
  const Vertex& first = vertices[0];
  SDL_RenderGeometryRaw(renderer_, texture, &first.position.x, sizeof(Vertex), colors_.data(),
                        sizeof(SDL_Color), &first.uv.x, sizeof(Vertex),
                        static_cast<int>(vertices.size()), indices.data(),
                        static_cast<int>(indices.size()), sizeof(int));
}

void SdlRenderDevice::SetClip(const PixelRect& rect) {
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::ResetClip() { SDL_RenderSetClipRect(renderer_, nullptr); }

}  // namespace engine
