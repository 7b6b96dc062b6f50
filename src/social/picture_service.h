// PictureService: the pictures of players. It downloads a picture over HTTP (GET through
// the project's HttpClient), decodes it and hands it back on the main thread; a failed
// download, a body that is not a picture, or a picture narrower than 32 pixels (what the
// network answers for a user without one) gives the default player picture instead.
// Social-network pictures come from the Graph API host: host + "/" + id + "/picture" with
// "type=normal". Answers are kept by address, so the rows of a list that show the same
// friend ask once.
// Dependencies: online (HttpClient, CurlHttpClient), engine (Texture, png). Threads: main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "online/http/http_client.h"

namespace social {

class PictureService {
 public:
  using OnPicture = std::function<void(engine::TexturePtr picture)>;

  /// Narrower than this, a downloaded picture counts as none.
  static constexpr int kMinPictureWidth = 32;
  /// Larger answers are refused: far above a profile picture.
  static constexpr std::size_t kMaxPictureBytes = 1u << 20;

  /// `http` null: the libcurl client on the engine's job queue, made at the first request.
  PictureService(std::unique_ptr<online::HttpClient> http, std::string graphHost,
                 engine::TexturePtr defaultPicture);
  ~PictureService();

  /// The Graph API address of a user's picture, or "" when `fbId` is not a plain id
  /// (letters, digits, '_' and '-'): anything else could change the address's path.
  std::string GraphPictureURL(const std::string& fbId) const;
  /// Downloads `url`; `onPicture` runs once on the main thread, never with null.
  void Load(const std::string& url, OnPicture onPicture);
  const engine::TexturePtr& DefaultPicture() const { return defaultPicture_; }
  void SetGraphHost(std::string host) { graphHost_ = std::move(host); }

 private:
  void Finish(const std::string& url, engine::TexturePtr picture);

  std::unique_ptr<online::HttpClient> http_;
  std::string graphHost_;
  engine::TexturePtr defaultPicture_;
  std::unordered_map<std::string, engine::TexturePtr> done_;
  std::unordered_map<std::string, std::vector<OnPicture>> waiting_;
};

}  // namespace social
