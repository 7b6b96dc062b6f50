// Builds the game screen over the board: the game screen controller with its menu and play
// views, the standard and arcade layouts with their fits (the camera placed for each seat's
// view of the main board, the table and the arcade's second board moved into their
// rectangles), the top bar (back, chat and emoticon buttons, the player's gold and gems)
// with the chat panel, the error bar, the colour popup and the queen celebration, and the
// match controller's display over all of them.
//
// Wiring: build this first, give `parts.gameUI` to the screen manager as its MatchDisplay
// (ScreenManagerScript::Services::matchDisplay) and to the application root as its
// GameScreenSetup, build the screens, then ConnectScreenManager. `parts.display` is the
// match controller's display (CarromManager::SceneReferences::display).
// Dependencies: engine (Camera, Material, UI), shot (TouchContext), match (seats), screens.
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "screens/arcade_screen_script.h"
#include "screens/classic_screen_script.h"
#include "screens/game_screen_match_display.h"
#include "screens/game_ui_screen_script.h"
#include "screens/player_info_view_script.h"

namespace engine {
class Camera;
class Transform;
struct Material;
}  // namespace engine
namespace physics {
class CollisionScript;
}
namespace shot {
class TouchContext;
}

namespace screens {

class ChatRequests;
class ChatScreenScript;
class DiscPopupScript;
class ErrorBarScript;
class GameScreenDefaultElementsScript;
class GameScreenLayoutScript;
class GameScreenScript;
class QueenAnimationScript;
class ScreenManagerScript;

/// Sort order of the game screen's canvas: over the board, under the menus.
inline constexpr int kGameScreenCanvasOrder = 10;

struct GameScreenBuild {
  engine::Camera* camera = nullptr;  ///< the main camera (perspective); required for the fits
  /// The main board's root, which never moves, and its outer width (surface and frame).
  engine::Transform* board = nullptr;
  float boardSize = 1.0f;
  /// The table under it and its width at scale 1; nullptr leaves the table where it is.
  engine::Transform* table = nullptr;
  float tableSize = 1.0f;
  /// The arcade opponent's board and table (each may be nullptr), widths at scale 1.
  engine::Transform* opponentBoard = nullptr;
  float opponentBoardSize = 1.0f;
  engine::Transform* opponentTable = nullptr;
  float opponentTableSize = 1.0f;

  match::PlayerSeats* seats = nullptr;
  shot::TouchContext* touch = nullptr;           ///< drives the power sliders
  ScreenManagerScript* screenManager = nullptr;  ///< may also come later (ConnectScreenManager)
  engine::Transform* canvas = nullptr;           ///< nullptr: a canvas of its own under the menus
  PlayerPanelHost* host = nullptr;
  const physics::CollisionScript* boardWorld = nullptr;  ///< the panels' turn lights
  std::shared_ptr<const PanelSprites> sprites;           ///< MakePanelSprites() when empty
  ChatRequests* chatRequests = nullptr;  ///< nullptr: chat messages are logged and dropped
  /// True while the match has other players to chat with; unset: the chat buttons stay hidden.
  std::function<bool()> isChatAvailable;

  /// What the controller and the layouts reach in the match; the seats above fill theirs.
  GameUIScreenScript::Links links;
  ClassicScreenScript::Links classicLinks;
  ArcadeScreenScript::Links arcadeLinks;

  std::vector<engine::Material*> gameScreenMaterials;     ///< faded in for play
  std::vector<engine::Material*> defaultScreenMaterials;  ///< faded in for the menus
  /// The menu view (position, Euler degrees); unset: an angled look at the board.
  std::optional<engine::Vec3> menuPosition;
  std::optional<engine::Vec3> menuRotation;
};

struct GameScreenParts {
  GameUIScreenScript* gameUI = nullptr;
  ClassicScreenScript* classic = nullptr;
  ArcadeScreenScript* arcade = nullptr;
  GameScreenDefaultElementsScript* defaultElements = nullptr;
  GameScreenLayoutScript* layout = nullptr;
  GameScreenScript* gameScreen = nullptr;
  ErrorBarScript* errorBar = nullptr;
  QueenAnimationScript* queenAnimation = nullptr;
  DiscPopupScript* discPopup = nullptr;
  /// The chat panel; the online client hands it the server's chat messages (OnChatMessage).
  ChatScreenScript* chatScreen = nullptr;
  std::unique_ptr<GameScreenMatchDisplay> display;

  /// Lets the back button and the display reach the menus, and lets the menu view show
  /// through the menus' backdrop.
  void ConnectScreenManager(ScreenManagerScript& manager);
};

/// The menu view derived from the board: from seat 0's side and a little to its left,
/// looking down at the board at an angle, far enough back to show the whole table edge.
void MenuViewFor(engine::Vec3 boardCentre, float boardSize, engine::Vec3& position,
                 engine::Vec3& eulerDegrees);

GameScreenParts BuildGameScreen(GameScreenBuild build);

}  // namespace screens
