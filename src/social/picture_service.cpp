/*
 * Turns a picture address into a texture, with at most one download per address on its way at a
 * time. Load answers at once from done_ when it can; otherwise it queues the callback in waiting_,
 * and the first in the queue sends the request. The response is decoded and checked, then Finish
 * stores it and answers the whole queue, with the default picture standing for a failure.
 */
#include "social/picture_service.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/png_io.h"
#include "online/http/curl_http_client.h"

namespace social {

namespace {

constexpr std::string_view kTag = "pictures";

bool IsPlainId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

PictureService::PictureService(std::unique_ptr<online::HttpClient> http, std::string graphHost,
                               engine::TexturePtr defaultPicture)
    : http_(std::move(http)), graphHost_(std::move(graphHost)), defaultPicture_(std::move(defaultPicture)) {}

PictureService::~PictureService() = default;

std::string PictureService::GraphPictureURL(const std::string& fbId) const {
  if (graphHost_.empty() || !IsPlainId(fbId)) return {};
  return graphHost_ + "/" + fbId + "/picture?type=normal";
}

void PictureService::Load(const std::string& url, OnPicture onPicture) {
  // A kept picture is handed over before Load returns, so callers must be ready for their callback
  // to run inside the call.
  if (auto it = done_.find(url); it != done_.end()) {
    onPicture(it->second);
    return;
  }
  if (url.empty()) {
    onPicture(defaultPicture_);
    return;
  }
  // The callback is queued before Send, so Finish finds it however soon the answer comes.
  std::vector<OnPicture>& waiting = waiting_[url];
  waiting.push_back(std::move(onPicture));
  if (waiting.size() > 1) return;  // already on its way
  if (!http_) http_ = std::make_unique<online::CurlHttpClient>(engine::Engine::Instance().jobs());
  online::HttpRequest request;
  request.method = online::HttpMethod::Get;
  request.url = url;
  request.maxResponseBytes = kMaxPictureBytes;
  http_->Send(std::move(request), [this, url](online::HttpResponse response) {
    engine::TexturePtr picture;
    if (!response.ok) {
      engine::log::Info(kTag, "no picture from {}: {}", url, response.error);
    } else {
      picture = engine::png::Decode(response.body, url);
      if (picture == nullptr) engine::log::Info(kTag, "{} is not a PNG picture", url);
    }
    if (picture != nullptr && picture->width() < kMinPictureWidth) picture = nullptr;
    Finish(url, picture != nullptr ? picture : defaultPicture_);
  });
}

void PictureService::Finish(const std::string& url, engine::TexturePtr picture) {
  // Only real pictures are kept: a server that was down may answer the next time.
  if (picture != defaultPicture_) done_[url] = picture;
  // The queue is taken out of the map before the callbacks run: one of them may call Load for the
  // same address, which must start a fresh queue and not alter the vector being walked.
  std::vector<OnPicture> waiting = std::move(waiting_[url]);
  waiting_.erase(url);
  for (OnPicture& done : waiting) done(picture);
}

}  // namespace social
