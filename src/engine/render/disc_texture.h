// Generated textures for the pieces and small effects: the carrom men (white, black), the
// queen, the striker, their soft shadows, highlight rings, the trail's soft dot, and the
// table the board stands on. Each is square unless said otherwise, `pixels` wide, with
// transparent corners and anti-aliased outlines.
// Dependencies: texture_painter. Threads: any.
#pragma once

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class PieceLook { White, Black, Queen, Striker };

/// The top face of a piece: its colour with turned grooves and a polished bevel.
TexturePtr MakePieceTexture(PieceLook look, int pixels);
/// The piece as a small icon: its face a little smaller, inside a pale outline, so a dark
/// piece still shows on a dark panel.
TexturePtr MakePieceIconTexture(PieceLook look, int pixels);
/// A jammer's cap over a pocket: a red disc with a pale rim and a white bar across, the
/// sign for "no entry".
TexturePtr MakeJammerTexture(int pixels);
/// The colour of a piece's rim (the side material).
Color PieceSideColor(PieceLook look);

/// A round, soft, black shadow (alpha falls off towards the edge).
TexturePtr MakeSoftShadowTexture(int pixels);
/// A white ring (tinted by the material) whose band runs from `innerFraction` of the
/// radius to the edge, with soft edges.
TexturePtr MakeRingTexture(int pixels, float innerFraction);
/// A white dot that fades to transparent at its edge (particles).
TexturePtr MakeSoftDotTexture(int pixels);
/// The table under the board: dark cloth that falls into shadow towards the edges, with
/// the soft shadow of a square board standing on it. `board` is the board's side as a
/// fraction of the table's; `shadowOffset` moves the shadow (fractions, +x right, +y down).
TexturePtr MakeTableTexture(int pixels, float board, Vec2 shadowOffset);

}  // namespace engine
