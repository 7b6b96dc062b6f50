// FBChallengeInvitationScript: the banner that tells the player a friend challenged him
// ("… has challenged you"), with the table's fee, a View button that opens the invitation
// panel and a Cancel button that declines. Unlike the online notification it stays until
// the player answers.
// Dependencies: fb_notification_popup_script.h, challenge_invitation_player.h,
// fb_challenge_invitation_screen_script.h, friend_links.h. Threads: main thread only.
#pragma once

#include <string>

#include "social/challenge_invitation_player.h"
#include "social/fb_notification_popup_script.h"
#include "social/friend_links.h"

namespace social {

class FBChallengeInvitationScreenScript;

class FBChallengeInvitationScript : public FBNotificationPopupScript {
 public:
  static constexpr std::string_view kChallengedText = " has challenged you";

  static FBChallengeInvitationScript& Create(engine::Transform& parent, PictureService* pictures,
                                             ChallengeServer* server);

  explicit FBChallengeInvitationScript(ChallengeServer* server) : server_(server) {}

  engine::ui::Text* CoinsText = nullptr;
  /// The panel the View button opens.
  FBChallengeInvitationScreenScript* invitationScreen = nullptr;

  ChallengeInvitationPlayer::Ref challenger;
  ChallengeInvitationPlayer::Ref player;
  ChallengeInvitationPlayer::Ref opponent;
  int mode = 0;
  int tableIndex = 0;
  bool is2Players = true;
  std::string roomId;

  void Show2Players(ChallengeInvitationPlayer::Ref challengerValue, ChallengeInvitationPlayer::Ref playerValue,
                    int modeValue, int table, const std::string& room);
  void Show4Players(ChallengeInvitationPlayer::Ref challengerValue, ChallengeInvitationPlayer::Ref playerValue,
                    ChallengeInvitationPlayer::Ref opponents, int modeValue, int table, const std::string& room);
  /// Shows a challenge as ReadChallengeInvitation gave it.
  void ShowInvitation(const ChallengeInvitation& invitation);
  void OnViewButton();
  void OnCancelButton();

 private:
  void ShowChallenge();

  ChallengeServer* server_ = nullptr;
};

}  // namespace social
