/*
 * Wires the friend screens, the game server link and the social link together and plugs them into
 * the menu setup. The server link is made first because the screens take a pointer to it, and is
 * pointed back at them once they exist.
 */
#include "app/friend_screens_setup.h"

namespace app {

FriendScreensParts MakeFriendScreens(online::ServerManager& server, FriendScreensOptions options,
                                     screens::ScreensSetup& setup) {
  FriendScreensParts parts;
  parts.server = std::make_unique<social::ServerChallengeLink>(server);
  social::FriendScreensSetup friends;
  friends.identity = options.identity;
  friends.server = parts.server.get();
  friends.graphHost = std::move(options.graphHost);
  friends.setupClassicScreen = std::move(options.setupClassicScreen);
  friends.setupArcadeScreen = std::move(options.setupArcadeScreen);
  parts.screens = std::make_unique<social::FriendScreens>(std::move(friends));
  parts.social = std::make_unique<social::SocialScreensLink>(options.identity, *parts.screens,
                                                             std::move(options.showLoginPopup));
  parts.server->ShowChallengesOn(*parts.screens);
  // The factory captures the heap object's address, which stays the same when `parts` is returned
  // or moved. The caller must keep the parts alive as long as `setup` may use the factory or the
  // social seam.
  social::FriendScreens* made = parts.screens.get();
  setup.services.social = parts.social.get();
  setup.makePanel = [made](engine::Transform& parent, std::string_view name, screens::NamedPanelScript::Look look,
                           screens::ScreenManagerScript* manager) {
    return made->MakePanel(parent, name, std::move(look), manager);
  };
  return parts;
}

void AttachFriendScreens(FriendScreensParts& parts, screens::ScreenManagerScript& manager) {
  if (parts.screens != nullptr) parts.screens->Attach(manager);
}

}  // namespace app
