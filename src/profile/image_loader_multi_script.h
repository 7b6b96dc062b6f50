// ImageLoaderMultiScript: fetches pictures over HTTP (GET) and hands each back decoded, on
// the main thread; many downloads may be in flight at once. A failed download or a body
// that is not a PNG calls back with null and the reason, so the caller can count it and
// fall back to a picture of its own.
// Dependencies: engine (Texture, png), online (HttpClient). Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "online/http/http_client.h"

namespace profile {

class ImageLoaderMultiScript {
 public:
  /// The picture, or null with a one-line reason.
  using OnImage = std::function<void(engine::TexturePtr image, const std::string& error)>;

  /// Pictures larger than this are refused: far above a striker picture.
  static constexpr std::size_t kMaxImageBytes = 1u << 20;

  /// `http` null: the libcurl client on the engine's job queue, made at the first request.
  explicit ImageLoaderMultiScript(std::unique_ptr<online::HttpClient> http = nullptr);
  ~ImageLoaderMultiScript();

  /// Starts the download of `url`; `onImage` runs once (unless this loader is destroyed
  /// first).
  void Load(const std::string& url, OnImage onImage);

 private:
  std::unique_ptr<online::HttpClient> http_;
};

}  // namespace profile
