// The referee of a standard room: the server's own board, on which it plays every accepted
// strike with the game's physics (carrom_physics) exactly as each device plays it, and
// against which it checks the devices' turn reports.
//
// What is compared: every body's raw position (as the transport carries it) and potted
// flag. The striker is left out (the next shooter places it anywhere on his baseline), as
// are jammers (no part of a standard game). The game's rule code runs in the client's
// match layer, which is not free of the window, so the rules' own moves are accepted
// within what they can do: a body that the referee has pocketed may come back onto the
// surface (a foul's returned disc, the queen back after a failed cover, the ninth disc
// back while the queen is on the board), at most kMostReturns of them in one report or
// strike, and the board then takes the report's place for it. Everything else must agree
// to the last raw bit.
//
// Threads: one room's referee is used on that room's strand only. Each shot runs in an
// engine of its own made on the calling thread (engines register per thread), so rooms
// on other threads and a game in the same process are untouched. A shot takes a few
// milliseconds.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "physics/board_definition.h"
#include "physics/disc_physics_object_script.h"
#include "physics/fix_vector3.h"

namespace server::game {

/// The words that open the refusal of a turn report that disagrees with the referee. The
/// server's log line reads "connection N: UpdateTurnIndex refused: " followed by them,
/// " of room R: " and the first body that differs. Tests and operators look for this text: keep
/// it as it is.
inline constexpr std::string_view kReportDisagrees = "the turn report disagrees with the referee";

/// The most bodies that the rules put back between two looks of the referee: one decision
/// returns at most two (the queen and one disc, or a disc of each colour), and a turn that
/// timed out with a cover pending returns the queen without a report.
inline constexpr int kMostReturns = 3;

class Referee {
 public:
  /// The board file at `path` (empty: the game's own, assets/board.json); null with
  /// `error` when it cannot be read.
  static std::shared_ptr<const physics::BoardDefinition> LoadBoard(const std::string& path,
                                                                   std::string& error);

  /// A board in the standard layout of `board` (the same for two and four players).
  explicit Referee(std::shared_ptr<const physics::BoardDefinition> board);

  /// Plays a strike: its disc list (checked against this board, see above) with the
  /// striker where the list puts it, the force and the predicted contact point, all raw
  /// values as the wire carries them and as value_checks has already range-checked them. Empty on success, when the board is the result of
  /// the shot; else why not, and nothing changed.
  std::string PlayStrike(const nlohmann::json& discs, const nlohmann::json& force,
                         const nlohmann::json& collisionPoint);

  /// Whether a turn report's disc list agrees with the board: empty when it does, else the
  /// first difference. A list shorter than the board says nothing of the bodies past its
  /// end (a device's list leaves them where they are, too).
  std::string CheckReport(const nlohmann::json& discs) const;
  /// After an agreeing report was counted: the bodies the rules returned take its places.
  void TakeReturns(const nlohmann::json& discs);

  /// The board as the wire's disc list: {"position": {x, y, z} raw, "isPotted"} per body.
  nlohmann::json DiscList() const;
  /// Bodies of `kind` off the board.
  int Potted(physics::DiscType kind) const;
  /// The digest of every unpotted body's raw position and every potted flag.
  std::uint64_t Digest() const;
  /// The striker's place in the disc list; -1 when the board has none.
  int StrikerIndex() const;
  /// Strikes played so far.
  std::int64_t Shots() const { return shots_; }

 private:
  struct Body {
    std::string name;
    physics::DiscType type = physics::DiscType::Black;
    bool jammer = false;
    physics::FixVector3 position;
    bool potted = false;
  };
  // The first difference of `discs` (a strike's or a report's, `what`) from the board.
  std::string Compare(const nlohmann::json& discs, const char* what) const;

  std::shared_ptr<const physics::BoardDefinition> definition_;
  std::vector<Body> bodies_;  // in the world's Discs order
  std::int64_t shots_ = 0;
};

}  // namespace server::game
