// FBChallengeInvitationScreenScript: the invitation panel a challenged player opens from
// the challenge popup: the mode as its title ("Standard" or "Arcade"), the table with its
// fee, and the players of both sides with their pictures. Accept joins the private room
// (the server then starts the game); Cancel declines and goes to the lobby.
// It lies over whatever screen is current and covers it.
// Dependencies: challenge_invitation_player.h, friend_links.h, image_loader_script.h,
// screens (NamedPanelScript, entry widgets). Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "screens/named_panel_script.h"
#include "social/challenge_invitation_player.h"
#include "social/friend_links.h"

namespace engine::ui {
class Text;
}

namespace social {

class ImageLoaderScript;
class PictureService;

class FBChallengeInvitationScreenScript : public screens::NamedPanelScript {
 public:
  /// The panel's name among the screens (it is not one the manager shows by name).
  static constexpr std::string_view kPanelName = "FB_CHALLENGE_INVITATION";
  static constexpr std::string_view kArcadeTitle = "Arcade";
  static constexpr std::string_view kStandardTitle = "Standard";

  void BuildContent(PictureService* pictures, ChallengeServer* server);

  engine::GameObject* Players_2_Panel = nullptr;
  engine::GameObject* Players_4_Panel = nullptr;
  engine::ui::Text* TitleText = nullptr;
  engine::Transform* TableButtonContainer = nullptr;
  engine::GameObject* TableBtn = nullptr;  ///< the table card shown now
  std::string roomId;
  ImageLoaderScript* Player_2P_DP = nullptr;
  ImageLoaderScript* Opponent_2P_DP = nullptr;
  ImageLoaderScript* Player_4P_DP = nullptr;
  ImageLoaderScript* Player_4P_DP_Partner = nullptr;
  ImageLoaderScript* Opponent_4P_DP1 = nullptr;
  ImageLoaderScript* Opponent_4P_DP2 = nullptr;
  /// The names under the pictures, in the order of the pictures above.
  std::vector<engine::ui::Text*> NameTexts;

  void Show2PlayersScreen(int modeType, int tableIndex, const ChallengeInvitationPlayer::Ref& player,
                          const ChallengeInvitationPlayer::Ref& opponent, const std::string& room);
  void Show4PlayersScreen(int modeType, int tableIndex, const ChallengeInvitationPlayer::Ref& player,
                          const ChallengeInvitationPlayer::Ref& opponent, const std::string& room);
  void OnAcceptButton();
  void OnCancelButton();
  void OnBackButtonPressed() override { OnCancelButton(); }

 private:
  void ShowCommon(int playerCount, int modeType, int tableIndex);
  void ShowPlayer(std::size_t seat, ImageLoaderScript* picture, const ChallengeInvitationPlayer::Ref& who);

  ChallengeServer* server_ = nullptr;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace social
