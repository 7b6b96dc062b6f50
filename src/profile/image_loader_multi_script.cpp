/*
 * Turns a URL into one HTTP GET whose answer is decoded as PNG and passed to the caller's
 * callback, as either a texture or a reason.
 */
#include "profile/image_loader_multi_script.h"

#include <utility>

#include "engine/engine.h"
#include "engine/sdl/png_io.h"
#include "online/http/curl_http_client.h"

namespace profile {

ImageLoaderMultiScript::ImageLoaderMultiScript(std::unique_ptr<online::HttpClient> http)
    : http_(std::move(http)) {}

ImageLoaderMultiScript::~ImageLoaderMultiScript() = default;

void ImageLoaderMultiScript::Load(const std::string& url, OnImage onImage) {
  // The client is made here and not in the constructor, which therefore needs no engine. Later
  // calls reuse it.
  if (!http_) http_ = std::make_unique<online::CurlHttpClient>(engine::Engine::Instance().jobs());
  online::HttpRequest request;
  request.method = online::HttpMethod::Get;
  request.url = url;
  request.maxResponseBytes = kMaxImageBytes;
  http_->Send(std::move(request), [url, onImage = std::move(onImage)](online::HttpResponse response) {
    if (!response.ok) {
      onImage(nullptr, response.error.empty() ? "no answer" : response.error);
      return;
    }
    engine::TexturePtr image = engine::png::Decode(response.body, url);
    onImage(image, image ? std::string() : "not a PNG picture");
  });
}

}  // namespace profile
