#include "app/social_setup.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"
#include "screens/exit_alert_script.h"
#include "screens/player_stats_header_script.h"
#include "screens/screen_manager_script.h"
#include "social/fb_login_popup_script.h"
#include "social/fb_script.h"
#include "social/fire_base_script.h"
#include "social/social_sdk.h"
#include "social/stand_in_push_messaging.h"
#include "social/stand_in_social_sdk.h"

namespace app {

namespace {

// The person this account logs in as: one per account, the same at every login.
std::string PersonOfThisAccount() {
  const std::string uid =
      profile::PlayerStats::HasInstance() ? profile::PlayerStats::Instance().UId() : std::string();
  return "Player " + (uid.empty() ? std::string("Guest") : uid);
}

}  // namespace

std::unique_ptr<social::SocialSdk> MakeSocialSdk() {
  social::StandInSocialSdk::Options options;
  options.graphHost = social::ResolveGraphHost();
  // Asked at each login, when the account's user id is known.
  options.chooser = [](social::StandInSocialService& service,
                       std::function<void(social::ChosenLogin)> done) {
    social::ScriptedIdentityChooser(PersonOfThisAccount(), {})(service, std::move(done));
  };
  return std::make_unique<social::StandInSocialSdk>(std::move(options));
}

std::unique_ptr<social::PushMessaging> MakePushMessaging() {
  social::StandInPushMessaging::Options options;
  if (engine::Settings::HasInstance())
    options.serviceUrl = engine::Settings::Instance().GetString("backendBaseUrl");
  return std::make_unique<social::StandInPushMessaging>(std::move(options));
}

SocialParts::SocialParts() = default;
SocialParts::~SocialParts() = default;
SocialParts::SocialParts(SocialParts&&) noexcept = default;
SocialParts& SocialParts::operator=(SocialParts&&) noexcept = default;

SocialParts AddSocial(online::ServerManager& server, online::DBScript* db,
                      std::unique_ptr<social::SocialSdk> sdk,
                      std::unique_ptr<social::PushMessaging> push) {
  SocialParts parts;
  parts.sdk = std::move(sdk);
  parts.push = std::move(push);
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
    links.attach = [db](engine::json::Json friends) { db->FB(std::move(friends)); };
    parts.fb->SetLinks(std::move(links));
    // The attach carries the network's access token: the backend asks the network whose it is.
    social::FBScript* fb = parts.fb;
    db->SetFBAccessTokenProvider([fb] { return fb->FBAccessToken(); });
  }
  parts.fireBase = &engine::GameObject::Create("FireBase")
                        .AddComponent<social::FireBaseScript>(parts.push.get());
  return parts;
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
  return parts.sdk != nullptr ? parts.sdk->GraphHost() : std::string();
}

}  // namespace app
