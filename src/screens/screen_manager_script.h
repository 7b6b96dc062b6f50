// ScreenManagerScript: switches between the full-screen panels by name. Exactly one panel
// is the current screen; showing a screen hides every other panel, remembers the name shown
// before, runs the screen's own extra steps (leaving the match's context when the match is
// left, the game screen's display and replay recording, the mode screen's tutorial
// redirect), moves the scene camera to the screen's camera point and shows the stats
// header, the banner ad and the menu particles only where the screen has the header.
// Once the server reports this version as outdated, every request shows the version screen.
// It owns the shared popups (confirmation, coins, settings, message), runs the back key
// (an open popup closes first, then the screen's entry of the back-key table), and routes friend challenges: a challenge that arrives during a match or while
// waiting asks first.
// The services outside the screens arrive as the interfaces of screen_seams.h (and the
// match's offline opponent and the aim arrow); a missing one skips its step.
// One instance in the scene, made by BuildScreens (screens_builder.h).
// Dependencies: engine (Component, UI), match (GameManager, ScreenNavigation,
// OfflineOpponent), shot (ArrowScript), the screens of this folder.
// Threads: main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/render/texture.h"
#include "match/root_seams.h"
#include "screens/back_key.h"
#include "screens/screen_names.h"
#include "screens/screen_seams.h"

namespace engine::ui {
class Image;
}
namespace match {
class GameManager;
class OfflineOpponent;
}  // namespace match
namespace shot {
class ArrowScript;
}

namespace screens {

class BaseScreen;
class CameraScenePositionScript;
class CoinNotEnoughPopupScript;
class ChatScreenScript;
class ExitAlertScript;
class LevelWarningScreenScript;
class ModeScreenScript;
class PlayerStatsHeaderScript;
class SettingsScreenScript;

class ScreenManagerScript : public engine::Component, public match::ScreenNavigation {
 public:
  // The screen names, as constants of the manager too.
  static constexpr std::string_view LOGIN_SCREEN = names::LOGIN_SCREEN;
  static constexpr std::string_view MODE_SCREEN = names::MODE_SCREEN;
  static constexpr std::string_view LOBBY_SCREEN = names::LOBBY_SCREEN;
  static constexpr std::string_view GAME_SCREEN = names::GAME_SCREEN;
  static constexpr std::string_view WAIT_SCREEN = names::WAIT_SCREEN;
  static constexpr std::string_view TABLE_SELECTION_SCREEN = names::TABLE_SELECTION_SCREEN;
  static constexpr std::string_view CHALLENGE_SCREEN = names::CHALLENGE_SCREEN;
  static constexpr std::string_view PLAY_WITH_FRIEND_STANDARD = names::PLAY_WITH_FRIEND_STANDARD;
  static constexpr std::string_view TEAM_UP_SCREEN = names::TEAM_UP_SCREEN;
  static constexpr std::string_view RESULTS_SCREEN = names::RESULTS_SCREEN;
  static constexpr std::string_view IN_APP_STRIKER_SCRREEN = names::IN_APP_STRIKER_SCRREEN;
  static constexpr std::string_view FB_CHALLENGE_MAIN_SCREEN = names::FB_CHALLENGE_MAIN_SCREEN;
  static constexpr std::string_view STANDARD_OFFLINE_SCREEN = names::STANDARD_OFFLINE_SCREEN;
  static constexpr std::string_view REPLAY_SCREEN = names::REPLAY_SCREEN;
  static constexpr std::string_view TUTORIAL_SCREEN = names::TUTORIAL_SCREEN;
  static constexpr std::string_view VERSION_EXPIRED_SCREEN = names::VERSION_EXPIRED_SCREEN;
  static constexpr std::string_view ELECTION_SCREEN = names::ELECTION_SCREEN;

  /// The exit popup's title when the player asks to quit the application.
  static constexpr std::string_view kExitGameText = "Exit the game?";

  /// What the manager reaches outside the screens; each may be left out.
  struct Services {
    match::GameManager* root = nullptr;          ///< nullptr: the scene's GameManager, if any
    MatchDisplay* matchDisplay = nullptr;        ///< the match display's game mode
    ReplayRecorder* replay = nullptr;            ///< the replay recorder
    RoomService* room = nullptr;                 ///< the game-server client's room
    SocialScreens* social = nullptr;             ///< social login, friends, challenges
    BannerAd* banner = nullptr;                  ///< the banner ad under the header
    ParticleEffect* particles = nullptr;         ///< the menu's particle effect
    CameraScenePositionScript* sceneCamera = nullptr;  ///< moves the camera per screen
    match::OfflineOpponent* offlineOpponent = nullptr;  ///< the computer of offline matches
    shot::ArrowScript* arrow = nullptr;          ///< the aim arrow (its lines go off with the match)
    std::function<void()> resetBoards;           ///< resets both physics worlds
    std::function<void()> stopWaitingSound;      ///< the waiting screen's sound
    std::function<void()> replayContinue;        ///< the replay screen's continue button
    std::function<void()> quitApplication;       ///< empty: the engine quits
  };

