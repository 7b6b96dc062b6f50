// SocialPlatform: where the game finds the social network's client library and the push
// messaging library for the whole run (SocialPlatform::Instance().Sdk()), as it would find
// the platform's own. On this machine both are the stand-ins over carrom-server; tests put
// scripted ones in. The object is made once at start-up and lives as long as the scene.
// Dependencies: social_sdk.h. Threads: main thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "social/social_sdk.h"

namespace social {

class SocialPlatform : public engine::Component {
 public:
  SocialPlatform(std::unique_ptr<SocialSdk> sdk, std::unique_ptr<PushMessaging> push);
  ~SocialPlatform() override;

  static SocialPlatform& Instance();
  static bool HasInstance();

  SocialSdk& Sdk() { return *sdk_; }
  PushMessaging& Push() { return *push_; }

 private:
  std::unique_ptr<SocialSdk> sdk_;
  std::unique_ptr<PushMessaging> push_;
};

}  // namespace social
