#include "social/social_screens_link.h"

#include "engine/log.h"
#include "social/friend_screens.h"

namespace social {

void SocialScreensLink::ShowLoginPopup() {
  if (showLoginPopup_) {
    showLoginPopup_();
  } else {
    engine::log::Info("friends", "this build has no social-network login to offer");
  }
}

void SocialScreensLink::ShowFriendsList(OnFriendSelected onSelected, std::vector<std::string> excludedIDs) {
  friends_.ShowFriendsList(std::move(onSelected), std::move(excludedIDs));
}

void SocialScreensLink::ShowFriendNotification(const std::string& socketId, const std::string& fbId,
                                               const std::string& fbName, OnChallenge onChallenge) {
  friends_.ShowFriendNotification(socketId, fbId, fbName, std::move(onChallenge));
}

void SocialScreensLink::SetChallengeData(const std::string& socketId, const std::string& fbId,
                                         const std::string& fbName, engine::TexturePtr picture) {
  friends_.SetChallengeData(socketId, fbId, fbName, std::move(picture));
}

void SocialScreensLink::LoadProfilePicture(const std::string& fbId,
                                           std::function<void(engine::TexturePtr)> onLoaded) {
  friends_.LoadProfilePicture(fbId, std::move(onLoaded));
}

}  // namespace social
