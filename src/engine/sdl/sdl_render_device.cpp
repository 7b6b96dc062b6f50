#include "engine/sdl/sdl_render_device.h"

#include <cmath>

#include "engine/log.h"
#include "engine/sdl/quad_as_rect.h"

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
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
  // Filtering in software costs several times a plain copy; the game's textures are made
  // at about their on-screen size, where it would change little.
  SDL_SetTextureScaleMode(upload.texture,
                          texture.smooth() && !software_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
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
      // A copy within a pixel of its texture's size is drawn unscaled: the software
      // renderer blits those several times faster, and the difference cannot be seen.
      if (r.srcW > 0 && std::fabs(r.w - static_cast<float>(r.srcW)) <= 1.0f &&
          std::fabs(r.h - static_cast<float>(r.srcH)) <= 1.0f) {
        r.x = std::round(r.x + (r.w - static_cast<float>(r.srcW)) * 0.5f);
        r.y = std::round(r.y + (r.h - static_cast<float>(r.srcH)) * 0.5f);
        r.w = static_cast<float>(r.srcW);
        r.h = static_cast<float>(r.srcH);
      }
      // The software renderer scales a copy that crosses the output's edge through a
      // temporary image of the whole copy; cut it to what is visible first.
      if (!ClipRect(r, output.x, output.y)) continue;
      const SDL_FRect dst{r.x, r.y, r.w, r.h};
      if (sdlTexture != nullptr) {
        const SDL_Rect src{r.srcX, r.srcY, r.srcW, r.srcH};
        SDL_SetTextureColorMod(sdlTexture, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b));
        SDL_SetTextureAlphaMod(sdlTexture, ToByte(r.color.a));
        SDL_RenderCopyF(renderer_, sdlTexture, &src, &dst);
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
