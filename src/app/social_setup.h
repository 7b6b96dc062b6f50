// The social network at start-up: the stand-in SDK and push messaging (SocialPlatform),
// the login dialog they show in the window, the back key's way to it, and the social
// access token that the account backend's attach sends along.
// Dependencies: social, online (DBScript), screens (ScreenManagerScript). Threads: main.
#pragma once

#include <string>
#include <vector>

namespace online {
class DBScript;
}
namespace screens {
class ScreenManagerScript;
}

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

}  // namespace app
