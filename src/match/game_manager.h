// GameManager: the application root. It holds the game-wide mode state (rule mode, number
// of players, social flow, offline flags), starts the two offline matches, runs the
// start-up sequence (primary loading: the game screen's size and the striker textures),
// reacts to the application being paused, resumed or refocused, and hands the back key
// to the current screen.
// The scene services it drives arrive as the interfaces of root_seams.h, injected at
// creation; a missing one skips its step. The room model reads the mode state through
// online::GameModeState.
// One GameManager exists in the scene (GameManager::Instance).
// Dependencies: engine (Component, Event, Input, json), physics (friction), online
// (ServerManager, GameModeState), root_seams.h. Threads: main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/json_util.h"
#include "match/root_seams.h"
#include "online/room_links.h"

namespace online {
class ServerManager;
}
namespace social {
class FBScript;
}

namespace match {

class GameManager : public engine::Component, public online::GameModeState {
 public:
  // Rule modes, numbers of players and social flows, as stored and compared.
  static constexpr std::string_view STANDARD_MODE = "STANDARD_MODE";
  static constexpr std::string_view ARCADE_MODE = "ARCADE_MODE";
  static constexpr std::string_view PLAYERS_2 = "PLAYERS_2";
  static constexpr std::string_view PLAYERS_4 = "PLAYERS_4";
  static constexpr std::string_view TEAM_UP_MODE = "TEAM_UP_MODE";
  static constexpr std::string_view PRIVATE_TABLE_MODE = "PRIVATE_TABLE_MODE";

  /// The board's friction factor per step in standard play and in every other mode.
  static constexpr float kStandardFriction = 0.985f;
  static constexpr float kOtherFriction = 0.98f;

  /// The scene services the root drives; each may be left out.
  struct Services {
    MatchRules* match = nullptr;
    ScreenNavigation* screens = nullptr;
    GameScreenSetup* gameScreen = nullptr;
    StrikerCatalogue* inAppStrikerManager = nullptr;
    OnlineSession* session = nullptr;
    DevicePlatform* platform = nullptr;
    online::ServerManager* server = nullptr;  ///< nullptr: the scene's ServerManager, if any
  };

  GameManager();
  explicit GameManager(Services services);
  ~GameManager() override;

  /// The scene's GameManager. Asserts that one exists.
  static GameManager& Instance();
  static bool HasInstance();

  /// The server's numeric game mode: 0 standard, 1 arcade, anything else "".
  static std::string GameModeFromServer(int mode);
  /// The game type of a turn order: 2 players "PLAYERS_2", 4 "PLAYERS_4", else "".
  static std::string GameTypeForPlayers(int players);

  /// Raised once, when the game screen is measured and the striker textures are loaded.
  engine::Event<> OnPrimaryLoadingCompletedEvent;

  std::string CurrentGameMode() const override { return currentGameMode; }
  /// Stores the mode, sets the main board's friction (0.985 standard, 0.98 otherwise) and
  /// has the match install the mode's rules.
  void SetCurrentGameMode(std::string_view mode);

  std::string CurrentGameType;        ///< "PLAYERS_2" or "PLAYERS_4"
  std::string FBMode;                 ///< "" (matchmade), "TEAM_UP_MODE" or "PRIVATE_TABLE_MODE"
  bool IsElectionMode = false;        ///< the election-themed mode is active
  bool IsExpired = false;             ///< the server reported this version as outdated
  bool bScreenSetup = false;          ///< the game screen has been measured
  bool bInAppTexturesLoaded = false;  ///< the striker textures have loaded
  std::string InAppJSONData;          ///< the striker catalogue
  std::string InAppStrikersUserData;  ///< the player's striker data
  std::string ChatJsonText;           ///< the chat phrase list as JSON text
  social::FBScript* FB = nullptr;     ///< the social-network login, set by the scene

  bool IsOfflineGameMode() const override { return isofflineGameMode; }
  void SetIsOfflineGameMode(bool value) { isofflineGameMode = value; }
  bool IsOfflineScreen() const override { return isofflineScreen; }
  void SetIsOfflineScreen(bool value) { isofflineScreen = value; }

  bool IsPrimaryLoadingCompleted() const { return bScreenSetup && bInAppTexturesLoaded; }
  StrikerCatalogue* inAppStrikerManager() const { return mInAppStrikerManager; }
  /// The chat phrases parsed from ChatJsonText at each read; nullopt when malformed.
  std::optional<engine::json::Json> ChatJson() const;

  /// An offline match against the computer: standard rules, two players, the standard
  /// layout, the waiting screen unless it starts the tutorial, then the offline room.
  void Offline2PlayersGame(bool forTutorial);
  /// The same for four players, always through the waiting screen.
  void Offline4PlayersGame();
  void SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll);

  /// The application was paused (true) or resumed (false).
  void OnApplicationPause(bool paused);
  /// The application gained (true) or lost (false) the focus.
  void OnApplicationFocus(bool focused);
  /// Keeps the screen awake; online with the socket down, resets the main board and, when
  /// logged in, starts the handshake that reconnects and checks for a rejoin.
  void Reconnect();

  /// Primary loading steps; public so the scene's services can report them.
  void OnScreenSizeCalculated();
  void OnInAppTexturesLoaded();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool IsOnlinePlay() const { return !isofflineGameMode && !isofflineScreen; }
  bool OnMatchScreen() const;
  online::ServerManager* Server() const;
  void CompletePrimaryLoadingIfDone();

  Services services_;
  StrikerCatalogue* mInAppStrikerManager = nullptr;
  engine::Subscription screenSizeSubscription_;
  std::string currentGameMode;
  bool isofflineGameMode = false;
  bool isofflineScreen = false;
  bool primaryLoadingRaised_ = false;
};

}  // namespace match
