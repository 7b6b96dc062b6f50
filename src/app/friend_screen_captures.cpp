/*
 * Puts the friend screens into fixed states for capturing, by calling their methods directly with
 * invented players. Each capture works on the CaptureStage it is given: it switches the game to
 * online play, brings up a screen, then fills the popup or seats on top. It returns false when the
 * component it needs isn't found. FriendScreenCaptures hands out most of them as a table, and two
 * separate functions give access to the rest.
 */
#include "app/friend_screen_captures.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "match/game_manager.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "social/challenge_invitation_player.h"
#include "social/challenge_screen_script.h"
#include "social/fb_challenge_invitation_screen_script.h"
#include "social/fb_challenge_invitation_script.h"
#include "social/fb_challenge_main_screen_script.h"
#include "social/fb_friend_invite_button_script.h"
#include "social/fb_friends_list_script.h"
#include "social/fb_notification_popup_script.h"
#include "social/fb_script.h"

namespace app {

namespace {

namespace names = screens::names;
using match::GameManager;

// The captures below repeat these ids and names as literals, so a change here must be made there
// too. The two entries flagged true, 2003 and 2005, are the ones FriendsList reports as online.
const std::vector<social::FBUser> kFriends = {
    {"2001", "Asha Rao", false}, {"2002", "Bela Kovac", false}, {"2003", "Chen Wei", true},
    {"2004", "Dara Okafor", false}, {"2005", "Emil Berg", true}, {"2006", "Farah Haddad", false},
};

template <typename T>
T* Popup(CaptureStage& s, const char* name) {
  engine::GameObject* object = s.engine.Find(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Called first in the captures, before a screen is shown, so that the screens come up with the
// online standard mode already set.
void Online(CaptureStage& s) {
  s.root.SetIsOfflineScreen(false);
  s.root.SetCurrentGameMode(GameManager::STANDARD_MODE);
}

// Built through FromJson. With an empty partnerId both partner keys are left out rather than set
// to "", and partnerName is ignored.
social::ChallengeInvitationPlayer::Ref Player(const std::string& id, const std::string& name,
                                              const std::string& partnerId = "", const std::string& partnerName = "") {
  engine::json::Json value = {{"fbId", id}, {"fbName", name}};
  if (!partnerId.empty()) {
    value["partnerId"] = partnerId;
    value["partnerName"] = partnerName;
  }
  return social::ChallengeInvitationPlayer::FromJson(value);
}

// The choice is a template parameter so that each variant is a plain function of the stage alone,
// the form the capture table takes: Challenge<true> opens the tables, Challenge<false> stops
// before them.
template <bool kTables>
bool Challenge(CaptureStage& s) {
  Online(s);
  s.screens.OnGameScreenExitForChallenge("socket-1", "2001", "Asha Rao");
  auto* screen = dynamic_cast<social::ChallengeScreenScript*>(s.screens.ChallengeScreen);
  if (screen == nullptr) return false;
  if (kTables) screen->ShowTablesPanel(0);
  return true;
}

// The seats as a player sees them after choosing friends: two players with the opponent
// chosen, four with the partner chosen and one opponent seat still open.
bool FriendChallenge(CaptureStage& s) {
  Online(s);
  // Any player count other than 4 gives the two-player seats.
  const bool four = s.players == 4;
  s.root.CurrentGameType = four ? GameManager::PLAYERS_4 : GameManager::PLAYERS_2;
  s.screens.ShowScreen(names::FB_CHALLENGE_MAIN_SCREEN);
  auto* main = dynamic_cast<social::FBChallengeMainScreenScript*>(s.screens.FBChallengeMainScreen);
  if (main == nullptr) return false;
  main->SetScreenType(std::string(four ? main->_4_PLAYERS : main->_2_PLAYERS));
  if (four) {
    main->_4_PartnerButton->OnFriendSelected("2003", "Chen Wei");
    main->_4_Opponent_1_Button->OnFriendSelected("2005", "Emil Berg");
  } else {
    main->_2_OpponentButton->OnFriendSelected("2003", "Chen Wei");
  }
  return true;
}

bool FriendsList(CaptureStage& s) {
  Online(s);
  s.screens.ShowScreen(names::LOBBY_SCREEN);
  auto* list = Popup<social::FBFriendsListScript>(s, "FBFriendsList");
  if (list == nullptr) return false;
  // The list takes its rows from the login's friends, as it does after a real login.
  if (auto* fb = Popup<social::FBScript>(s, "FB")) fb->FriendsList() = kFriends;
  // Set on the list as well as on the login. A missing FB object is passed over, while a missing
  // list ends the capture.
  list->friendsList = kFriends;
  // The callback is empty, so choosing a row does nothing here. The online event follows once the
  // list is shown, and marks two of the six friends.
  list->Show([](const std::string&, const std::string&) {}, {"2002"});
  list->OnOnlineFriendsListEvent({"2003", "2005"});
  return true;
}

bool FriendOnline(CaptureStage& s) {
  Online(s);
  s.screens.ShowScreen(names::LOBBY_SCREEN);
  auto* notice = Popup<social::FBNotificationPopupScript>(s, "FBNotificationPopup");
  if (notice == nullptr) return false;
  notice->Show("socket-3", "2003", "Chen Wei", nullptr);
  return true;
}

bool ChallengePopup(CaptureStage& s) {
  Online(s);
  s.screens.ShowScreen(names::LOBBY_SCREEN);
  auto* popup = Popup<social::FBChallengeInvitationScript>(s, "FBChallengeInvitation");
  if (popup == nullptr) return false;
  // With four players the challenger's pair, Emil and Farah, is passed first and third and the
  // viewer's pair, You and Chen Wei, second. With two, the players carry no partner.
  if (s.players == 4) {
    popup->Show4Players(Player("2005", "Emil Berg", "2006", "Farah Haddad"), Player("me", "You", "2003", "Chen Wei"),
                        Player("2005", "Emil Berg", "2006", "Farah Haddad"), 1, 1, "room-1");
  } else {
    popup->Show2Players(Player("2005", "Emil Berg"), Player("me", "You"), 1, 1, "room-1");
  }
  return true;
}

bool InvitationPanel(CaptureStage& s) {
  if (!ChallengePopup(s)) return false;
  // Needs no null test: ChallengePopup returned true only after finding this same component. The
  // panel follows s.players as the popup does.
  auto* popup = Popup<social::FBChallengeInvitationScript>(s, "FBChallengeInvitation");
  popup->OnViewButton();
  return true;
}

}  // namespace

bool CaptureChallengeScreen(CaptureStage& s) { return Challenge<false>(s); }
bool CaptureFriendChallenge(CaptureStage& s) { return FriendChallenge(s); }

std::vector<CapturableScreen> FriendScreenCaptures() {
  return {
      {"CHALLENGE_TABLES", "a friend's challenge: the tables, after the mode", Challenge<true>},
      {"FRIENDS_LIST", "the friends list, those online first", FriendsList},
      {"FRIEND_ONLINE", "a friend came online, over the lobby", FriendOnline},
      {"CHALLENGE_POPUP", "a friend's challenge arrives, over the lobby", ChallengePopup},
      {"INVITATION_PANEL", "a friend's challenge opened: accept or decline", InvitationPanel},
  };
}

}  // namespace app
