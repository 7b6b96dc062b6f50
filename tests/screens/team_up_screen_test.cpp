// The team-up and play-with-friends screens: choosing a partner and cancelling the
// invitation, and the two private-table choices.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "screens/exit_alert_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/team_up_screen_script.h"
#include "screens_test_support.h"

namespace screens {
namespace {

class TeamUpTest : public testing::ScreensScene {
 protected:
  // The cast is unchecked and `manager` is null before Build(), so call this only after it.
  TeamUpScreenScript& TeamUp() { return *static_cast<TeamUpScreenScript*>(manager->TeamUpScreen); }
};

TEST_F(TeamUpTest, AChosenFriendShowsUntilTheInvitationIsCancelled) {
  // Set first, so the screens find the player logged in from the start.
  social.loggedIn = true;
  Build();
  manager->ShowScreen(names::TEAM_UP_SCREEN);
  TeamUpScreenScript& screen = TeamUp();
  EXPECT_EQ(screen.screenIndex, 0);
  Tap(ButtonNamed(screen, "FriendsButton"));
  EXPECT_TRUE(Logged("social.friends:0"));
  EXPECT_EQ(screen.screenIndex, 1);
  EXPECT_TRUE(screen.FriendSelectedPanel->activeSelf());
  ASSERT_TRUE(social.friendSelected);
  // Plays the part of the friends list: the stored callback is run as if the player had picked
  // this friend.
  social.friendSelected("fb-42", "Asha");
  EXPECT_EQ(screen.FBNameText->text(), "Asha");
  EXPECT_TRUE(Logged("social.picture:fb-42"));

  // The back key does nothing here; the on-screen back asks before cancelling.
  manager->OnBackButtonPressed();
  EXPECT_EQ(manager->CurrentScreenName(), names::TEAM_UP_SCREEN);
  Tap(ButtonNamed(screen, "BackButton"));
  ASSERT_TRUE(manager->ExitPopup->Visible());
  EXPECT_EQ(manager->ExitPopup->TitleText->text(), TeamUpScreenScript::kCancelInvitationText);
  // Saying yes goes back one step only, to the selection panel on the same screen. The second tap
  // on back, with no invitation left to cancel, is the one that leads to the lobby.
  manager->ExitPopup->OnYesButton();
  EXPECT_EQ(manager->CurrentScreenName(), names::TEAM_UP_SCREEN);
  EXPECT_EQ(screen.screenIndex, 0);
  EXPECT_TRUE(screen.FriendSelectionPanel->activeSelf());
  Tap(ButtonNamed(screen, "BackButton"));
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
}

// The screen object is kept while the lobby is shown, so its index and panels have to be reset
// when it is shown again, not just when it is built.
TEST_F(TeamUpTest, ShowingTheScreenAgainStartsOnTheSelectionPanel) {
  Build();
  manager->ShowScreen(names::TEAM_UP_SCREEN);
  TeamUp().OnFriendsButton();
  manager->ShowScreen(names::LOBBY_SCREEN);
  manager->ShowScreen(names::TEAM_UP_SCREEN);
  EXPECT_EQ(TeamUp().screenIndex, 0);
  EXPECT_FALSE(TeamUp().FriendSelectedPanel->activeSelf());
}

TEST_F(TeamUpTest, PrivateTablesForTwoGoToTheTablesAndForFourAskForLevelTwo) {
  Build();
  manager->ShowScreen(names::PLAY_WITH_FRIEND_STANDARD);
  BaseScreen& friends = *manager->PlayWithFriendsStandardScreen;
  // The choice for four comes first, as it is refused and leaves the player on this screen. The
  // profile of the scene is new and falls short of level 2.
  Tap(ButtonNamed(friends, "Players4Button"));
  EXPECT_TRUE(manager->LevelWarningPopup->Visible());
  EXPECT_EQ(manager->LevelWarningPopup->MessageText->text(), "Only available for 'level 2' and above.");
  // Closed before the next tap, so the popup is not in the way of the button.
  manager->LevelWarningPopup->SetVisible(false);
  Tap(ButtonNamed(friends, "Players2Button"));
  EXPECT_EQ(manager->CurrentScreenName(), names::TABLE_SELECTION_SCREEN);
  // The choice is stored on the root as well, so both the screen reached and the stored game type
  // and mode are checked.
  EXPECT_EQ(root->CurrentGameType, "PLAYERS_2");
  EXPECT_EQ(root->FBMode, "PRIVATE_TABLE_MODE");
}

}  // namespace
}  // namespace screens
