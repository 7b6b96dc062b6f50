// Graphic: the base of every UI element that draws (images, raw images, text), and UiMesh,
// the sink it draws into.
//
// A graphic draws in screen pixels (bottom-left origin, y up); the UI renderer turns them
// into device pixels in one place. Its final colour is its own colour times the tint a
// button gives it, with the alpha of the canvas groups above multiplied in.
// Threads: main thread only.
#pragma once

#include <span>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

/// Receives a graphic's triangles, in screen pixels.
class UiMesh {
 public:
  virtual ~UiMesh() = default;
  /// Vertices in screen pixels; uv with (0, 0) at the texture's top-left.
  virtual void AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) = 0;
  /// A quad over `screen` showing the part `uv` of the texture; `uv` has its origin at the
  /// bottom-left of the texture, y up, so a rect maps the image the right way up.
  void AddQuad(const Texture* texture, const Rect& screen, const Rect& uv, Color color);
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Whether the pointer can hit this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  /// Multiplied into the colour; buttons use it for their pressed and disabled looks.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }

  /// Adds this graphic's triangles for its node.
  virtual void Populate(UiMesh& mesh, const UiNode& node) = 0;
  /// True when the pointer at `screen` hits this graphic.
  virtual bool HitTest(Vec2 screen, const UiNode& node) const {
    return node.ContainsScreenPoint(screen);
  }

 protected:
  /// Colour times tint, with the node's alpha.
  Color FinalColor(const UiNode& node) const;

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
