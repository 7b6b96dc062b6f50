// What a match seat (PlayerInfoScript) reaches outside itself, as two small interfaces:
//   PlayerView: the on-screen panel that shows one seat (the match display fills it);
//   SeatHost: the match around the seats. The match controller implements it from the
//     root's mode state, the screen navigation, the game screen, its striker and its bots,
//     and injects it into each seat it makes.
// A seat with no host behaves as in online standard play on the game screen with no
// seated local player in a room of other than two players: Angle reads as stored, the
// score shown is the record's own, and rotations and bot turns go nowhere.
// Dependencies: engine (math), physics (disc kinds). Threads: main thread only.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ui/sprite.h"
#include "physics/disc_physics_object_script.h"

namespace match {

class PlayerInfoScript;

/// The panel that shows one seat: picture, name, score, colour, timer, queen. The match
/// display's player panels (PlayerInfoViewScript) implement it.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  /// The seat this panel shows; nullptr when the seat lets it go.
  virtual void SetPlayerInfo(PlayerInfoScript* seat) = 0;
  virtual void Show() = 0;
  /// Runs or hides the turn timer ring.
  virtual void SetShowTimer(bool value) = 0;
  /// The turn timer's fill, 1 (a whole turn left) to 0 (time is up).
  virtual void SetFillAmount(float fill) = 0;
  virtual void SetScore(const std::string& text) = 0;
  virtual void SetDiscType(physics::DiscPhysicsObjectScript::DiscType kind) = 0;
  virtual void SetStrikerId(const std::string& id) = 0;
  virtual void SetPlayerName(const std::string& name) = 0;
  virtual void SetShowQueen(bool value) = 0;
  /// Starts or stops the queen icon blinking (a pocketed queen waiting for its cover).
  virtual void SetQueenBlinking(bool value) = 0;
  virtual void SetMultiplier(const std::string& text) = 0;
  /// Shows the default picture (guests, or no social id).
  virtual void ShowDefaultDP() = 0;
  /// Loads the social-network picture of `id`.
  virtual void SetFBId(const std::string& id) = 0;
  /// The overlay that tells this device's player that the opponent left and he won.
  virtual void LeftAndWin() = 0;
  /// Shows a chat phrase in the seat's speech bubble (nothing where a panel has none).
  virtual void ShowMessage(const std::string& /*text*/) {}
  /// Shows an emoticon picture in the seat's speech bubble.
  virtual void ShowEmoticon(const engine::ui::SpritePtr& /*sprite*/) {}
};

/// The match around its seats.
class SeatHost {
 public:
  virtual ~SeatHost() = default;
  /// "STANDARD_MODE", "ARCADE_MODE" or "".
  virtual std::string CurrentGameMode() const = 0;
  /// The match runs on this device against computer players.
  virtual bool IsOfflineGameMode() const = 0;
  /// The name of the screen shown now ("GAME_SCREEN", "WAIT_SCREEN", ...).
  virtual std::string CurrentScreenName() const = 0;
  /// Number of players in the room.
  virtual int RoomPlayerCount() const = 0;
  /// The seat of this device's player, or nullptr while he has none.
  virtual const PlayerInfoScript* LocalPlayerSeat() const = 0;
  /// The rotation the game screen turns the board view to.
  virtual void SetGameScreenTargetRotation(engine::Quaternion rotation) = 0;
  /// The rotation of the main board's striker.
  virtual void SetStrikerRotation(engine::Quaternion rotation) = 0;
  /// Shows the game screen (its layout for the current match).
  virtual void ShowGameScreen() = 0;
  /// Starts the turn of the bot seated at `seat`, from the previous to the current turn
  /// index of the match.
  virtual void StartBotTurn(PlayerInfoScript& seat) = 0;
};

}  // namespace match
