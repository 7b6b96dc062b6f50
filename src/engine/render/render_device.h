// RenderDevice: draws textured, coloured triangles in window pixels. The SDL backend
// implements it on SDL_Renderer (SDL_RenderGeometry); tests use a recording fake.
// Everything on screen (the projected world and the UI) reaches the window through it.
//
// Device coordinates: pixels of the output, origin at the TOP-left, y down (SDL's
// convention). Game code speaks screen points (bottom-left, y up); the conversion happens
// once, where world or UI geometry is turned into Vertices.
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Vertex {
  Vec2 position;  // device pixels, top-left origin
  Color color;    // multiplied with the texture
  Vec2 uv;        // 0..1 across the texture; ignored without one
};

/// A rectangle in device pixels (top-left origin).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  /// Size of the output in device pixels.
  virtual Vec2 OutputSize() const = 0;
  /// Fills the whole output.
  virtual void Clear(Color color) = 0;
  /// Draws indexed triangles (alpha-blended), textured when `texture` is not null.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) = 0;
  /// Limits drawing to `rect` until ResetClip (UI masks).
  virtual void SetClip(const PixelRect& rect) = 0;
  virtual void ResetClip() = 0;
};

}  // namespace engine
