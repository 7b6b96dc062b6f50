// The social-network login in the scene: the FBScript (the root's FB) reporting to the game
// server and the account backend, the FireBaseScript keeping the push token, and the login
// popup over the menus.
// Build order: AddSocial before the screens (the friend screens take FB as their social
// identity, the login screen as its social login), AttachSocialScreens after them.
// Dependencies: social, online (ServerManager, DBScript), screens. Threads: main thread only.
#pragma once

#include <memory>

#include <string>

#include "social/fb_script.h"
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
class FBLoginPopupScript;
}  // namespace social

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
  social::FBLoginPopupScript* popup = nullptr;  ///< built by AttachSocialScreens
};

/// Adds the "FB" and "FireBase" objects. `sdk` and `push` may be nullptr: the login then
/// reports failure at once and no push token arrives.
SocialParts AddSocial(online::ServerManager& server, online::DBScript* db,
                      std::unique_ptr<social::SocialSdk> sdk,
                      std::unique_ptr<social::PushMessaging> push);

/// Builds the login popup over the screens (under the exit confirmation) and hands it to the
/// screen manager.
void AttachSocialScreens(SocialParts& parts, screens::ScreenManagerScript& manager);
/// Shows the login popup (one log line before it is built).
void ShowSocialLoginPopup(const SocialParts& parts);
/// The Graph API host of the profile pictures ("" without a social-network client).
std::string GraphHostOf(const SocialParts& parts);

}  // namespace app
