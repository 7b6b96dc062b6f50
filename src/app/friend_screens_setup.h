// The friend screens in the game: the friend-challenge screens and popups (FriendScreens)
// with their requests on the game server's client, and the screen manager's social seam
// on them. Make them before the menus are built (the builder asks them for their panels),
// attach them once the menus stand.
// Dependencies: social (FriendScreens, ServerChallengeLink, SocialScreensLink), screens
// (ScreensSetup), online (ServerManager). Threads: main thread only.
#pragma once

#include <functional>
#include <memory>

#include "screens/screens_builder.h"
#include "social/friend_links.h"
#include "social/friend_screens.h"
#include "social/server_challenge_link.h"
#include "social/social_screens_link.h"

namespace online {
class ServerManager;
}

namespace app {

struct FriendScreensParts {
  std::unique_ptr<social::ServerChallengeLink> server;
  std::unique_ptr<social::FriendScreens> screens;
  std::unique_ptr<social::SocialScreensLink> social;
};

struct FriendScreensOptions {
  social::SocialIdentity* identity = nullptr;  ///< the social login, when the game has one
  std::function<void()> showLoginPopup;        ///< its login popup
  std::function<void()> setupClassicScreen;
  std::function<void()> setupArcadeScreen;
  std::string graphHost;  ///< the pictures' Graph API host ("" default pictures)
};

/// Makes the parts and hands `setup` the social seam and the panel factory.
FriendScreensParts MakeFriendScreens(online::ServerManager& server, FriendScreensOptions options,
                                     screens::ScreensSetup& setup);
/// Builds the popups over the built menus.
void AttachFriendScreens(FriendScreensParts& parts, screens::ScreenManagerScript& manager);

}  // namespace app
