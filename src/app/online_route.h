// The new player's online route, driven by a scripted finger on the real buttons: the
// login screen connects and signs in, "Play as guest", Standard, the lobby's online game
// for 2 or 4 players, the first table; the waiting screen finds opponents or bot seats and
// the online game starts. It runs the match app on any backend: headless (paced in real
// time, since the servers answer in real time) for tests, or in the window, where each
// stage can be captured. The settings must already name the servers (the embedded default
// or a configured address).
// Dependencies: app (match app, route taps), engine, match, online. Threads: main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace app {

class MatchApp;

struct OnlineRouteOptions {
  int players = 2;  ///< the lobby's 2- or 4-player online game
  /// The route ends once this screen has been shown for `holdSeconds`.
  std::string_view until = "GAME_SCREEN";
  double holdSeconds = 3.0;
  /// Gives up after this much time.
  double maxSeconds = 120.0;
  /// Headless backends run frames as fast as they can; the route then waits for real time
  /// to catch up with each frame, so the servers' clocks and the game's agree.
  bool paceInRealTime = true;
  /// The player has played the tutorial before (a first sign-in goes through it first).
  bool tutorialDone = true;
  /// The computer plays this device's seat once the game starts.
  bool autoplay = false;
  /// Each line of progress.
  std::function<void(const std::string&)> out;
  /// Called at each stage worth a look: "login", "lobby", "waiting", "versus", "game" (3 s
  /// into the game screen) and "end" (when the route ends later than that).
  std::function<void(const std::string& stage)> atStage;
};

struct OnlineRouteResult {
  bool signedIn = false;        ///< the login screen offered its buttons, connected
  bool lobbyOnline = false;     ///< the lobby showed its online games live
  bool reachedUntil = false;    ///< the last screen was reached and held
  bool botSeat = false;         ///< the room had a bot seat
  double seconds = 0.0;
  /// The match app the route built; the caller keeps it until the engine is gone.
  std::unique_ptr<MatchApp> app;
};

/// Builds the match app in `engine` and runs the route on `backend`.
OnlineRouteResult RunOnlineRoute(engine::Engine& engine, engine::Backend& backend,
                                 const OnlineRouteOptions& options);

}  // namespace app
