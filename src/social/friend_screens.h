// FriendScreens: the friend-challenge screens and popups as one piece of the menus. It
// makes the challenge screen, the friend-challenge screen and the invitation panel when the
// screens builder asks (MakePanel), and the friends list, the online notification and the
// challenge popup over the menus once they stand (Attach). It then offers what the screen
// manager's social seam needs of them (friends list, notification, challenge data,
// pictures) and shows the challenges the game server or the backend hands over.
// Dependencies: the friend screens of this folder, screens (ScreenManagerScript,
// TableSelectionScreenScript), online (HttpClient). Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_util.h"
#include "engine/render/texture.h"
#include "online/http/http_client.h"
#include "screens/named_panel_script.h"
#include "screens/screen_seams.h"
#include "social/friend_links.h"

namespace screens {
class ScreenManagerScript;
}

namespace social {

class ChallengeScreenScript;
class FBChallengeInvitationScreenScript;
class FBChallengeInvitationScript;
class FBChallengeMainScreenScript;
class FBFriendsListScript;
class FBNotificationPopupScript;
class PictureService;

struct FriendScreensSetup {
  SocialIdentity* identity = nullptr;  ///< the social login; nullptr: no friends
  ChallengeServer* server = nullptr;   ///< nullptr: requests are logged and dropped
  /// Downloads the pictures; null: libcurl on the engine's job queue.
  std::unique_ptr<online::HttpClient> http;
  std::string graphHost;  ///< the Graph API host of the pictures ("" default pictures only)
  engine::TexturePtr defaultPicture;  ///< null: the menus' default player picture
  std::function<void()> setupClassicScreen;
  std::function<void()> setupArcadeScreen;
};

class FriendScreens {
 public:
  explicit FriendScreens(FriendScreensSetup setup);
  ~FriendScreens();
  FriendScreens(const FriendScreens&) = delete;
  FriendScreens& operator=(const FriendScreens&) = delete;

  /// For ScreensSetup::makePanel: the friend screens' panels, nullptr for any other name.
  screens::BaseScreen* MakePanel(engine::Transform& parent, std::string_view name,
                                 screens::NamedPanelScript::Look look, screens::ScreenManagerScript* manager);
  /// Builds the popups over the menus and hands the table screen the friend-challenge
  /// screen's kind. Call once, after the screens are built.
  void Attach(screens::ScreenManagerScript& manager);

  // What the screen manager's social seam needs.
  void ShowFriendsList(screens::SocialScreens::OnFriendSelected onSelected, std::vector<std::string> excludedIds);
  void ShowFriendNotification(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                              screens::SocialScreens::OnChallenge onChallenge);
  void SetChallengeData(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                        engine::TexturePtr picture);
  void LoadProfilePicture(const std::string& fbId, std::function<void(engine::TexturePtr)> onLoaded);

  /// A friend's challenge as the game server (or the backend, for one that waited) sends
  /// it; malformed data is dropped with a log line.
  void ShowChallengeInvitation(const engine::json::Json& data);

  PictureService& pictures() { return *pictures_; }
  void SetGraphHost(std::string host);

  ChallengeScreenScript* challengeScreen = nullptr;
  FBChallengeMainScreenScript* challengeMainScreen = nullptr;
  FBChallengeInvitationScreenScript* invitationScreen = nullptr;
  FBFriendsListScript* friendsList = nullptr;
  FBNotificationPopupScript* notification = nullptr;
  FBChallengeInvitationScript* invitation = nullptr;

 private:
  FriendScreensSetup setup_;
  std::unique_ptr<PictureService> pictures_;
};

}  // namespace social
