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
  Rect rect;            // own rect in local canvas units (origin at the pivot)
  UiSpace space;        // local canvas units -> screen pixels
  float canvasScale = 1;  // screen pixels per canvas unit of the root canvas (no tweens)
  float alpha = 1;      // product of the canvas groups above and on the element
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;            // screen pixels, when clipped

  Rect ScreenRect() const { return space.ToScreen(rect); }
  /// True when `screen` is inside the rect and inside the clip, if any.
  bool ContainsScreenPoint(Vec2 screen) const {
    return ScreenRect().Contains(screen) && (!clipped || clip.Contains(screen));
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
std::optional<UiNode> ResolveNode(const GameObject& object, std::optional<Vec2> screenSize = std::nullopt);

}  // namespace engine::ui
