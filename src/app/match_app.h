// The offline match as the player sees it in the window and in screenshots: the match
// (BuildMatchScene) with the drawn board, the striker's extras and touch regions, the
// standard layout (player panels, power slider), the overlays (error bar, colour popup,
// queen celebration) and the menus, wired through the match's display and navigation
// seams. The computer plays the other seats; with autoplay it plays this device's seat
// too, so a match can be watched (and captured) without a person at the controls.
// Dependencies: match, ai, screens, shot, app/board_view. Threads: main thread; the
// board steps on its worker in the window and on the calling thread elsewhere.
#pragma once

#include <functional>
#include <memory>

#include "app/social_setup.h"
#include "physics/collision_script.h"

namespace engine {
class Engine;
}
namespace social {
class SocialSdk;
}

namespace app {

struct MatchAppOptions {
  int players = 2;        ///< 2 or 4
  bool autoplay = false;  ///< the computer also plays this device's seat
  /// Start the match at once; otherwise the game opens on the login screen and the player
  /// goes through the offline button, the lobby and the player count.
  bool startMatch = false;
  /// The results screen moves on to the replays by itself (unattended autoplay).
  bool autoContinue = false;
  physics::ThreadMode threadMode = physics::ThreadMode::Worker;
  /// The social network's login: scripted (--social-identity) or by its dialog.
  SocialOptions social;
};

/// Seconds the results stay up before autoContinue presses their continue.
inline constexpr float kAutoContinueSeconds = 5.0f;

/// What the match's objects share; the caller keeps it until the engine is gone.
class MatchApp {
 public:
  virtual ~MatchApp() = default;
};

/// Builds the match and the menus in `engine` (its screen size set); with startMatch an
/// offline match against the computer starts at once. Returns nothing, after a log line,
/// when the board cannot be read.
std::unique_ptr<MatchApp> BuildMatchApp(engine::Engine& engine, const MatchAppOptions& options);

/// Whether the last match that ended was won by this device's side.
bool MatchWon(const MatchApp& app);

}  // namespace app
