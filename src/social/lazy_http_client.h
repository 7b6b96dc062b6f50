// LazyHttpClient: the libcurl client on the engine's job queue, made at the first request,
// so a scene that never uses the social network starts no thread for it.
// Dependencies: online (CurlHttpClient), engine. Threads: main thread only.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "online/http/curl_http_client.h"

namespace social {

class LazyHttpClient : public online::HttpClient {
 public:
  void Send(online::HttpRequest request, online::HttpResponseHandler onDone) override {
    if (!client_)
      client_ = std::make_unique<online::CurlHttpClient>(engine::Engine::Instance().jobs());
    client_->Send(std::move(request), std::move(onDone));
  }

 private:
  std::unique_ptr<online::CurlHttpClient> client_;
};

}  // namespace social
