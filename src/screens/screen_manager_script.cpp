/*
 * Switches the menus and the match between full screens, and routes the back key, popups and
 * friend challenges. ShowScreen is the centre: it may clean up after a match, hides the panels in
 * ScreensArray, shows the one asked for, then applies its camera, header, banner and particles.
 * Initialize has to run first, since it fills the array and opens the login screen. The friend
 * methods pass a challenge from the social service to OnGameScreenExitForChallenge, sometimes by
 * way of a confirmation. The services are optional, so calls to them are guarded and a missing one
 * skips its step.
 */
#include "screens/screen_manager_script.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "match/offline_opponent.h"
#include "screens/base_screen.h"
#include "screens/camera_scene_position_script.h"
#include "screens/chat_screen_script.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/mode_screen_script.h"
#include "screens/player_stats_header_script.h"
#include "screens/root_access.h"
#include "screens/settings_screen_script.h"
#include "shot/arrow_script.h"

namespace screens {

// Looked up afresh on each call, so with no root handed over, a GameManager created after this
// object is still found.
match::GameManager* ScreenManagerScript::Root() const { return RootOr(services_.root); }

void ScreenManagerScript::Initialize() {
  // The position here must match the screen's position in names::kAll, because IndexOf returns an
  // index into that list and ShowScreen uses it on this array. Swapping two entries would open the
  // wrong panel. An entry may be null; showing it then only logs a warning.
  ScreensArray = {LoginScreen,          ModeScreen,          LobbyScreen,
                  GameScreen,           WaitScreen,          TableSelectionScreen,
                  ChallengeScreen,      PlayWithFriendsStandardScreen, TeamUpScreen,
                  ResultsScreen,        InAppStrikerScreen,  FBChallengeMainScreen,
                  StandardOfflineScreen, ReplayScreen,       TutorialScreen,
                  VersionExpiredScreen, ElectionScreen,      FBChallengeInvitationPanel};
  if (services_.room != nullptr) {
    friendLoggedIn_ = services_.room->OnFBFriendLoggedInEvent().Subscribe(
        [this](const std::string& socketId, const std::string& fbId, const std::string& fbName) {
          HandleONFBFriendLoggedin(socketId, fbId, fbName);
        });
  }
  ShowScreen(LOGIN_SCREEN);
  // Comes after ShowScreen, whose settings step may just have turned the header on for the login
  // panel.
  if (StatsHeader != nullptr) StatsHeader->SetVisible(false);
}

// The name-to-index map is filled from names::kAll on the first lookup and reused after that. An
// unknown name gives -1, which callers must check before indexing ScreensArray.
int ScreenManagerScript::IndexOf(std::string_view name) {
  if (screenIndex_.empty()) {
    for (int i = 0; i < names::kScreenCount; ++i) screenIndex_.emplace(std::string(names::kAll[static_cast<size_t>(i)]), i);
  }
  auto it = screenIndex_.find(std::string(name));
  return it != screenIndex_.end() ? it->second : -1;
}

// Shuts down what belongs to a running match. It also runs on moves between menus and for the very
// first screen, so its steps must tolerate there being no match.
void ScreenManagerScript::LeaveMatchContext() {
  match::GameManager* root = Root();
  // Depends on the offline flag still being set. ShowScreen calls this method before the login and
  // lobby branches clear that flag; in the reverse order the offline opponent would keep running.
  if (root != nullptr && root->IsOfflineGameMode() && services_.offlineOpponent != nullptr)
    services_.offlineOpponent->Stop();
  if (services_.matchDisplay != nullptr) services_.matchDisplay->ExitGameScreen();
  if (services_.arrow != nullptr) services_.arrow->SetShowLinRenderers(false);
  if (services_.replay != nullptr) services_.replay->EndRecording();
  std::string strikerId;
  // When CurrentPlayerStriker returns false, the striker in use is left as it is.
  if (services_.room != nullptr && root != nullptr && root->inAppStrikerManager() != nullptr &&
      services_.room->CurrentPlayerStriker(strikerId)) {
    // A player without a striker of their own gets the default one back.
    root->inAppStrikerManager()->ApplyStrikerID(strikerId.empty() ? std::nullopt
                                                                  : std::optional<std::string>(strikerId));
  }
}

// Showing a screen:
//  1. once this version is outdated, every name becomes the version screen;
//  2. anything but the game, results and tutorial screens leaves the match's context;
//  3. the old name becomes the previous one;
//  4. every panel is hidden, in order; 5. the backdrop comes on;
//  6. a known name runs its own steps and becomes current (an unknown one keeps the old
//     panel as current, whose settings then apply again);
//  7.-9. the current screen's camera point, header, banner and particles.
void ScreenManagerScript::ShowScreen(std::string_view screen) {
  match::GameManager* root = Root();
  // The copy is needed: ShowPreviousScreen passes PreviousScreenName itself, which is overwritten
  // a few lines down while the view would still point at it.
  std::string name(screen);
  if (root != nullptr && root->IsExpired) name = std::string(VERSION_EXPIRED_SCREEN);

  // Tested after the version check, so a request for the game screen that became the version
  // screen leaves the match too. Going from game to results keeps the context; going on from
  // results to the replay screen ends the recording before that panel is shown.
  if (name != GAME_SCREEN && name != RESULTS_SCREEN && name != TUTORIAL_SCREEN) LeaveMatchContext();

  PreviousScreenName = currentScreenName;
  // Must be set before the panels are hidden: the results screen reads the current name while
  // being hidden, and takes GAME_SCREEN as the sign that a new match may be credited.
  currentScreenName = name;

  // The panel about to be shown is hidden as well, so showing the current screen again runs its
  // hide steps first. Those can have effects of their own: the results screen credits a pending
  // win and the replay screen stops its replays.
  for (BaseScreen* panel : ScreensArray)
    if (panel != nullptr) panel->SetVisible(false);
  // Comes before the panel is shown, because the replay screen switches the backdrop off again in
  // its own SetVisible.
  if (BG != nullptr) BG->SetEnabled(true);

  const int index = IndexOf(name);
  BaseScreen* panel = index >= 0 ? ScreensArray[static_cast<size_t>(index)] : nullptr;
  if (index < 0) {
    engine::log::Warning("screens", "no screen named \"{}\"", name);
  } else if (panel == nullptr) {
    engine::log::Warning("screens", "the screen \"{}\" has no panel", name);
  } else if (name == LOGIN_SCREEN) {
    if (root != nullptr) root->SetIsOfflineGameMode(false);
    panel->SetVisible(true);
    currentScreen = panel;
  } else if (name == MODE_SCREEN) {
    panel->SetVisible(true);
    // Cleared ahead of the early return, so the flag is also off when the mode panel has
    // redirected to the tutorial.
    if (root != nullptr) root->IsElectionMode = false;
    // The mode panel has already shown the tutorial in its place, settings and all.
    if (ModeScreen != nullptr && ModeScreen->IsRedirectToTutorial()) return;
    currentScreen = panel;
  } else if (name == LOBBY_SCREEN) {
    if (root != nullptr) {
      root->SetIsOfflineGameMode(false);
      root->IsElectionMode = false;
    }
    if (services_.room != nullptr) services_.room->Reset();
    panel->SetVisible(true);
    currentScreen = panel;
  } else if (name == GAME_SCREEN) {
    if (BG != nullptr) BG->SetEnabled(false);
    panel->SetVisible(true);
    currentScreen = panel;
    if (services_.matchDisplay != nullptr) services_.matchDisplay->ShowGameScreen();
    if (services_.replay != nullptr) {
      // Results to game does not pass through LeaveMatchContext, so the recorder may not have been
      // told to end; it is reset before each new recording.
      services_.replay->Reset();
      services_.replay->StartRecording();
    }
  } else {
    panel->SetVisible(true);
    currentScreen = panel;
  }
  ApplyScreenSettings();
}

// With no current screen the camera is left alone and the header, banner and particles go off. A
// CameraScreenIndex of -1 disables the scene camera; a value of 2, say, enables it and selects
// point 2.
void ScreenManagerScript::ApplyScreenSettings() {
  const bool hasHeader = currentScreen != nullptr && currentScreen->hasHeader;
  if (services_.sceneCamera != nullptr && currentScreen != nullptr) {
    const int point = currentScreen->CameraScreenIndex;
    services_.sceneCamera->SetIsEnabled(point != -1);
    if (point != -1) services_.sceneCamera->SetCurrentIndex(point);
  }
  // The header is touched only when its state differs, so moving between two screens that both
  // have it does not show it again. The banner and particles are called every time.
  if (StatsHeader != nullptr && StatsHeader->Visible() != hasHeader) StatsHeader->SetVisible(hasHeader);
  if (hasHeader) {
    if (services_.banner != nullptr) services_.banner->Show();
    if (services_.particles != nullptr) services_.particles->Play();
  } else {
    if (services_.banner != nullptr) services_.banner->Hide();
    if (services_.particles != nullptr) services_.particles->StopAndClear();
  }
}

// Calling this twice returns to the starting point: from B with A before it, the first call shows
// A and records B as previous, the second shows B.
void ScreenManagerScript::ShowPreviousScreen() { ShowScreen(PreviousScreenName); }

BaseScreen* ScreenManagerScript::TopmostPopup() const {
  // Topmost first: the order in which the builder lays them over one another.
  const std::array<BaseScreen*, 6> popups = {SocialLoginPopup, ExitPopup,         FBLoginPopup,
                                             SettingsPopup,    LevelWarningPopup, CoinsNotEnough};
  // With the settings and exit popups both open, the exit popup is returned because it stands
  // earlier in the list. A popup under an inactive parent does not count as open.
  for (BaseScreen* popup : popups)
    if (popup != nullptr && popup->gameObject().activeInHierarchy()) return popup;
  return nullptr;
}

void ScreenManagerScript::OnBackButtonPressed() {
  // An open popup is what the player looks at: the key closes it (as its no or close
  // button would) and leaves the screen under it alone.
  if (BaseScreen* popup = TopmostPopup()) {
    popup->OnBackButtonPressed();
    return;
  }
  if (ChatScreen != nullptr && ChatScreen->Visible()) {
    ChatScreen->SetVisible(false);
    return;
  }
  if (currentScreen != nullptr) currentScreen->OnBackButtonPressed();
}

void ScreenManagerScript::LeaveRoom() {
  if (services_.room != nullptr) services_.room->LeaveTheRoom();
}

void ScreenManagerScript::Quit() {
  // A handed-over quit function replaces the engine's own quit rather than running before it.
  if (services_.quitApplication) {
    services_.quitApplication();
  } else if (engine::Engine::HasInstance()) {
    engine::Engine::Instance().Quit();
  }
}

// Carries out the back-key action it is given. The Ask... actions only open the exit popup; their
// work sits in the callback, which uses this object later, so the manager must still exist when
// the player answers. Without an exit popup those actions do nothing.
void ScreenManagerScript::RunBackKey(BackKeyAction action) {
  switch (action) {
    case BackKeyAction::Nothing:
      return;
    case BackKeyAction::AskExitGame:
      if (ExitPopup != nullptr)
        ExitPopup->Show([this](const std::string&) { Quit(); }, std::string(kExitGameText), "");
      return;
    case BackKeyAction::ToMode:
      ShowScreen(MODE_SCREEN);
      return;
    case BackKeyAction::AskLeaveMatch:
      if (ExitPopup != nullptr) {
        ExitPopup->Show([this](const std::string&) {
          LeaveRoom();
          ShowScreen(REPLAY_SCREEN);
          // The boards are reset right after the replay screen opens, within its half-second start
          // delay and so before the first replay plays.
          if (services_.resetBoards) services_.resetBoards();
        });
      }
      return;
    case BackKeyAction::LeaveWaiting:
      if (services_.stopWaitingSound) services_.stopWaitingSound();
      LeaveRoom();
      ShowScreen(LOBBY_SCREEN);
      return;
    case BackKeyAction::LeaveRoomToLobby:
      LeaveRoom();
      ShowScreen(LOBBY_SCREEN);
      return;
    case BackKeyAction::ToLobby:
      ShowScreen(LOBBY_SCREEN);
      return;
    case BackKeyAction::ToPrevious:
      ShowPreviousScreen();
      return;
    case BackKeyAction::AskLeaveFriendChallenge:
      if (ExitPopup != nullptr) {
        ExitPopup->Show([this](const std::string&) {
          LeaveRoom();
          ShowPreviousScreen();
        });
      }
      return;
    case BackKeyAction::ReplayContinue:
      if (services_.replayContinue) services_.replayContinue();
      return;
  }
}

void ScreenManagerScript::ShowCoinsNotEnoughPopup() {
  if (CoinsNotEnough != nullptr) CoinsNotEnough->SetVisible(true);
}

void ScreenManagerScript::ShowSettingsPopup() {
  if (SettingsPopup != nullptr) SettingsPopup->SetVisible(true);
}

void ScreenManagerScript::ShowLevelWarningPopup(int levelIndex) {
  if (LevelWarningPopup != nullptr) LevelWarningPopup->ShowLevelWarning(levelIndex);
}

// Shares its panel with the level warning, so the two messages cannot stand side by side.
void ScreenManagerScript::ShowOkButtonPopup(const std::string& value) {
  if (LevelWarningPopup != nullptr) LevelWarningPopup->ShowWithCustomText(value);
}

void ScreenManagerScript::ShowFBLoginPopup() {
  if (services_.social != nullptr) services_.social->ShowLoginPopup();
}

void ScreenManagerScript::ShowFBFriendsList(SocialScreens::OnFriendSelected onFriendSelected,
                                            std::vector<std::string> excludedIDs) {
  if (services_.social == nullptr) return;
  if (services_.social->IsLogedIn()) {
    services_.social->ShowFriendsList(std::move(onFriendSelected), std::move(excludedIDs));
  } else {
    // The callback and the excluded ids are dropped here: after logging in, the player has to ask
    // for the list again.
    ShowFBLoginPopup();
  }
}

void ScreenManagerScript::ShowFBFriendsListDirect() {
  if (services_.social == nullptr) return;
  services_.social->ShowFriendsList(
      [this](const std::string& fbId, const std::string& fbName) { OnChallengeButtonClicked(fbId, fbName); }, {});
}

void ScreenManagerScript::OnChallengeButtonClicked(const std::string& fbId, const std::string& fbName) {
  OnGameScreenExitForChallenge("", fbId, fbName);
}

void ScreenManagerScript::ShowElectionScreen() {
  const match::GameManager* root = Root();
  if (root != nullptr && root->IsOfflineScreen()) return;
  ShowScreen(ELECTION_SCREEN);
}

void ScreenManagerScript::OnLeaveButtonPressed() {
  if (ExitPopup != nullptr) ExitPopup->Show([this](const std::string& fbId) { OnGameScreenExit(fbId); });
}

void ScreenManagerScript::OnGameScreenExit(const std::string&) {
  LeaveRoom();
  ShowScreen(LOBBY_SCREEN);
}

void ScreenManagerScript::HandleONFBFriendLoggedin(const std::string& socketId, const std::string& FBId,
                                                   const std::string& FBName) {
  if (services_.social == nullptr) return;
  services_.social->ShowFriendNotification(
      socketId, FBId, FBName,
      [this](const std::string& s, const std::string& id, const std::string& name, engine::TexturePtr picture) {
        OnChallengeCallback(s, id, name, std::move(picture));
      });
}

void ScreenManagerScript::OnChallengeCallback(const std::string& socketId, const std::string& fbId,
                                              const std::string& fbName, engine::TexturePtr picture) {
  // Kept in a member because the popup's callback carries just three strings;
  // OnGameScreenExitForChallenge reads the picture from here once the player accepts.
  dpTexture_ = std::move(picture);
  // Outside a match or the waiting screen there is nothing to lose, so the challenge opens without
  // asking.
  if (currentScreenName != GAME_SCREEN && currentScreenName != WAIT_SCREEN) {
    OnGameScreenExitForChallenge(socketId, fbId, fbName);
    return;
  }
  if (ExitPopup == nullptr) return;
  const std::string title =
      fbName.empty() ? std::string("Accept the challenge and leave this game?")
                     : fmt::format("{} challenges you. Leave this game?", fbName);
  ExitPopup->Show(
      [this](const std::string& s, const std::string& id, const std::string& name) {
        OnGameScreenExitForChallenge(s, id, name);
      },
      title, socketId, fbId, fbName);
}

void ScreenManagerScript::OnGameScreenExitForChallenge(const std::string& socketId, const std::string& fbId,
                                                       const std::string& fbName) {
  LeaveRoom();
  ShowScreen(CHALLENGE_SCREEN);
  // Handed over last, once the challenge panel's own show steps have run.
  if (services_.social != nullptr) services_.social->SetChallengeData(socketId, fbId, fbName, dpTexture_);
}

}  // namespace screens
