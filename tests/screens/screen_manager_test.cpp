// Screen changes: the version redirect, leaving the match's context, the game screen's
// steps, the mode screen's tutorial redirect, unknown names, repeats, and what the header,
// banner, particles and scene camera do with each screen.
#include "screens/screen_manager_script.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "screens/camera_scene_position_script.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/settings_screen_script.h"
#include "screens/mode_screen_script.h"
#include "screens/player_stats_header_script.h"
#include "screens/screens_test_support.h"

namespace screens {
namespace {

using testing::Journal;
using testing::ScreensScene;

using ScreenManagerTest = ScreensScene;

// Moves between screens through the manager and checks the outcome on three sides: the current and
// previous names with the current panel, the list of visible panels, and the journal, where calls
// to the services are logged in order. Each test calls Build itself, so that services can be
// changed before it. Many tests go to a known screen first and clear the journal, so that what is
// logged afterwards belongs to the change under test. The name and the panel are separate state
// and can differ, as the tests with unknown names show.
TEST_F(ScreenManagerTest, StartsOnTheLoginScreenWithTheHeaderHidden) {
  Build();
  EXPECT_EQ(manager->CurrentScreenName(), "LOGIN_SCREEN");
  EXPECT_EQ(manager->CurrentScreen(), manager->LoginScreen);
  EXPECT_EQ(VisiblePanels(), std::vector<std::string>{"LOGIN_SCREEN"});
  EXPECT_FALSE(manager->StatsHeader->Visible());
  // The empty name is the starting value, and ShowPreviousScreen will use it like any other name
  // before a second change.
  EXPECT_EQ(manager->PreviousScreenName, "");
  EXPECT_FALSE(manager->FBChallengeInvitationPanel->Visible());
  for (BaseScreen* popup : std::vector<BaseScreen*>{manager->ExitPopup, manager->SettingsPopup,
                                                     manager->CoinsNotEnough, manager->LevelWarningPopup})
    EXPECT_FALSE(popup->Visible());
}

TEST_F(ScreenManagerTest, EveryPanelAnswersToItsOwnName) {
  Build();
  for (std::string_view name : names::kAll) {
    // With no finished tutorial in the prefs this name ends on the tutorial, so the name and panel
    // checks below would not hold for it.
    if (name == names::MODE_SCREEN) continue;  // covered by the redirect tests
    manager->ShowScreen(name);
    EXPECT_EQ(manager->CurrentScreenName(), name);
    EXPECT_EQ(manager->CurrentScreen(), Panel(name));
    EXPECT_EQ(VisiblePanels(), std::vector<std::string>{std::string(name)}) << name;
  }
}

TEST_F(ScreenManagerTest, AnOutdatedVersionTurnsEveryRequestIntoTheVersionScreen) {
  Build();
  root->IsExpired = true;
  std::vector<std::string> requests(names::kAll.begin(), names::kAll.end());
  // An unknown name and an empty one would normally hide every panel. With the expired flag set
  // they must lead to the version screen too, so the flag has to be looked at before the name.
  requests.push_back("NO_SUCH_SCREEN");
  requests.push_back("");
  for (const std::string& name : requests) {
    manager->ShowScreen(name);
    EXPECT_EQ(manager->CurrentScreenName(), "LATEST_VERSION_NOTIFICATION_SCREEN") << name;
    EXPECT_EQ(manager->CurrentScreen(), manager->VersionExpiredScreen) << name;
    EXPECT_EQ(VisiblePanels(), std::vector<std::string>{"LATEST_VERSION_NOTIFICATION_SCREEN"}) << name;
  }
}

TEST_F(ScreenManagerTest, OnlyLeavingForAScreenOutsideTheMatchEndsTheMatchContext) {
  Build();
  root->SetIsOfflineGameMode(true);
  // The order is part of the check. "opponent.stop" is there because the game is offline, and
  // "striker-7" is the id the room holds.
  const Journal leaving = {"opponent.stop", "display.exit", "replay.end", "striker:striker-7"};
  for (std::string_view name : names::kAll) {
    manager->ShowScreen(names::GAME_SCREEN);
    // Set again in each round because showing the lobby or the login clears the flag, and
    // "opponent.stop" would then be missing for the names that follow.
    root->SetIsOfflineGameMode(true);
    // Cleared after the game screen is shown, so that its own entries do not come before the
    // leaving steps.
    journal.clear();
    manager->ShowScreen(name);
    // The replay screen is not among these, so going there does end the match context, although
    // the board stays in view.
    const bool staysInMatch =
        name == names::GAME_SCREEN || name == names::RESULTS_SCREEN || name == names::TUTORIAL_SCREEN;
    // The first four entries are compared, because what follows depends on the screen, such as
    // "room.reset" for the lobby. The std::min keeps the end iterator inside a journal shorter
    // than four, where begin() + 4 would be undefined.
    const Journal head(journal.begin(), journal.begin() + std::min(journal.size(), leaving.size()));
    if (staysInMatch) {
      EXPECT_FALSE(Logged("display.exit")) << name;
      EXPECT_FALSE(Logged("replay.end")) << name;
      EXPECT_FALSE(Logged("opponent.stop")) << name;
    } else {
      EXPECT_EQ(head, leaving) << name;
    }
  }
}

TEST_F(ScreenManagerTest, LeavingTheMatchStopsTheOpponentOnlyOfflineAndRestoresTheDefaultStriker) {
  Build();
  // With an empty id the journal reads "striker:default"; with the fixture's id it reads
  // "striker:striker-7".
  room.strikerId = "";
  manager->ShowScreen(names::GAME_SCREEN);
  journal.clear();
  manager->ShowScreen(names::WAIT_SCREEN);  // online: no offline opponent to stop
  EXPECT_FALSE(Logged("opponent.stop"));
  EXPECT_TRUE(Logged("striker:default"));

  room.hasCurrentPlayer = false;  // no player of the server client: the striker stays
  journal.clear();
  // The leaving steps run here as well, although the wait screen is already outside the match. The
  // missing entry is therefore due to the missing player and not to a skipped step.
  manager->ShowScreen(names::TABLE_SELECTION_SCREEN);
  EXPECT_FALSE(Logged("striker:default"));
}

TEST_F(ScreenManagerTest, TheGameScreenHidesTheBackdropShowsTheDisplayAndRecordsAfresh) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(manager->BG->enabled());
  journal.clear();
  manager->ShowScreen(names::GAME_SCREEN);
  EXPECT_FALSE(manager->BG->enabled());
  // The whole journal is compared. The replay is reset before it starts, so the recording begins
  // empty, and none of the leaving steps may appear.
  EXPECT_EQ(journal, (Journal{"display.show", "replay.reset", "replay.start", "banner.hide", "particles.stop"}));
  manager->ShowScreen(names::REPLAY_SCREEN);
  EXPECT_FALSE(manager->BG->enabled());  // the replays play on the board too
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(manager->BG->enabled());
}

TEST_F(ScreenManagerTest, LoginAndLobbyClearTheirFlagsAndTheLobbyResetsTheRoom) {
  Build();
  root->SetIsOfflineGameMode(true);
  root->IsElectionMode = true;
  manager->ShowScreen(names::LOGIN_SCREEN);
  EXPECT_FALSE(root->IsOfflineGameMode());
  // The login clears the offline flag and leaves the election flag alone; that one is cleared by
  // the change to the mode screen below.
  EXPECT_TRUE(root->IsElectionMode);

  manager->ShowScreen(names::MODE_SCREEN);
  EXPECT_FALSE(root->IsElectionMode);

  // Both flags are set again, so the lobby has to clear them itself and cannot profit from the
  // earlier screens.
  root->SetIsOfflineGameMode(true);
  root->IsElectionMode = true;
  journal.clear();
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_FALSE(root->IsOfflineGameMode());
  EXPECT_FALSE(root->IsElectionMode);
  EXPECT_TRUE(Logged("room.reset"));
}

TEST_F(ScreenManagerTest, TheModeScreenSendsAPlayerWhoNeverFinishedTheTutorialToIt) {
  Build();
  struct Case {
    const char* what;
    bool store;
    int value;
    bool redirected;
  };
  // A missing key and a stored 0 must act alike; a stored 1 lets the player in.
  for (const Case& c : {Case{"missing", false, 0, true}, Case{"zero", true, 0, true}, Case{"done", true, 1, false}}) {
    // Removed first in each round, so the "missing" case is really missing and no value is carried
    // over to the next case.
    prefs->DeleteKey("Tutorial");
    if (c.store) prefs->SetInt("Tutorial", c.value);
    // Gives each case the same starting point. Without a redirect the previous name must be
    // LOBBY_SCREEN.
    manager->ShowScreen(names::LOBBY_SCREEN);
    journal.clear();
    manager->ShowScreen(names::MODE_SCREEN);
    if (c.redirected) {
      EXPECT_EQ(manager->CurrentScreenName(), "TUTORIAL_SCREEN") << c.what;
      EXPECT_EQ(manager->CurrentScreen(), manager->TutorialScreen) << c.what;
      // The redirect is a screen change made inside another one. The outer change has already set
      // the name to MODE_SCREEN, so that, and not the lobby, is what the inner one stores as
      // previous.
      EXPECT_EQ(manager->PreviousScreenName, "MODE_SCREEN") << c.what;
      EXPECT_EQ(VisiblePanels(), std::vector<std::string>{"TUTORIAL_SCREEN"}) << c.what;
      EXPECT_TRUE(manager->ModeScreen->IsRedirectToTutorial()) << c.what;
      // The tutorial's settings were applied once, by the inner change.
      EXPECT_FALSE(manager->StatsHeader->Visible()) << c.what;
      EXPECT_EQ(std::count(journal.begin(), journal.end(), "banner.hide"), 1) << c.what;
    } else {
      EXPECT_EQ(manager->CurrentScreenName(), "MODE_SCREEN") << c.what;
      EXPECT_EQ(manager->PreviousScreenName, "LOBBY_SCREEN") << c.what;
      EXPECT_FALSE(manager->ModeScreen->IsRedirectToTutorial()) << c.what;
      EXPECT_TRUE(manager->ModeScreen->Visible()) << c.what;
    }
  }
}

TEST_F(ScreenManagerTest, AnUnknownNameHidesEverythingButKeepsTheCurrentPanelsSettings) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);  // has the header
  journal.clear();
  manager->ShowScreen("NO_SUCH_SCREEN");
  EXPECT_EQ(manager->CurrentScreenName(), "NO_SUCH_SCREEN");
  EXPECT_EQ(manager->PreviousScreenName, "LOBBY_SCREEN");
  // The name moves on but the panel pointer stays on the lobby. The backdrop, header and banner
  // are taken from that panel, which is why they stay on while no panel is visible.
  EXPECT_EQ(manager->CurrentScreen(), manager->LobbyScreen);
  EXPECT_TRUE(VisiblePanels().empty());
  EXPECT_TRUE(manager->BG->enabled());
  EXPECT_TRUE(manager->StatsHeader->Visible());
  EXPECT_TRUE(Logged("banner.show"));
  EXPECT_TRUE(Logged("display.exit"));  // an unknown name is outside the match too
}

