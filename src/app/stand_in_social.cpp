/*
 * Chooses who answers the login's identity question: a non-empty identity gets a scripted chooser,
 * otherwise the dialog supplies its own.
 */
#include "app/stand_in_social.h"

#include "social/social_login_dialog_script.h"
#include "social/stand_in_push_messaging.h"
#include "social/stand_in_social_sdk.h"

namespace app {

StandInSocial MakeStandInSocial(const SocialOptions& options) {
  StandInSocial made;
  social::StandInSocialSdk::Options sdkOptions;
  if (!options.identity.empty()) {
    sdkOptions.chooser = social::ScriptedIdentityChooser(options.identity, options.friends);
  } else {
    // Created only on this branch, so dialog stays null for a scripted login; options.friends goes
    // unused here.
    made.dialog = &social::SocialLoginDialogScript::Create();
    sdkOptions.chooser = made.dialog->Chooser();
  }
  made.sdk = std::make_unique<social::StandInSocialSdk>(std::move(sdkOptions));
  made.push =
      std::make_unique<social::StandInPushMessaging>(social::StandInPushMessaging::Options{});
  return made;
}

}  // namespace app
