// The resolved UI tree of one frame: every visible graphic of every active canvas, in draw
// order (canvas sortOrder, then parents before children, siblings in order), each with
// its rect, its mapping to screen pixels and the opacity, interaction and clipping that
// its ancestors give it. Drawing walks the list forwards; pointer hits walk it backwards,
// so what is drawn on top is hit first. Vertical layout groups place their children
// during the walk, so drawing and hits always agree on where an element is.
// Threads: main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Graphic;

/// One element as laid out this frame.
struct UiNode {
  GameObject* object = nullptr;
  Rect rect;              // own rect in local canvas units (origin at the pivot)
  UiSpace space;          // local canvas units -> screen pixels
  float canvasScale = 1;  // screen pixels per canvas unit of the root canvas (no tweens)
  float alpha = 1;        // product of the canvas groups above and on the element
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;                    // screen pixels, when clipped
  float presentationScale = 1;  // the element's own cosmetic scale (a pressed button's shrink)

  Rect ScreenRect() const { return space.ToScreen(rect); }
  /// The area that takes the pointer: the drawn rect without the element's cosmetic
  /// shrink, so a pressed button does not slip out from under a finger at its edge.
  Rect HitRect() const {
    const float s = presentationScale != 0 ? 1.0f / presentationScale : 1.0f;
    return space.ToScreen(Rect{rect.x * s, rect.y * s, rect.width * s, rect.height * s});
  }
  /// True when `screen` is inside the hit rect and inside the clip, if any.
  bool ContainsScreenPoint(Vec2 screen) const {
    return HitRect().Contains(screen) && (!clipped || clip.Contains(screen));
  }
};

struct UiDrawItem {
  Graphic* graphic = nullptr;
  UiNode node;
};

/// Every enabled graphic under active canvases, in draw order, for a window of
/// `screenSize` pixels.
std::vector<UiDrawItem> CollectGraphics(Engine& engine, Vec2 screenSize);

/// One element resolved from its canvas down, for a window of `screenSize` pixels (the
/// engine's screen size when omitted). Nothing when no active canvas is above it.
std::optional<UiNode> ResolveNode(const GameObject& object,
                                  std::optional<Vec2> screenSize = std::nullopt);

}  // namespace engine::ui
