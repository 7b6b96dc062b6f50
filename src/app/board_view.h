// The drawn board shared by every scene that shows a match: the camera that keeps the
// whole board in the upper part of the portrait screen, the table, the frame and the
// printed surface, each body's disc and soft shadow, the striker's error ring, its trail,
// the aim arrow's lines and ghost, and the touch regions that move the striker along its
// baseline and aim on the board. Everything here only draws or takes touches; the board
// plays the same without it (tests and headless runs build none of it).
// Dependencies: engine (render), physics (board scene), shot (striker, arrow, touch
// controls). Threads: main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "shot/shot_views.h"

namespace engine {
class Camera;
class Engine;
class SpriteRenderer;
}  // namespace engine

namespace shot {
class ArrowScript;
class StrikerScript;
class TouchContext;
}  // namespace shot

namespace app {

/// Draw order of the world's layers, bottom to top.
enum BoardOrder {
  kTableOrder = -50,
  kFrameOrder = -30,
  kSurfaceOrder = -20,
  kShadowOrder = -12,
  kMarkerOrder = -11,
  kLineOrder = -10,
  kTrailOrder = -9,
  kGhostOrder = -5,
  kPieceOrder = 0,
  kGuideOrder = 5,  // the after-contact lines, drawn over the pieces they start from
};

/// The board sits in this rectangle of the portrait screen (fractions of its height and
/// width, from the bottom-left); the panels and the controls take the rest.
struct BoardBand {
  float top = 0.905f;
  float bottom = 0.30f;
  float left = 0.0f;
  float right = 1.0f;
};

struct BoardView {
  engine::Camera* camera = nullptr;
  /// Pixels per board unit at the surface, for textures drawn at their size on screen.
  float pixelsPerUnit = 1.0f;
  /// The striker's trail; the striker plays it during a shot.
  std::unique_ptr<shot::ParticleTrailEffect> trail;
};

/// Builds the camera and the drawn board over `board`'s bodies; the engine's screen size
/// must be set. With `band` the camera keeps the board in that part of the screen at any
/// window shape; without it the camera is left to its owner (the game screen's views),
/// placed once over the board.
BoardView BuildBoardView(engine::Engine& engine, const physics::BoardDefinition& def,
                         const physics::BoardScene& board, std::optional<BoardBand> band = BoardBand{});

/// The arcade opponent's board as drawn: its frame, surface and pieces under the board's
/// root, so they follow the root wherever the arcade layout moves and scales it.
void DressOpponentBoard(const BoardView& view, const physics::BoardDefinition& def,
                        const physics::BoardScene& board);
/// The jammer bodies of `board` as drawn: a blocking cap over each pocket, shown while
/// the jammer stands.
void DressJammers(const BoardView& view, const physics::BoardDefinition& def,
                  const physics::BoardScene& board);

/// The striker's drawn extras: its error ring, its trail, the arrow's lines and ghost.
void DressStrikerAndArrow(BoardView& view, const physics::BoardDefinition& def,
                          const physics::BoardScene& board, shot::StrikerScript& striker,
                          shot::ArrowScript& arrow);

/// The touch regions of seat 0: the baseline strip (moves the striker) over the board-wide
/// aiming region.
void AddTouchRegions(const physics::BoardDefinition& def, const physics::BoardScene& board,
                     shot::StrikerScript& striker, shot::TouchContext& touch);

/// A ring sprite under the striker (its size relative to the striker's diameter).
engine::SpriteRenderer& AddStrikerRing(const BoardView& view, const physics::BoardScene& board,
                                       const std::string& name, float relativeSize,
                                       engine::Color color);

/// Texture size in pixels for `size` board units at `pixelsPerUnit`, within [8, 4096].
int TexturePixels(float size, float pixelsPerUnit);

}  // namespace app
