#include "engine/sdl/sdl_render_device.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {
// Uploads not drawn for this many frames are released (about five seconds at 60 Hz);
// a texture that comes back is simply uploaded again.
constexpr std::uint64_t kEvictAfterFrames = 300;

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f));
}
}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [id, upload] : cache_) SDL_DestroyTexture(upload.texture);
}

void SdlRenderDevice::BeginFrame() {
  ++frame_;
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
    upload.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.width(), texture.height());
    if (upload.texture == nullptr) {
      log::Error("render", "cannot create a {}x{} texture: {}", texture.width(), texture.height(),
                 SDL_GetError());
      cache_.erase(texture.id());
      return nullptr;
    }
  }
  SDL_SetTextureScaleMode(upload.texture, texture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_UpdateTexture(upload.texture, nullptr, texture.pixels().data(), texture.width() * 4);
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
  bool opaque = false;
  if (texture != nullptr) {
    Upload* upload = Prepare(*texture);
    if (upload == nullptr) return;
    sdlTexture = upload->texture;
    opaque = upload->opaque;
  }
  colors_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Color& c = vertices[i].color;
    colors_[i] = SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    opaque = opaque && colors_[i].a == 255;
  }
  if (sdlTexture != nullptr) {
    // Blending an opaque image changes nothing but costs a read per pixel.
    SDL_SetTextureBlendMode(sdlTexture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  const Vertex& first = vertices[0];
  SDL_RenderGeometryRaw(renderer_, sdlTexture, &first.position.x, sizeof(Vertex), colors_.data(),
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
