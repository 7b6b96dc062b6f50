// What the application root (GameManager) reaches in the scene and the modules above it,
// as small interfaces injected at creation. Each may be left out: the root then skips
// that step, so the root also runs in tests and tools with none of them.
//   MatchRules: the match controller's rule installation and its main board;
//   ScreenNavigation: the current screen, showing a screen, its back handler;
//   GameScreenSetup: the game screen's start-up, layout and arcade status line;
//   StrikerCatalogue: the striker catalogue manager;
//   OnlineSession: the socket connection and the account backend;
//   DevicePlatform: screen sleep, multi-touch and the background camera's draw order.
// Dependencies: engine (Event). Threads: main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace physics {
class CollisionScript;
}

namespace match {

class MatchRules {
 public:
  virtual ~MatchRules() = default;
  /// Installs the rules for "STANDARD_MODE" or "ARCADE_MODE"; any other mode keeps the
  /// rules that are installed.
  virtual void InstallRules(std::string_view mode) = 0;
  /// The main board, or nullptr while none exists.
  virtual physics::CollisionScript* MainBoard() = 0;
};

class ScreenNavigation {
 public:
  virtual ~ScreenNavigation() = default;
  virtual std::string CurrentScreenName() const = 0;
  virtual void ShowScreen(std::string_view name) = 0;
  /// The current screen's reaction to the back key.
  virtual void OnBackButtonPressed() = 0;
};

class GameScreenSetup {
 public:
  virtual ~GameScreenSetup() = default;
  /// Raised when the game screen has measured the window.
  virtual engine::Event<>& OnScreenSizeCalculatedEvent() = 0;
  /// Prepares the game screen once, at start-up.
  virtual void Init() = 0;
  /// The standard (one board) layout.
  virtual void SetupClassicScreen() = 0;
  virtual void SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) = 0;
};

class StrikerCatalogue {
 public:
  virtual ~StrikerCatalogue() = default;
  /// Applies a striker to the main board's striker; no id applies the default one.
  virtual void ApplyStrikerID(std::optional<std::string> id) = 0;
  /// Loads the catalogue and the player's striker data; `onTexturesLoaded` runs once its
  /// textures are loaded.
  virtual void Init(const std::string& catalogueJson, const std::string& userDataJson,
                    std::function<void()> onTexturesLoaded) = 0;
};

class OnlineSession {
 public:
  virtual ~OnlineSession() = default;
  virtual bool IsSocketConnected() const = 0;
  /// Closes the socket, so that the server sees this player disconnect.
  virtual void CloseSocket() = 0;
  virtual bool IsLoggedIn() const = 0;
  /// Starts the account handshake, which reconnects the socket and checks for a rejoin.
  virtual void StartHandshake() = 0;
};

class DevicePlatform {
 public:
  virtual ~DevicePlatform() = default;
  /// true: the screen never dims; false: the system's own setting applies again.
  virtual void SetScreenSleepDisabled(bool disabled) = 0;
  virtual void SetMultiTouchEnabled(bool enabled) = 0;
  /// Draw order of the background camera (3: over everything, 1: behind the game).
  virtual void SetBackgroundCameraDepth(int depth) = 0;
};

}  // namespace match
