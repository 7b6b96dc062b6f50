#include "social/social_screens_link.h"

#include "engine/log.h"
#include "social/fb_login_popup_script.h"
#include "social/fb_script.h"

namespace social {

namespace {
constexpr std::string_view kTag = "social";
}  // namespace

bool SocialScreensLink::IsLogedIn() const { return fb_.IsLogedIn(); }

std::string SocialScreensLink::ID() const { return fb_.ID(); }

std::string SocialScreensLink::UserName() const { return fb_.UserName(); }

void SocialScreensLink::ShowLoginPopup() {
  if (popup_ != nullptr) {
    popup_->Show();
  } else {
    engine::log::Warning(kTag, "no social login popup: the login is not offered");
  }
}

void SocialScreensLink::ShowFriendsList(OnFriendSelected, std::vector<std::string>) {
  engine::log::Info(kTag, "the friends list is not part of this build yet");
}

void SocialScreensLink::ShowFriendNotification(const std::string&, const std::string& fbId,
                                               const std::string&, OnChallenge) {
  engine::log::Info(kTag, "friend {} came online (no notification shown yet)", fbId);
}

void SocialScreensLink::SetChallengeData(const std::string&, const std::string& fbId,
                                         const std::string&, engine::TexturePtr) {
  engine::log::Info(kTag, "challenge of friend {} not handed on: no challenge screen yet", fbId);
}

void SocialScreensLink::LoadProfilePicture(const std::string& fbId,
                                           std::function<void(engine::TexturePtr)>) {
  engine::log::Debug(kTag, "no profile picture loader yet for {}", fbId);
}

}  // namespace social