TEST_F(ScreenManagerTest, ThePreviousScreenBeforeASecondChangeIsNoScreen) {
  Build();
  // The previous name is still empty, so this acts as a change to an unknown name: the panels are
  // hidden and the login stays the current panel. It also stores LOGIN_SCREEN as previous, which
  // the second call then returns to.
  manager->ShowPreviousScreen();
  EXPECT_EQ(manager->CurrentScreenName(), "");
  EXPECT_EQ(manager->CurrentScreen(), manager->LoginScreen);
  EXPECT_TRUE(VisiblePanels().empty());
  manager->ShowPreviousScreen();
  EXPECT_EQ(manager->CurrentScreenName(), "LOGIN_SCREEN");
  EXPECT_EQ(VisiblePanels(), std::vector<std::string>{"LOGIN_SCREEN"});
}

TEST_F(ScreenManagerTest, ShowingTheSameScreenTwiceMakesItItsOwnPrevious) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);
  // The current name is stored as previous even when it is the one asked for, so the login is
  // forgotten and going back stays on the lobby.
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_EQ(manager->PreviousScreenName, "LOBBY_SCREEN");
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
  EXPECT_EQ(VisiblePanels(), std::vector<std::string>{"LOBBY_SCREEN"});
  manager->ShowPreviousScreen();
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
}

