#include "social/social_platform.h"

#include <cassert>

namespace social {
namespace {

SocialPlatform* instance = nullptr;

}  // namespace

SocialPlatform::SocialPlatform(std::unique_ptr<SocialSdk> sdk, std::unique_ptr<PushMessaging> push)
    : sdk_(std::move(sdk)), push_(std::move(push)) {
  assert(sdk_ && push_);
  instance = this;
}

SocialPlatform::~SocialPlatform() {
  if (instance == this) instance = nullptr;
}

SocialPlatform& SocialPlatform::Instance() {
  assert(instance != nullptr);
  return *instance;
}

bool SocialPlatform::HasInstance() {
  return instance != nullptr;
}

}  // namespace social
