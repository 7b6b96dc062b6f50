// The back key on every screen, from the key press to the answer of the popup it asks, and
// the friend-challenge routing, which also goes through the confirmation popup.
#include "screens/back_key.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/named_panel_script.h"
#include "screens/screens_test_support.h"
#include "screens/settings_screen_script.h"

namespace screens {
namespace {

using testing::Journal;
using testing::ScreensScene;

// Each press is judged by three results: the title of the popup that asked, the screen that is
// current afterwards, and the journal of calls made to the outside.
class BackKeyTest : public ScreensScene {
 protected:
  // Shows LOBBY then `screen`, presses the back key and, if the confirmation popup came up,
  // answers yes.
  void PressBackOn(std::string_view screen) {
    // Going through the lobby gives every case the same previous screen, which matters where back
    // returns to the screen before. The journal is cleared after both changes, so it holds only
    // what the key press and the answer caused.
    manager->ShowScreen(names::LOBBY_SCREEN);
    manager->ShowScreen(screen);
    journal.clear();
    manager->OnBackButtonPressed();
    // The title has to be read before the answer, because answering closes the popup. An empty
    // title records that nothing asked.
    popupTitle = manager->ExitPopup->Visible() ? manager->ExitPopup->TitleText->text() : "";
    if (manager->ExitPopup->Visible()) manager->ExitPopup->OnYesButton();
  }
  // The journal without the screen change's own bookkeeping.
  Journal Effects() const {
    // Entries keep their order, so a case with two effects also checks which came first: on the
    // game screen the room is left before the boards are reset.
    Journal out;
    for (const std::string& e : journal)
      if (e == "room.leave" || e == "boards.reset" || e == "waiting.sound.stop" || e == "replay.continue" ||
          e == "quit")
        out.push_back(e);
    return out;
  }
  std::string popupTitle;
};

TEST_F(BackKeyTest, EachScreenAnswersTheBackKeyAsItsTableSays) {
  Build();
  // One row holds everything expected of one screen. The popup, when there is one, is answered
  // yes, so "after" and "effects" describe the confirmed outcome.
  struct Case {
    std::string_view screen;
    std::string popup;  // "" when none asks
    std::string after;  // the current screen once all is done
    Journal effects;
  };
  const std::string leave(ExitAlertScript::defaultText);
  // Quitting only leaves a journal entry here, so the login and mode screens stay current after a
  // yes. The last five rows expect the key to do nothing at all. Screens are compared by the
  // constant's value, which can differ from its name, as in the last row.
  const std::vector<Case> cases = {
      {names::LOGIN_SCREEN, "Exit the game?", "LOGIN_SCREEN", {"quit"}},
      {names::MODE_SCREEN, "Exit the game?", "MODE_SCREEN", {"quit"}},
      {names::LOBBY_SCREEN, "", "MODE_SCREEN", {}},
      {names::GAME_SCREEN, leave, "REPLAY_SCREEN", {"room.leave", "boards.reset"}},
      {names::WAIT_SCREEN, "", "LOBBY_SCREEN", {"waiting.sound.stop", "room.leave"}},
      {names::TABLE_SELECTION_SCREEN, "", "LOBBY_SCREEN", {"room.leave"}},
      {names::CHALLENGE_SCREEN, "", "LOBBY_SCREEN", {}},
      {names::PLAY_WITH_FRIEND_STANDARD, "", "LOBBY_SCREEN", {}},
      {names::IN_APP_STRIKER_SCRREEN, "", "LOBBY_SCREEN", {}},  // the previous screen
      {names::FB_CHALLENGE_MAIN_SCREEN, leave, "LOBBY_SCREEN", {"room.leave"}},
      {names::REPLAY_SCREEN, "", "LOBBY_SCREEN", {"room.leave", "boards.reset"}},  // as its continue
      {names::ELECTION_SCREEN, "", "LOBBY_SCREEN", {}},
      {names::TEAM_UP_SCREEN, "", "TEAM_UP_SCREEN", {}},
      {names::STANDARD_OFFLINE_SCREEN, "", "STANDARD_OFFLINE_SCREEN", {}},
      {names::RESULTS_SCREEN, "", "RESULTS_SCREEN", {}},
      {names::TUTORIAL_SCREEN, "", "TUTORIAL_SCREEN", {}},
      {names::VERSION_EXPIRED_SCREEN, "", "LATEST_VERSION_NOTIFICATION_SCREEN", {}},
  };
  // A screen added to the list of names without a row here stops the test before any case runs.
  ASSERT_EQ(cases.size(), names::kAll.size());
  // The cases share one manager, so a popup left open by one would take the next one's key press;
  // the last check in the loop rules that out.
  for (const Case& c : cases) {
    PressBackOn(c.screen);
    EXPECT_EQ(popupTitle, c.popup) << c.screen;
    EXPECT_EQ(manager->CurrentScreenName(), c.after) << c.screen;
    EXPECT_EQ(Effects(), c.effects) << c.screen;
    EXPECT_FALSE(manager->ExitPopup->Visible()) << c.screen;
  }
}

// Here the whole journal must be empty, not just the filtered effects: a no may not even cause a
// screen change.
TEST_F(BackKeyTest, NoInTheLeaveMatchPopupKeepsThePlayerInTheMatch) {
  Build();
  manager->ShowScreen(names::GAME_SCREEN);
  journal.clear();
  manager->OnBackButtonPressed();
  manager->ExitPopup->OnNoButton();
  EXPECT_EQ(manager->CurrentScreenName(), "GAME_SCREEN");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(manager->ExitPopup->Visible());
}

// An open popup takes the back key first and closes as its no or close button would; the
// screen under it stays, and the next press follows the screen's table again.
TEST_F(BackKeyTest, TheKeyClosesTheTopmostPopupBeforeTheScreenSeesIt) {
  Build();
  // The popup pointers are read from the manager while this table is filled in, so it has to come
  // after Build(). The open functions run later, once the row's screen is showing.
  const struct {
    const char* what;
    std::string_view screen;
    std::function<void()> open;
    BaseScreen* popup;
  } cases[] = {
      {"settings", names::LOBBY_SCREEN, [this] { manager->ShowSettingsPopup(); },
       manager->SettingsPopup},
      {"coins", names::TABLE_SELECTION_SCREEN, [this] { manager->ShowCoinsNotEnoughPopup(); },
       manager->CoinsNotEnough},
      {"level warning", names::TABLE_SELECTION_SCREEN,
       [this] { manager->ShowLevelWarningPopup(3); }, manager->LevelWarningPopup},
      {"exit the game", names::LOGIN_SCREEN, [this] { manager->OnBackButtonPressed(); },
       manager->ExitPopup},
      {"leave the match", names::GAME_SCREEN, [this] { manager->OnBackButtonPressed(); },
       manager->ExitPopup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manager->ShowScreen(c.screen);
    // In the last two rows opening is itself a back press, so the press below is the second one
    // and must count as a no, without quitting or leaving the room.
    c.open();
    ASSERT_TRUE(c.popup->gameObject().activeSelf());
    journal.clear();
    manager->OnBackButtonPressed();
    EXPECT_FALSE(c.popup->gameObject().activeSelf());
    EXPECT_EQ(manager->CurrentScreenName(), c.screen);
    EXPECT_TRUE(journal.empty()) << "nothing else happened: no quit, no room left";
  }
  // Two popups at once: the exit question over the settings closes first.
  manager->ShowScreen(names::MODE_SCREEN);
  // The exit popup is shown directly because a back press would close the settings instead of
  // asking. Its callback is empty, as only the closing order matters here.
  manager->ShowSettingsPopup();
  manager->ExitPopup->Show([](const std::string&) {});
  manager->OnBackButtonPressed();
  EXPECT_FALSE(manager->ExitPopup->Visible());
  EXPECT_TRUE(manager->SettingsPopup->gameObject().activeSelf());
  manager->OnBackButtonPressed();
  EXPECT_FALSE(manager->SettingsPopup->gameObject().activeSelf());
  EXPECT_EQ(manager->CurrentScreenName(), "MODE_SCREEN");
  manager->OnBackButtonPressed();  // no popup left: the screen's own answer
  EXPECT_TRUE(manager->ExitPopup->Visible());
  EXPECT_EQ(manager->ExitPopup->TitleText->text(), "Exit the game?");
}

// The key leaves the team-up screen where it is, as the table above expects, while the button
// drawn on the same screen goes to the lobby.
TEST_F(BackKeyTest, TheOnScreenBackButtonLeadsSomewhereEvenWhereTheKeyDoesNothing) {
  Build();
  // The cast is unchecked: the panel registered under this name must really be a NamedPanelScript.
  auto* teamUp = static_cast<NamedPanelScript*>(Panel(names::TEAM_UP_SCREEN));
  manager->ShowScreen(names::TEAM_UP_SCREEN);
  teamUp->OnBackButton();
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
  auto* wait = static_cast<NamedPanelScript*>(Panel(names::WAIT_SCREEN));
  manager->ShowScreen(names::WAIT_SCREEN);
  // Clearing after the screen is shown ties the logged room.leave to the button alone.
  journal.clear();
  wait->OnBackButton();
  EXPECT_TRUE(Logged("room.leave"));
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
}

using FriendChallengeTest = ScreensScene;

// The challenge takes two steps: the room's login event makes the manager notify the social side
// and hand it a callback, and calling that callback stands for the challenge being taken up.
TEST_F(FriendChallengeTest, AChallengeFromTheMenusGoesStraightToTheChallengeScreen) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);
  room.friendLoggedIn.Raise("sock-1", "fb-9", "Asha");
  EXPECT_TRUE(Logged("social.notify:sock-1,fb-9,Asha"));
  // Calling an empty std::function throws, so the test stops here if no callback was handed over.
  ASSERT_TRUE(social.challenge);
  journal.clear();
  auto picture = std::make_shared<engine::Texture>(2, 2);
  social.challenge("sock-1", "fb-9", "Asha", picture);
  EXPECT_FALSE(manager->ExitPopup->Visible());
  EXPECT_EQ(manager->CurrentScreenName(), "CHALLENGE_SCREEN");
  EXPECT_TRUE(Logged("room.leave"));
  // The challenge must be the last entry, so the old room is left before it starts. The picture is
  // compared by pointer: the same texture has to arrive, not an equal copy.
  EXPECT_EQ(journal.back(), "social.challenge:sock-1,fb-9,Asha");
  EXPECT_EQ(social.challengePicture, picture);
}

// Until the player says yes, the challenge may have no effect: the screen stays and the journal is
// empty. The title is searched for the friend's name only, so its wording can change freely.
TEST_F(FriendChallengeTest, AChallengeDuringAMatchOrWhileWaitingAsksFirst) {
  Build();
  for (std::string_view busy : {names::GAME_SCREEN, names::WAIT_SCREEN}) {
    manager->ShowScreen(busy);
    journal.clear();
    manager->OnChallengeCallback("sock-2", "fb-3", "Ravi", nullptr);
    ASSERT_TRUE(manager->ExitPopup->Visible()) << busy;
    EXPECT_NE(manager->ExitPopup->TitleText->text().find("Ravi"), std::string::npos);
    EXPECT_EQ(manager->CurrentScreenName(), busy);
    EXPECT_TRUE(journal.empty()) << busy;
    manager->ExitPopup->OnYesButton();
    EXPECT_EQ(manager->CurrentScreenName(), "CHALLENGE_SCREEN") << busy;
    EXPECT_EQ(journal.back(), "social.challenge:sock-2,fb-3,Ravi") << busy;
  }
}

// Without a login the request leads only to the login, and the list does not open by itself
// afterwards; the caller has to ask again. The 2 in the second entry matches the two ids passed
// in.
TEST_F(FriendChallengeTest, TheFriendsListNeedsALoginAndTheDirectListChallengesTheChosenFriend) {
  Build();
  manager->ShowFBFriendsList([](const std::string&, const std::string&) {}, {"a", "b"});
  EXPECT_EQ(journal, Journal{"social.login"});
  social.loggedIn = true;
  journal.clear();
  manager->ShowFBFriendsList([](const std::string&, const std::string&) {}, {"a", "b"});
  EXPECT_EQ(journal, Journal{"social.friends:2"});

  manager->ShowScreen(names::LOBBY_SCREEN);
  manager->ShowFBFriendsListDirect();
  ASSERT_TRUE(social.friendSelected);
  journal.clear();
  social.friendSelected("fb-5", "Meera");
  EXPECT_EQ(manager->CurrentScreenName(), "CHALLENGE_SCREEN");
  // A friend picked from the list brings only an id and a name, so the first field, sock-1 in the
  // tests above, is empty.
  EXPECT_EQ(journal.back(), "social.challenge:,fb-5,Meera");
}

// The leave button asks first, as the back key does on the game screen, but a yes ends in the
// lobby and not on the replay screen.
TEST_F(FriendChallengeTest, TheLeaveButtonAsksThenGoesToTheLobbyAndTheElectionNeedsTheServer) {
  Build();
  manager->ShowScreen(names::GAME_SCREEN);
  manager->OnLeaveButtonPressed();
  EXPECT_EQ(manager->ExitPopup->TitleText->text(), "Do you want to leave the game");
  journal.clear();
  manager->ExitPopup->OnYesButton();
  EXPECT_TRUE(Logged("room.leave"));
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");

  // While the offline flag is set the election request is ignored and the lobby stays; the same
  // call works once the flag is cleared.
  root->SetIsOfflineScreen(true);
  manager->ShowElectionScreen();
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
  root->SetIsOfflineScreen(false);
  manager->ShowElectionScreen();
  EXPECT_EQ(manager->CurrentScreenName(), "ELECTION_SCREEN");
}

}  // namespace
}  // namespace screens
