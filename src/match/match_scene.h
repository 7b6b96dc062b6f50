// BuildMatchScene: the headless assembly of a whole match that the tests and the app
// share: the authored board (physics::BuildBoardScene) with its physics services wired to
// the match controller, the striker and aim arrow, the room model (ServerManager), the
// application root (GameManager) and the match controller (CarromManager) with its pool
// of audio sources, the sound effects and the spare body of the aim preview, all wired
// through the seams. No window and no drawing: the app adds the camera, the UI and the
// match display on top and hands them to the controller's references before the first
// frame. Until then a BasicMatchDisplay shows nothing and keeps what it is given.
// Dependencies: engine, physics (board scene), shot (striker, arrow), online
// (ServerManager), match. Threads: main thread; the board steps on a worker thread in
// ThreadMode::Worker, on the calling thread in ThreadMode::Synchronous.
#pragma once

#include <memory>

#include "match/match_display.h"
#include "match/match_server_events.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/collision_script.h"

namespace online {
class ServerManager;
}

namespace shot {
class ArrowScript;
class StrikerScript;
}  // namespace shot

namespace match {

class CarromManager;
class GameManager;
class UISoundScript;

struct MatchScene {
  /// Sources in the controller's sound pool.
  static constexpr int kAudioSources = 6;

  physics::BoardScene board;
  /// The arcade opponent's board (root nullptr when not asked for): a second world on a
  /// worker of its own, on which the opponent's shots are replayed.
  physics::BoardScene opponentBoard;
  shot::StrikerScript* opponentStriker = nullptr;
  shot::StrikerScript* striker = nullptr;
  shot::ArrowScript* arrow = nullptr;
  physics::DiscPhysicsObjectScript* emptyStriker = nullptr;
  online::ServerManager* server = nullptr;
  GameManager* root = nullptr;
  CarromManager* carrom = nullptr;
  UISoundScript* sounds = nullptr;
  /// The display the controller uses until the app hands it the match display.
  std::unique_ptr<BasicMatchDisplay> display;
  /// The server's match events, raised by the game-server client (or a test).
  std::unique_ptr<MatchServerEvents> serverEvents;
};

/// What the app hands the match instead of the stand-ins; each may be left out.
struct MatchSceneServices {
  MatchDisplay* display = nullptr;          ///< nullptr: the scene's BasicMatchDisplay
  ScreenNavigation* screens = nullptr;      ///< the root's navigation; nullptr: the display
  GameScreenSetup* gameScreen = nullptr;    ///< the game screen's start-up and layouts
  OnlineSession* session = nullptr;         ///< the socket and the account backend
  DevicePlatform* platform = nullptr;       ///< screen sleep, touch, background camera
  /// Builds the arcade opponent's board too; it stays inactive until a layout shows it.
  bool opponentBoard = false;
  StrikerCatalogue* strikers = nullptr;     ///< the striker catalogue; nullptr: none
};

/// Builds the match in the current engine. The objects start with the first frame.
MatchScene BuildMatchScene(const physics::BoardDefinition& board,
                           physics::ThreadMode mode = physics::ThreadMode::Worker,
                           const MatchSceneServices& services = {});

}  // namespace match
