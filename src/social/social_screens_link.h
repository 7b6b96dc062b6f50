// SocialScreensLink: the screen manager's social seam (screens::SocialScreens) on the
// social login (SocialIdentity) and the friend screens: the login state, id and name from
// the login, the login popup from the login's owner, the friends list, the online
// notification, the challenge data and the pictures from the friend screens.
// Dependencies: friend_links.h, friend_screens.h, screens (SocialScreens). Threads: main
// thread only.
#pragma once

#include <functional>

#include "screens/screen_seams.h"
#include "social/friend_links.h"

namespace social {

class FriendScreens;

class SocialScreensLink : public screens::SocialScreens {
 public:
  /// `identity` may be null (no social login: never logged in); `showLoginPopup` may be empty.
  SocialScreensLink(SocialIdentity* identity, FriendScreens& friends, std::function<void()> showLoginPopup)
      : identity_(identity), friends_(friends), showLoginPopup_(std::move(showLoginPopup)) {}

  void SetIdentity(SocialIdentity* identity) { identity_ = identity; }

  bool IsLogedIn() const override { return identity_ != nullptr && identity_->IsLogedIn(); }
  std::string ID() const override { return identity_ != nullptr ? identity_->ID() : std::string(); }
  std::string UserName() const override { return identity_ != nullptr ? identity_->UserName() : std::string(); }
  void ShowLoginPopup() override;
  void ShowFriendsList(OnFriendSelected onSelected, std::vector<std::string> excludedIDs) override;
  void ShowFriendNotification(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                              OnChallenge onChallenge) override;
  void SetChallengeData(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                        engine::TexturePtr picture) override;
  void LoadProfilePicture(const std::string& fbId, std::function<void(engine::TexturePtr)> onLoaded) override;

 private:
  SocialIdentity* identity_;
  FriendScreens& friends_;
  std::function<void()> showLoginPopup_;
};

}  // namespace social
