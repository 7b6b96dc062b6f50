// Screen capture: `carrom --screenshot FILE --screen NAME` builds the whole game (the match,
// the menus, the ads) as the window would, brings it to the named screen or state the way a
// player would get there, and lets the caller draw it. One table lists every capturable
// screen: the screen names of screens/screen_names.h and a few states of them (results won
// and lost, the versus view, the locked tables, each popup). A new screen is one line in it.
// Dependencies: app (match app, autoplay seat), match, screens. Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}
namespace match {
class GameManager;
}
namespace screens {
class ScreenManagerScript;
}

namespace app {

class MatchApp;

/// What a capture's preparation works with: the built game, started (one frame has run).
struct CaptureStage {
  engine::Engine& engine;
  screens::ScreenManagerScript& screens;
  match::GameManager& root;
  int players;  ///< 2 or 4, from --players
};

struct CapturableScreen {
  std::string_view name;  ///< what --screen takes
  std::string_view what;  ///< one line for --help
  /// Brings the game to the state, running game frames (undrawn) where the state needs time.
  /// Returns false, after a log line, when the state could not be reached.
  bool (*prepare)(CaptureStage&);
};

/// Every capturable screen, in the order --help lists them.
const std::vector<CapturableScreen>& CapturableScreens();
/// The entry named `name` (exact match), or nullptr.
const CapturableScreen* FindCapturableScreen(std::string_view name);

/// The colour popup ("Your Disc Is White") is in view over the game screen.
bool ColourPopupShown(engine::Engine& engine);
/// The lines --help shows after the options: each name and what it shows.
std::string CapturableScreensHelp();

struct PreparedCapture {
  std::unique_ptr<MatchApp> app;  ///< what the game's objects use: keep it until the engine is gone
  bool ok = false;  ///< false (after a log line): unknown name, no game, state not reached
};

/// Builds the game in `engine` (its screen size set), runs one frame and prepares `name`.
PreparedCapture PrepareCapture(engine::Engine& engine, std::string_view name, int players);

}  // namespace app
