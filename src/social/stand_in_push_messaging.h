// StandInPushMessaging: the push-messaging client library (PushMessaging) over the push
// service of carrom-server: at Subscribe it registers this device ("push/register") under
// a random name of its own, kept in the profile's credential store, and hands the token
// the service issued to `onToken`. The same device gets the same token back at every start.
// The stand-in delivers no messages; `onMessage` is kept for when it does.
// Dependencies: online (HttpClient), engine (json, credentials, random, log).
// Threads: main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/http/http_client.h"
#include "social/social_sdk.h"
#include "social/stand_in_social_service.h"

namespace social {

class StandInPushMessaging : public PushMessaging {
 public:
  struct Options {
    /// The push service's base address, ending in "/" ("http://127.0.0.1:PORT/"); empty:
    /// the "backendBaseUrl" setting at Subscribe.
    std::string serviceUrl;
    std::unique_ptr<online::HttpClient> http;  ///< nullptr: the libcurl client
    SocialKeyRing deviceName = SocialKeyRing::Default("pushDeviceId");
  };

  explicit StandInPushMessaging(Options options);
  ~StandInPushMessaging() override;

  void Subscribe(std::function<void(const std::string& token)> onToken,
                 std::function<void(const std::string& from)> onMessage) override;

  /// The token issued ("" until one arrives).
  const std::string& Token() const { return token_; }

 private:
  std::string DeviceId();

  std::string serviceUrl_;
  std::unique_ptr<online::HttpClient> http_;
  SocialKeyRing deviceName_;
  std::function<void(const std::string&)> onMessage_;
  std::string token_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace social