TEST_F(ScreenManagerTest, TheHeaderBannerAndParticlesFollowTheScreen) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(manager->StatsHeader->Visible());
  // The journal is not cleared after Build here, so this also demands that building the screens
  // leaves no entries. "opponent.stop" is missing because the game is online.
  EXPECT_EQ(journal, (Journal{"display.exit", "replay.end", "striker:striker-7", "room.reset", "banner.show",
                              "particles.play"}));
  manager->ShowScreen(names::WAIT_SCREEN);
  EXPECT_FALSE(manager->StatsHeader->Visible());
  EXPECT_EQ(journal.back(), "particles.stop");
}

TEST_F(ScreenManagerTest, TheSceneCameraFollowsTheScreensCameraPoint) {
  auto& points = engine::GameObject::Create("CameraPoints");
  auto& a = engine::GameObject::Create("PointA", &points.transform());
  auto& b = engine::GameObject::Create("PointB", &points.transform());
  a.transform().SetPosition({0, 10, -5});
  b.transform().SetPosition({3, 8, 0});
  auto& camera = engine::GameObject::Create("SceneCamera").AddComponent<CameraScenePositionScript>();
  camera.CameraPoints = {&a.transform(), &b.transform()};
  services.sceneCamera = &camera;
  Build();
  // The index counts into CameraPoints as listed above, so 1 is PointB. It is set on the panel
  // before the screen is shown, because the change is what passes it to the camera.
  Panel(names::LOBBY_SCREEN)->CameraScreenIndex = 1;
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(camera.IsEnabled());
  EXPECT_EQ(camera.CurrentIndex(), 1);
  manager->ShowScreen(names::WAIT_SCREEN);  // -1: the camera stays where it is
  EXPECT_FALSE(camera.IsEnabled());
}

TEST_F(ScreenManagerTest, ScreensRunWithNoServicesAtAll) {
  // Emptied before Build, so the manager has no service from the start. The walk through every
  // name, the back button and the yes answer must all work without one.
  services = {};
  Build();
  for (std::string_view name : names::kAll) manager->ShowScreen(name);
  manager->ShowScreen(names::GAME_SCREEN);
  manager->OnBackButtonPressed();
  EXPECT_TRUE(manager->ExitPopup->Visible());
  // Back on the game screen asks first; the yes answer then leads to the replays. The handler is
  // called directly, with no tap on the button.
  manager->ExitPopup->OnYesButton();
  EXPECT_EQ(manager->CurrentScreenName(), "REPLAY_SCREEN");
}

}  // namespace
}  // namespace screens
