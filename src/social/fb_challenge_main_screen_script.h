// FBChallengeMainScreenScript: "FB_CHALLENGE_MAIN_SCREEN", where the player fills the seats
// of a private table with friends and sends the invitations. For two players one seat (the
// opponent), for four three (the partner and two opponents); each seat's add button opens
// the friends list without the friends already chosen. Done is enabled once every seat is
// filled and sends the private-room request; the seats then stay locked, "Pending" until
// the friends join. A challenge made from a friend's notification arrives with the friend
// already seated and sent, so Done stays hidden.
// The back key asks, then leaves the room for the previous screen.
// Dependencies: fb_friend_invite_button_script.h, friend_links.h, screens (NamedPanelScript,
// ScreenManagerScript). Threads: main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/event.h"
#include "screens/named_panel_script.h"
#include "social/friend_links.h"

namespace engine::ui {
class Button;
class Image;
}

namespace social {

class FBFriendInviteButtonScript;
class ImageLoaderScript;
class PictureService;

class FBChallengeMainScreenScript : public screens::NamedPanelScript {
 public:
  static constexpr std::string_view _2_PLAYERS = "2Players";
  static constexpr std::string_view _4_PLAYERS = "4Players";

  struct Links {
    SocialIdentity* identity = nullptr;
    ChallengeServer* server = nullptr;
    PictureService* pictures = nullptr;
  };

  /// Builds the panels and seats inside the screen; call once, after Create.
  void BuildContent(Links links);

  engine::GameObject* _2_PlayersPanel = nullptr;
  engine::GameObject* _4_PlayersPanel = nullptr;
  engine::ui::Image* DoneButton = nullptr;
  ImageLoaderScript* _2_DPImage = nullptr;
  ImageLoaderScript* _4_DPImage = nullptr;
  engine::Color DoneBtnEnableTexture;
  engine::Color DoneBtnDisableTexture;
  FBFriendInviteButtonScript* _2_OpponentButton = nullptr;
  FBFriendInviteButtonScript* _4_PartnerButton = nullptr;
  FBFriendInviteButtonScript* _4_Opponent_1_Button = nullptr;
  FBFriendInviteButtonScript* _4_Opponent_2_Button = nullptr;

  std::array<FBFriendInviteButtonScript*, 4> inviteButtonsArray{};
  std::vector<std::string> selectedIds;
  int selectedFirendsCount = 0;
  int totalFriendsCount = 0;
  bool isDoneButtonEnabled = false;

  const std::string& ScreenType() const { return screenType; }
  void SetScreenType(const std::string& value);

  void SetVisible(bool value) override;
  /// A challenge to one friend (from his notification): seated, locked, already sent.
  void SetData(const std::string& opponentFBId, const std::string& opponentFBName);
  /// The same for four players: the three friends as (id, name).
  void SetData(const FBUser& partner, const FBUser& opponent1, const FBUser& opponent2);
  void OnFriendAddButtonClicked(FBFriendInviteButtonScript& button);
  void OnFriendSelected(const std::string& fbId);
  void OnDoneButtonClicked();

 private:
  void SetDoneEnabled(bool enabled);
  void ShowOwnPicture(ImageLoaderScript* image);

  Links links_;
  std::string screenType;
  engine::ui::Button* doneButton_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace social
