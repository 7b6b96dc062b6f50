// The social network in the scene.
//   AddSocialNetwork: the platform's client libraries (SocialPlatform: the stand-in SDK and
//     push messaging over carrom-server), the network's login dialog they show in the window,
//     the back key's way to it, and the social access token the backend's attach sends.
//   AddSocial: the game's side of it: the FBScript (the root's FB) reporting to the game
//     server and the account backend, the FireBaseScript keeping the push token, and (with
//     AttachSocialScreens) the login popup over the menus.
// Build order: AddSocial before the screens (the friend screens take FB as their social
// identity, the login screen as its social login), AttachSocialScreens after them, then
// AddSocialNetwork and ConnectSocialPlatform, before the scene's first frame.
// Dependencies: social, online (ServerManager, DBScript), screens. Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

struct SocialOptions {
  /// Log in as this person ("Ana Lee") without the dialog: the one this profile created,
  /// else a new one. Empty: the dialog asks.
  std::string identity;
  /// With `identity`: befriend these people when they are on the network.
  std::vector<std::string> friends;
};

/// Makes the SocialPlatform (and, without a scripted identity, the login dialog).
void AddSocialNetwork(online::DBScript& db, screens::ScreenManagerScript* screens,
                      const SocialOptions& options);

struct SocialParts {
  SocialParts();
  ~SocialParts();
  SocialParts(SocialParts&&) noexcept;
  SocialParts& operator=(SocialParts&&) noexcept;

  /// A client library of the run's own (a scripted one); nullptr: the platform's.
  std::unique_ptr<social::SocialSdk> sdk;
  social::FBScript* fb = nullptr;
  social::FireBaseScript* fireBase = nullptr;
  social::FBLoginPopupScript* popup = nullptr;  ///< built by AttachSocialScreens
};

/// Adds the "FB" and "FireBase" objects. `sdk` nullptr: ConnectSocialPlatform hands them
/// the platform's libraries.
SocialParts AddSocial(online::ServerManager& server, online::DBScript* db,
                      std::unique_ptr<social::SocialSdk> sdk);

/// The platform's client library (unless the run brought its own) and push messaging to
/// FB and FireBase. Without a SocialPlatform the login reports failure at once and no push
/// token arrives.
void ConnectSocialPlatform(SocialParts& parts);

/// Builds the login popup over the screens (under the exit confirmation) and hands it to the
/// screen manager.
void AttachSocialScreens(SocialParts& parts, screens::ScreenManagerScript& manager);
/// Shows the login popup (one log line before it is built).
void ShowSocialLoginPopup(const SocialParts& parts);
/// The Graph API host of the profile pictures.
std::string GraphHostOf(const SocialParts& parts);

}  // namespace app
