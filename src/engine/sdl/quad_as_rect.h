// Recognises two triangles that together form an upright rectangle on screen with one
// colour and an unrotated piece of the texture: such a pair can be drawn as a rectangle
// copy, which SDL's software renderer does many times faster than textured triangles.
// A board seen straight from above, its shadows and its pieces are all such pairs.
// Dependencies: render_device (types only). Threads: any.
#pragma once

#include <span>

#include "engine/render/render_device.h"

namespace engine {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // device pixels, top-left origin
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // texels (only with a texture)
  Color color;
};

/// True when triangles (i0, i1, i2) and (i3, i4, i5) of `vertices` cover exactly one
/// upright rectangle in one colour, mapped without rotation or mirroring onto whole
/// texels of a `textureWidth` x `textureHeight` texture (0 x 0 for none).
bool QuadAsRect(std::span<const Vertex> vertices, std::span<const int> sixIndices,
                int textureWidth, int textureHeight, ScreenRect& rect);

/// Cuts `rect` down to the part inside a `width` x `height` output, keeping whole texels
/// (so the result may reach up to one texel past the edge). Returns false when nothing
/// of it is inside.
bool ClipRect(ScreenRect& rect, float width, float height);

}  // namespace engine
