// The development demo scene (`carrom --demo`): a carrom board in real proportions seen
// from straight above, the nine white and nine black men and the queen in their starting
// formation, the striker on the near baseline sliding as if a player were placing it, the
// aim arrow and shot preview lines, a highlight ring and the striker's trail, with the
// demo UI on top.
// Scene units: 10 to the metre, the scale of the authored board, so the 74 cm playing
// surface is about 10 units wide. The board lies in the x-z plane with its surface at
// y = 0; +z is the far side and the striker's baseline is at -z, the bottom of the screen.
// Dependencies: engine (render), app/demo_ui. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render/disc_texture.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

namespace demo {
inline constexpr float kUnitsPerMetre = 10.0f;
inline constexpr float kSurface = 0.74f * kUnitsPerMetre;
inline constexpr float kFrameWidth = 0.07f * kUnitsPerMetre;
inline constexpr float kManDiameter = 0.0302f * kUnitsPerMetre;
inline constexpr float kManThickness = 0.008f * kUnitsPerMetre;
inline constexpr float kStrikerDiameter = 0.0413f * kUnitsPerMetre;
inline constexpr float kStrikerThickness = 0.009f * kUnitsPerMetre;
inline constexpr float kPocketDiameter = 0.0445f * kUnitsPerMetre;
}  // namespace demo

struct DemoPiece {
  engine::PieceLook look;
  engine::Vec3 position;  // centre of the piece
};

/// The 19 pieces of the starting formation (queen first) and the striker (last).
std::vector<DemoPiece> DemoPieces();
/// Centre of pocket `index` (0..3) on the board surface.
engine::Vec3 DemoPocketPosition(int index);

/// Builds the demo scene in `engine`: camera, table, board, pieces, lines, ring, trail
/// and the demo UI. The screen size must already be set on the engine's input.
void BuildDemoScene(engine::Engine& engine);

}  // namespace app
