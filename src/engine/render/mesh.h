// Mesh helpers shared by the renderers: projected vertices, subdivided quads and fans.
// Triangles with a corner behind the camera's near plane are left out, which is why
// large surfaces are subdivided: the device maps textures affinely per triangle, and
// small triangles keep the perspective right and the clipping fine-grained.
// Threads: main thread only.
#pragma once

#include <span>

#include "engine/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/projector.h"

namespace engine::mesh {

inline constexpr int kMaxSubdivisions = 32;

/// A parallelogram origin + s·u + t·v (s, t in 0..1), cut into up to `subdivisions`²
/// cells (at most kMaxSubdivisions per side): as many as the change of depth across it
/// needs for the texture to keep its perspective.
/// The texture's top row lies along t = 1; `uvMin`/`uvMax` select part of the texture.
struct Quad {
  Vec3 origin{0};
  Vec3 u{1, 0, 0};
  Vec3 v{0, 0, 1};
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  int subdivisions = 1;
};

/// Adds the quad's triangles to the current item of `list`.
void AddQuad(const Projector& projector, DrawList& list, const Quad& quad, Color color);

/// Adds a convex polygon around `center` (a triangle fan), each rim point with its colour.
void AddFan(const Projector& projector, DrawList& list, Vec3 center, Color centerColor,
            std::span<const Vec3> rim, std::span<const Color> rimColors);

/// Component-wise product of two colours (a tint applied to a material colour).
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine::mesh
