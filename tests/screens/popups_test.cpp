// The shared popups, driven by taps on their buttons: the confirmation popup in its four
// forms, the coins popup, the message popup and the settings popup with its sound switch.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/screen_widgets.h"
#include "screens/settings_screen_script.h"
#include "screens/screens_test_support.h"

namespace screens {
namespace {

using testing::ScreensScene;

// Opens the shared popups over the lobby, taps their buttons and checks what the player would see
// and what the tap changed. The fixture builds the screens, shows the lobby and runs one frame
// before each test, so a tap that wrongly leads elsewhere shows as a current screen name other
// than LOBBY_SCREEN. The popups are reached through the manager. Their results come back by three
// ways: the callbacks given to Show, the current screen name, and the sound setting in the stats
// and prefs.
class PopupsTest : public ScreensScene {
 protected:
  void SetUp() override {
    Build();
    manager->ShowScreen(names::LOBBY_SCREEN);
    engine.Frame(1.0 / 60);
  }
};

TEST_F(PopupsTest, TheConfirmationAnswersWithWhatItWasShownWith) {
  ExitAlertScript& popup = *manager->ExitPopup;
  std::vector<std::string> answers;
  ExitAlertScript::OnExit byId = [&](const std::string& id) { answers.push_back("id:" + id); };
  ExitAlertScript::OnExitFB byFriend = [&](const std::string& s, const std::string& f, const std::string& n) {
    answers.push_back("fb:" + s + "," + f + "," + n);
  };

  popup.Show(byId, "Do you want to cancel the invitation you sent", "room-4");
  EXPECT_TRUE(popup.Visible());
  EXPECT_EQ(popup.TitleText->text(), "Do you want to cancel the invitation you sent");
  Tap(*popup.YesButton);
  EXPECT_FALSE(popup.Visible());

  // The friend form replaces the id form: yes answers the friend callback only.
  popup.Show(byId, "first", "x");
  popup.Show(byFriend, "second", "sock", "fb-1", "Asha");
  Tap(*popup.YesButton);

  // Neither of these calls passes a question, so both show the default one. The second replaces
  // the friend form again, and with no id given the yes tap answers "id:".
  popup.Show(byFriend);
  EXPECT_EQ(popup.TitleText->text(), "Do you want to leave the game");
  popup.Show(byId);
  EXPECT_EQ(popup.TitleText->text(), "Do you want to leave the game");
  Tap(*popup.YesButton);

  popup.Show(byId, "No?", "never");
  Tap(*popup.NoButton);
  EXPECT_FALSE(popup.Visible());

  // Three yes taps give three entries. The replaced questions leave nothing behind, and neither
  // does the one answered with No, so "id:x" and "id:never" must be absent.
  EXPECT_EQ(answers, (std::vector<std::string>{"id:room-4", "fb:sock,fb-1,Asha", "id:"}));
}

TEST_F(PopupsTest, AnAnswerThatAsksAgainKeepsItsNewQuestionOpen) {
  ExitAlertScript& popup = *manager->ExitPopup;
  // The answer reopens the same popup from inside its own yes handler. The popup therefore has to
  // be hidden before the callback runs; hiding it afterwards would close the new question at once.
  popup.Show([&](const std::string&) { popup.Show([](const std::string&) {}, "Are you sure?", ""); }, "Leave?", "");
  Tap(*popup.YesButton);
  EXPECT_TRUE(popup.Visible());
  EXPECT_EQ(popup.TitleText->text(), "Are you sure?");
}

TEST_F(PopupsTest, EveryButtonOfTheCoinsPopupOnlyClosesIt) {
  for (const char* name : {"GetCoinsButton", "WatchVideoButton", "CloseButton"}) {
    manager->ShowCoinsNotEnoughPopup();
    Settle();
    ASSERT_TRUE(manager->CoinsNotEnough->Visible());
    Tap(ButtonNamed(*manager->CoinsNotEnough, name));
    EXPECT_FALSE(manager->CoinsNotEnough->Visible()) << name;
    EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN") << name;
  }
}

TEST_F(PopupsTest, TheMessagePopupShowsTheLevelOrAnyTextAndCloses) {
  manager->ShowLevelWarningPopup(3);
  EXPECT_EQ(manager->LevelWarningPopup->MessageText->text(), "Only available for 'level 3' and above.");
  EXPECT_TRUE(manager->LevelWarningPopup->Visible());
  // Asked for while the level message is still open, so the new text must replace the old one in
  // place.
  manager->ShowOkButtonPopup("Your friend is offline.");
  EXPECT_EQ(manager->LevelWarningPopup->MessageText->text(), "Your friend is offline.");
  Tap(ButtonNamed(*manager->LevelWarningPopup, "MessageOkButton"));
  EXPECT_FALSE(manager->LevelWarningPopup->Visible());
}

TEST_F(PopupsTest, TheSoundSwitchShowsAndStoresTheSoundSetting) {
  SettingsScreenScript& settings = *manager->SettingsPopup;
  // Stored before the popup is shown, so the switch has to read the setting when it appears.
  stats->SetIsSoundOn(false);
  manager->ShowSettingsPopup();
  Settle();
  EXPECT_FALSE(settings.OnOffButton->isOn());

  Tap(*settings.OnOffButton->button());
  EXPECT_TRUE(settings.OnOffButton->isOn());
  EXPECT_TRUE(stats->IsSoundOn());
  // The stored key is the inverse of the setting: sound on is kept as 0 and sound off as 1.
  EXPECT_EQ(prefs->GetInt("IsSoundOff"), 0);

  Tap(*settings.OnOffButton->button());
  EXPECT_FALSE(stats->IsSoundOn());
  EXPECT_EQ(prefs->GetInt("IsSoundOff"), 1);
  EXPECT_TRUE(settings.Visible());
}

TEST_F(PopupsTest, TheSettingsButtonsCloseItAndOneOpensTheTutorial) {
  manager->ShowSettingsPopup();
  Settle();
  Tap(ButtonNamed(*manager->SettingsPopup, "SettingsBackButton"));
  EXPECT_FALSE(manager->SettingsPopup->Visible());
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");

  manager->ShowSettingsPopup();
  Settle();
  Tap(ButtonNamed(*manager->SettingsPopup, "TutorialButton"));
  EXPECT_FALSE(manager->SettingsPopup->Visible());
  EXPECT_EQ(manager->CurrentScreenName(), "TUTORIAL_SCREEN");
}

TEST_F(PopupsTest, APopupTakesThePressesMeantForTheScreenBehindIt) {
  manager->ShowSettingsPopup();
  Settle();
  // Both checks below are needed: the lobby must not act on the press, and the press must not
  // close the popup.
  Tap(ButtonNamed(*manager->LobbyScreen, "BackButton"));  // under the dimmed area
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
  EXPECT_TRUE(manager->SettingsPopup->Visible());
}

}  // namespace
}  // namespace screens
