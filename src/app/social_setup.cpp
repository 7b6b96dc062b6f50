#include "app/social_setup.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "screens/exit_alert_script.h"
#include "screens/player_stats_header_script.h"
#include "screens/screen_manager_script.h"
#include "social/fb_login_popup_script.h"
#include "social/fb_script.h"
#include "social/fire_base_script.h"
#include "social/social_login_dialog_script.h"
#include "social/social_platform.h"
#include "social/social_sdk.h"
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

SocialParts::SocialParts() = default;
SocialParts::~SocialParts() = default;
SocialParts::SocialParts(SocialParts&&) noexcept = default;
SocialParts& SocialParts::operator=(SocialParts&&) noexcept = default;

SocialParts AddSocial(online::ServerManager& server, online::DBScript* db,
                      std::unique_ptr<social::SocialSdk> sdk) {
  SocialParts parts;
  parts.sdk = std::move(sdk);
  social::FBScript::Links links;
  links.sdk = parts.sdk.get();
  links.setFBId = [&server](const std::string& id, const std::string& name) {
    server.SetFBId(id, name);
  };
  links.notifyFriendsAboutLogin = [&server](const std::vector<std::string>& ids) {
    server.NotifyFBFriendsAboutLogin(ids);
  };
  if (db != nullptr)
    links.registerUser = [db](const engine::json::Json& player) { db->RegisterUser(player); };
  parts.fb = &engine::GameObject::Create("FB").AddComponent<social::FBScript>(links);
  if (db != nullptr) {
    // The attach carries the login's access token: the backend asks the network whose it is.
    social::FBScript* fb = parts.fb;
    links.attach = [db, fb](engine::json::Json friends) {
      db->FB(std::move(friends), fb->FBAccessToken());
    };
    parts.fb->SetLinks(std::move(links));
  }
  parts.fireBase = &engine::GameObject::Create("FireBase").AddComponent<social::FireBaseScript>();
  return parts;
}

void ConnectSocialPlatform(SocialParts& parts) {
  if (!social::SocialPlatform::HasInstance()) {
    engine::log::Info("social", "no social network on this device");
    return;
  }
  social::SocialPlatform& platform = social::SocialPlatform::Instance();
  if (parts.fb != nullptr && parts.sdk == nullptr) {
    social::FBScript::Links links = parts.fb->links();
    links.sdk = &platform.Sdk();
    parts.fb->SetLinks(std::move(links));
  }
  if (parts.fireBase != nullptr) parts.fireBase->SetPush(&platform.Push());
}

void AttachSocialScreens(SocialParts& parts, screens::ScreenManagerScript& manager) {
  if (parts.fb == nullptr) return;
  auto& popup = social::FBLoginPopupScript::Create(manager.transform(), parts.fb, [&manager] {
    if (manager.StatsHeader != nullptr) manager.StatsHeader->SetVisible(true);
  });
  // The exit confirmation stays the topmost popup.
  if (manager.ExitPopup != nullptr)
    popup.transform().SetSiblingIndex(manager.ExitPopup->transform().GetSiblingIndex());
  manager.FBLoginPopup = &popup;
  parts.popup = &popup;
}

void ShowSocialLoginPopup(const SocialParts& parts) {
  if (parts.popup != nullptr) {
    parts.popup->Show();
  } else {
    engine::log::Warning("social", "no social login popup yet: the login is not offered");
  }
}

std::string GraphHostOf(const SocialParts& parts) {
  return parts.sdk != nullptr ? parts.sdk->GraphHost() : social::ResolveGraphHost();
}

}  // namespace app
