/*
 * Wires the social login to the game in two steps. AddSocial stores the SDK and push client in a
 * SocialParts, then creates the scene components with raw pointers to them and callbacks into the
 * game server and account backend. AttachSocialScreens later adds the popup; until then a request
 * to show it only logs a warning. The SocialParts owns both clients, so it has to be kept as long
 * as the components use them.
 */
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
#include "social/social_sdk.h"

namespace app {

SocialParts::SocialParts() = default;
SocialParts::~SocialParts() = default;
// Moving hands over the unique_ptrs without relocating what they own, so raw pointers taken from
// them stay valid.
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
  links.setFBId = [&server](const std::string& id, const std::string& name) { server.SetFBId(id, name); };
  links.notifyFriendsAboutLogin = [&server](const std::vector<std::string>& ids) {
    server.NotifyFBFriendsAboutLogin(ids);
  };
  if (db != nullptr) links.registerUser = [db](const engine::json::Json& player) { db->RegisterUser(player); };
  parts.fb = &engine::GameObject::Create("FB").AddComponent<social::FBScript>(links);
  if (db != nullptr) {
    // The attach carries the network's access token: the backend asks the network whose it is.
    social::FBScript* fb = parts.fb;
    // Wired after AddComponent because the callback needs the component itself, and reads its
    // token when called.
    links.attach = [db, fb](engine::json::Json friends) { db->FB(std::move(friends), fb->FBAccessToken()); };
    // Replaces the set given at creation, which had no attach; the earlier callbacks go in again
    // with it.
    parts.fb->SetLinks(std::move(links));
  }
  parts.fireBase =
      &engine::GameObject::Create("FireBase").AddComponent<social::FireBaseScript>(parts.push.get());
  return parts;
}

void AttachSocialScreens(SocialParts& parts, screens::ScreenManagerScript& manager) {
  if (parts.fb == nullptr) return;
  // The header is looked up when the callback runs, so one set later is still found.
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
