#include "app/social_setup.h"

#include "engine/game_object.h"
#include "online/db_script.h"
#include "screens/screen_manager_script.h"
#include "social/social_login_dialog_script.h"
#include "social/social_platform.h"
#include "social/stand_in_push_messaging.h"
#include "social/stand_in_social_sdk.h"

namespace app {

void AddSocialNetwork(online::DBScript& db, screens::ScreenManagerScript* screens,
                      const SocialOptions& options) {
  social::StandInSocialSdk::Options sdkOptions;
  if (!options.identity.empty()) {
    sdkOptions.chooser = social::ScriptedIdentityChooser(options.identity, options.friends);
  } else {
    social::SocialLoginDialogScript& dialog = social::SocialLoginDialogScript::Create();
    sdkOptions.chooser = dialog.Chooser();
    if (screens != nullptr) screens->SocialLoginPopup = &dialog;
  }
  auto sdk = std::make_unique<social::StandInSocialSdk>(std::move(sdkOptions));
  social::StandInSocialSdk* sdkView = sdk.get();
  auto push =
      std::make_unique<social::StandInPushMessaging>(social::StandInPushMessaging::Options{});
  engine::GameObject::Create("SocialPlatform")
      .AddComponent<social::SocialPlatform>(std::move(sdk), std::move(push));
  db.SetFBAccessTokenProvider([sdkView] { return sdkView->AccessToken(); });
}

}  // namespace app
