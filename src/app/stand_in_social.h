// The social network's stand-ins for this run: the SDK over carrom-server's social network
// (its login shows the game's own dialog, or follows --social-identity), and the push
// messaging over its push service. AddSocial (social_setup.h) takes both.
// Dependencies: social. Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "social/social_sdk.h"

namespace social {
class SocialLoginDialogScript;
}

namespace app {

struct SocialOptions {
  /// Log in as this person ("Ana Lee") without the dialog: the one this profile created,
  /// else a new one. Empty: the dialog asks.
  std::string identity;
  /// With `identity`: befriend these people when they are on the network.
  std::vector<std::string> friends;
};

struct StandInSocial {
  std::unique_ptr<social::SocialSdk> sdk;
  std::unique_ptr<social::PushMessaging> push;
  /// The login dialog (nullptr with a scripted identity); the screen manager's back key
  /// goes to it while it shows.
  social::SocialLoginDialogScript* dialog = nullptr;
};

StandInSocial MakeStandInSocial(const SocialOptions& options);

}  // namespace app
