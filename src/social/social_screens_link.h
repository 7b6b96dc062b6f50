// SocialScreensLink: the social login as the screen manager and the stats header see it
// (screens::SocialScreens). The login state, the player's id and name come from FBScript;
// the login popup is FBLoginPopupScript. The friends list, the friend-came-online
// notification, the challenge hand-over and the profile pictures belong to the friend
// screens: until they are attached here each is one log line and nothing else.
// Dependencies: screens (SocialScreens), social (FBScript, FBLoginPopupScript).
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screens/screen_seams.h"

namespace social {

class FBScript;
class FBLoginPopupScript;

class SocialScreensLink : public screens::SocialScreens {
 public:
  explicit SocialScreensLink(FBScript& fb) : fb_(fb) {}

  /// The popup ShowLoginPopup shows (built with the screens, after this link).
  void SetLoginPopup(FBLoginPopupScript* popup) { popup_ = popup; }
  FBLoginPopupScript* LoginPopup() const { return popup_; }
  FBScript& fb() const { return fb_; }

  bool IsLogedIn() const override;
  std::string ID() const override;
  std::string UserName() const override;
  void ShowLoginPopup() override;
  void ShowFriendsList(OnFriendSelected onSelected, std::vector<std::string> excludedIDs) override;
  void ShowFriendNotification(const std::string& socketId, const std::string& fbId,
                              const std::string& fbName, OnChallenge onChallenge) override;
  void SetChallengeData(const std::string& socketId, const std::string& fbId,
                        const std::string& fbName, engine::TexturePtr picture) override;
  void LoadProfilePicture(const std::string& fbId,
                          std::function<void(engine::TexturePtr)> onLoaded) override;

 private:
  FBScript& fb_;
  FBLoginPopupScript* popup_ = nullptr;
};

}  // namespace social
