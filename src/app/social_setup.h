// The social-network login in the scene: the FBScript (the root's FB) reporting to the game
// server and the account backend, the FireBaseScript keeping the push token, and the
// screens' view of both (SocialScreensLink with the login popup).
// Build order: AddSocial before the screens (they take Screens() as their social
// services and FB as the login screen's social login), AttachSocialScreens after them.
// Dependencies: social, online (ServerManager, DBScript), screens. Threads: main thread only.
#pragma once

#include <memory>

#include "social/fb_script.h"
#include "social/social_screens_link.h"
#include "social/social_sdk.h"

namespace online {
class DBScript;
class ServerManager;
}  // namespace online
namespace screens {
class ScreenManagerScript;
}
namespace social {
class FireBaseScript;
}

namespace app {

struct SocialParts {
  SocialParts();
  ~SocialParts();
  SocialParts(SocialParts&&) noexcept;
  SocialParts& operator=(SocialParts&&) noexcept;

  /// The network's client library and the push messaging; nullptr: none on this device.
  std::unique_ptr<social::SocialSdk> sdk;
  std::unique_ptr<social::PushMessaging> push;
  social::FBScript* fb = nullptr;
  social::FireBaseScript* fireBase = nullptr;
  std::unique_ptr<social::SocialScreensLink> screens;
};

/// Adds the "FB" and "FireBase" objects. `sdk` and `push` may be nullptr: the login then
/// reports failure at once and no push token arrives.
SocialParts AddSocial(online::ServerManager& server, online::DBScript* db,
                      std::unique_ptr<social::SocialSdk> sdk,
                      std::unique_ptr<social::PushMessaging> push);

/// Builds the login popup over the screens (under the exit confirmation) and hands it to the
/// screens' social link and the screen manager.
void AttachSocialScreens(SocialParts& parts, screens::ScreenManagerScript& manager);

}  // namespace app
