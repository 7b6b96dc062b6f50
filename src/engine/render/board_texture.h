// Generated textures of the carrom board: the playing surface with its printed markings
// and pockets, and the wooden frame around it. Sizes are in metres (the proportions of a
// tournament board by default); the images are square and `pixels` wide, so callers
// can match the on-screen size and keep lines crisp.
// Dependencies: texture_painter. Threads: any.
#pragma once

#include "engine/render/texture.h"

namespace engine {

/// The playing surface and what is printed on it, in metres.
struct BoardMarkings {
  float surface = 0.74f;                 // side of the square playing surface
  float pocketDiameter = 0.0445f;        // one pocket in each corner, touching both frame sides
  float baselineInset = 0.1015f;         // from the frame to the outer baseline
  float baselineGap = 0.0318f;           // from the outer baseline to the inner one
  float baselineLength = 0.47f;          // each pair of baselines, end circle to end circle
  float baseCircleFill = 0.0254f;        // red fill of the circles that end the baselines
  float centreCircleDiameter = 0.0318f;
  float outerCircleDiameter = 0.17f;
  float arrowLength = 0.267f;            // the corner arrows, pointing into the pockets
  float arrowGap = 0.05f;                // from a pocket's edge to its arrow's head
  float lineWidth = 0.0018f;
};

/// The playing surface: light plywood, baselines with their circles, centre circles,
/// corner arrows and four dark pockets. Square, `pixels` wide; rows run from the far
/// side (+z) of the board.
TexturePtr MakeBoardSurfaceTexture(const BoardMarkings& markings, int pixels);

/// The frame seen from above: four mitred wooden rails around a hole that the surface
/// covers. `outer` is the frame's outer side and `inner` the surface's side, in metres.
TexturePtr MakeBoardFrameTexture(float outer, float inner, int pixels);

}  // namespace engine