  ScreenManagerScript() = default;
  explicit ScreenManagerScript(Services services) : services_(std::move(services)) {}

  // The panels and popups, set by the builder before Initialize.
  LevelWarningScreenScript* LevelWarningPopup = nullptr;
  engine::ui::Image* BG = nullptr;  ///< the menu backdrop
  BaseScreen* LoginScreen = nullptr;
  ModeScreenScript* ModeScreen = nullptr;
  BaseScreen* LobbyScreen = nullptr;
  BaseScreen* GameScreen = nullptr;
  BaseScreen* WaitScreen = nullptr;
  BaseScreen* TableSelectionScreen = nullptr;
  BaseScreen* ChallengeScreen = nullptr;
  BaseScreen* PlayWithFriendsStandardScreen = nullptr;
  BaseScreen* TeamUpScreen = nullptr;
  BaseScreen* ResultsScreen = nullptr;
  BaseScreen* InAppStrikerScreen = nullptr;
  BaseScreen* FBChallengeMainScreen = nullptr;
  BaseScreen* StandardOfflineScreen = nullptr;
  BaseScreen* ReplayScreen = nullptr;
  BaseScreen* TutorialScreen = nullptr;
  BaseScreen* VersionExpiredScreen = nullptr;
  BaseScreen* ElectionScreen = nullptr;
  PlayerStatsHeaderScript* StatsHeader = nullptr;
  BaseScreen* FBLoginPopup = nullptr;  ///< the social-login popup (shown through services.social)
  BaseScreen* FBChallengeInvitationPanel = nullptr;  ///< shown only by the friend challenges
  CoinNotEnoughPopupScript* CoinsNotEnough = nullptr;
  /// The social network's login dialog, over everything while it shows (app/stand_in_social).
  BaseScreen* SocialLoginPopup = nullptr;
  /// The game screen's chat panel: the back key closes it first while it is open.
  ChatScreenScript* ChatScreen = nullptr;
  std::string PreviousScreenName;
  ExitAlertScript* ExitPopup = nullptr;
  SettingsScreenScript* SettingsPopup = nullptr;

  /// Every panel, in the order of the names (screen_names.h), then the invitation panel.
  std::array<BaseScreen*, names::kScreenCount + 1> ScreensArray{};

  /// Collects the panels, follows the friends' log-ins, shows "LOGIN_SCREEN" and hides the
  /// header. Call once, after the panels are set.
  void Initialize();

  BaseScreen* CurrentScreen() const { return currentScreen; }
  std::string CurrentScreenName() const override { return currentScreenName; }

  /// Switches to the named screen (see the .cpp for the steps).
  void ShowScreen(std::string_view screen) override;
  void ShowPreviousScreen();
  /// The back key: closes the topmost open popup, else runs the current screen's handler.
  void OnBackButtonPressed() override;
  /// The shared popup shown on top, or nullptr.
  BaseScreen* TopmostPopup() const;
  /// Runs one entry of the back-key table.
  void RunBackKey(BackKeyAction action);

  void ShowCoinsNotEnoughPopup();
  void ShowSettingsPopup();
  void ShowLevelWarningPopup(int levelIndex);
  void ShowOkButtonPopup(const std::string& value);
  void ShowFBLoginPopup();
  void ShowFBFriendsList(SocialScreens::OnFriendSelected onFriendSelected, std::vector<std::string> excludedIDs);
  void ShowFBFriendsListDirect();
  void OnChallengeButtonClicked(const std::string& fbId, const std::string& fbName);
  void ShowElectionScreen();
  /// The leave button: asks, then leaves the room for the lobby.
  void OnLeaveButtonPressed();
  void OnGameScreenExit(const std::string& fbId);
  void HandleONFBFriendLoggedin(const std::string& socketId, const std::string& FBId, const std::string& FBName);
  void OnChallengeCallback(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                           engine::TexturePtr picture);
  void OnGameScreenExitForChallenge(const std::string& socketId, const std::string& fbId,
                                    const std::string& fbName);

  const engine::TexturePtr& dpTexture() const { return dpTexture_; }
  /// The services, for the panels that need one.
  const Services& services() const { return services_; }

 private:
  match::GameManager* Root() const;
  int IndexOf(std::string_view name);
  void LeaveMatchContext();
  void ApplyScreenSettings();
  void LeaveRoom();
  void Quit();

  Services services_;
  BaseScreen* currentScreen = nullptr;
  std::string currentScreenName;
  engine::TexturePtr dpTexture_;
  std::unordered_map<std::string, int> screenIndex_;
  engine::Subscription friendLoggedIn_;
};

}  // namespace screens
