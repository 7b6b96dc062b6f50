// TeamUpScreenScript: "TEAM_UP_SCREEN", where the player picks a social-network friend as
// the partner of a four-player game. The selection panel opens the friends list; the
// selected panel shows the friend's picture and name while the invitation stands. The
// on-screen back button leaves for the lobby from the selection panel, and asks before
// cancelling the invitation from the selected one; the platform back key does nothing
// here. Nothing is sent to the game server from this screen.
// Dependencies: named_panel_script.h, player_info_thumb_script.h, screen_manager_script.h.
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/event.h"
#include "screens/named_panel_script.h"

namespace engine::ui {
class Text;
}

namespace screens {

class PlayerInfoThumbScript;

class TeamUpScreenScript : public NamedPanelScript {
 public:
  static constexpr std::string_view kCancelInvitationText = "Do you want to cancel the invitation you sent";

  engine::GameObject* FriendSelectionPanel = nullptr;
  engine::GameObject* FriendSelectedPanel = nullptr;
  PlayerInfoThumbScript* DP = nullptr;
  engine::ui::Text* FBNameText = nullptr;
  int screenIndex = 0;  ///< 0 the selection panel, 1 the selected panel

  /// Builds the panels inside the screen; call once, after Create.
  void BuildContent();

  void SetVisible(bool value) override;
  void OnBackButtonPressed() override {}
  void ShowFriendSelectionPanel();
  void OnFriendsButton();
  void OnFriendSelected(const std::string& fbId, const std::string& fbName);
  void OnScreenBackButton();

 private:
  engine::Subscription friends_, back_;
};

}  // namespace screens
