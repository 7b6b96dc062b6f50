/*
 * Runs a two-step partner choice inside one screen: a panel that invites the player to choose a
 * friend, and a panel that shows the friend chosen. BuildContent creates both and must run before
 * the other methods touch them. OnFriendsButton swaps the panels and opens the friends list, whose
 * answer reaches the picture through OnFriendSelected. screenIndex records which panel is up and
 * decides what the back button does.
 */
#include "screens/team_up_screen_script.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "screens/exit_alert_script.h"
#include "screens/player_info_thumb_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

void TeamUpScreenScript::BuildContent() {
  engine::Transform& t = transform();
  // Stays null when there is no manager, and the picture is then created without the social
  // services.
  SocialScreens* social = manager() != nullptr ? manager()->services().social : nullptr;

  FriendSelectionPanel = &widgets::FullScreen("FriendSelectionPanel", t).gameObject();
  engine::Transform& selection = FriendSelectionPanel->transform();
  widgets::Label("Line", selection, {0.5f, 0.5f}, {0, 80}, {600, 120},
                 "Pick a friend as your partner and play two against two.", theme::kBodySize)
      .SetColor(theme::kMuted);
  auto friends = widgets::Button("FriendsButton", selection, {0.5f, 0.5f}, {0, -60}, "Choose a friend");
  friends_ = friends.button->OnClickEvent.Subscribe([this] { OnFriendsButton(); });

  FriendSelectedPanel = &widgets::FullScreen("FriendSelectedPanel", t).gameObject();
  engine::Transform& selected = FriendSelectedPanel->transform();
  DP = &PlayerInfoThumbScript::Create("DP", selected, {0.5f, 0.5f}, {0, 100}, 200, MakePanelSprites()->DefaultDP,
                                      social);
  FBNameText = DP->NameText;
  widgets::Label("Waiting", selected, {0.5f, 0.5f}, {0, -110}, {600, 60}, "Invitation sent, waiting for an answer",
                 theme::kBodySize)
      .SetColor(theme::kMuted);

  // Parented to the screen rather than to a panel, so it stays in place when the panels swap.
  auto back = widgets::Button("BackButton", t, {0.5f, 0.0f}, {0, 150}, "Back", widgets::ButtonStyle::Quiet);
  back_ = back.button->OnClickEvent.Subscribe([this] { OnScreenBackButton(); });
  ShowFriendSelectionPanel();
}

void TeamUpScreenScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  // Showing and hiding both return to the first step, so an earlier choice is not on display next
  // time. The null check covers a call made before BuildContent.
  if (FriendSelectionPanel != nullptr) ShowFriendSelectionPanel();
}

void TeamUpScreenScript::ShowFriendSelectionPanel() {
  FriendSelectionPanel->SetActive(true);
  FriendSelectedPanel->SetActive(false);
  screenIndex = 0;
}

void TeamUpScreenScript::OnFriendsButton() {
  FriendSelectionPanel->SetActive(false);
  FriendSelectedPanel->SetActive(true);
  screenIndex = 1;
  if (manager() == nullptr) return;
  manager()->ShowFBFriendsList(
      [this](const std::string& fbId, const std::string& fbName) { OnFriendSelected(fbId, fbName); }, {});
}

void TeamUpScreenScript::OnFriendSelected(const std::string& fbId, const std::string& fbName) {
  DP->ShowPlayer(fbName, fbId);
}

void TeamUpScreenScript::OnScreenBackButton() {
  if (manager() == nullptr) return;
  if (screenIndex == 0) {
    manager()->ShowScreen(names::LOBBY_SCREEN);
    return;
  }
  // The panel changes only in the popup's callback, so until that runs the selected panel and
  // screenIndex 1 stay.
  if (manager()->ExitPopup != nullptr)
    manager()->ExitPopup->Show([this](const std::string&) { ShowFriendSelectionPanel(); },
                               std::string(kCancelInvitationText), "");
}

}  // namespace screens
