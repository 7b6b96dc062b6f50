// BoardDefinition: the authored board (assets/board.json) read into board units: the
// playing surface, every body with its kind, size, mass and place, the pockets, the
// jammers, the walls, the seat spots and the baseline ends. The file holds millimetres
// and grams and one scale, unitsPerMetre; everything here is already scaled.
// A malformed file gives a clear message and no definition, never a crash.
// Dependencies: engine/math.h, nlohmann::json (in the .cpp). Threads: any.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "physics/disc_physics_object_script.h"

namespace physics {

struct BodyDefinition {
  std::string name;
  DiscType type = DiscType::Black;
  bool isPocket = false;
  engine::Vec3 position{0};  ///< board units, y is the board surface (0)
  float diameter = 0.0f;     ///< board units
  float thickness = 0.0f;    ///< board units
  float mass = 1.0f;         ///< grams
};

struct WallDefinition {
  std::string name;
  engine::Vec3 center{0};  ///< board units
  engine::Vec3 size{0};    ///< unrotated: thickness along x, height along y, length along z
  float rotationY = 0.0f;  ///< degrees
};

struct BoardDefinition {
  float unitsPerMetre = 0.0f;
  float surfaceSize = 0.0f;  ///< edge of the playing surface, board units
  float frameWidth = 0.0f;
  float frameHeight = 0.0f;
  std::vector<BodyDefinition> bodies;  ///< discs, queen and striker, in simulation order
  std::vector<BodyDefinition> pockets;
  std::vector<BodyDefinition> jammers;
  std::vector<WallDefinition> walls;  ///< the four frame bars: +x, -x, +z, -z
  /// Striker spots of seats 0, 90, 180 and 270 (anchor names), board units.
  std::array<engine::Vec3, 4> seats{};
  engine::Vec3 strikerRangePoint1{0}, strikerRangePoint2{0};
  engine::Vec3 strikerVerticalRangePoint1{0}, strikerVerticalRangePoint2{0};
};

/// Result of reading a board: the definition, or a message that says what is wrong.
struct BoardReadResult {
  std::optional<BoardDefinition> board;
  std::string error;
};

/// Reads a board from JSON text.
BoardReadResult ParseBoardDefinition(const std::string& text);
/// Reads a board file; a missing or malformed file gives an error naming the file.
BoardReadResult LoadBoardDefinition(const std::string& path);
/// The authored board shipped with the game (assets/board.json).
std::string DefaultBoardPath();

}  // namespace physics
