// Helpers that build common UI elements in one call: a canvas with its event system, a
// plain rect, an image, a text and a button with a caption. Each returns the component
// that callers most often need next; the object is reachable through gameObject().
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
class Transform;
}

namespace engine::ui {

/// The RectTransform of a UI component's object (added if the object has none).
RectTransform& RectOf(const Component& component);

/// A canvas object (reference 720 x 1280) and, if the scene has none, an event system.
Canvas& CreateCanvas(const std::string& name, int sortOrder = 0);
/// An empty element under `parent`, pinned at `anchor` with `size` (canvas units).
RectTransform& CreateRect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                          Vec2 size, Vec2 pivot = {0.5f, 0.5f});
/// An image element (a plain colour without a sprite).
Image& CreateImage(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color, SpritePtr sprite = nullptr);
/// A text element.
Text& CreateText(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& text, float fontSize, Color color,
                 TextAnchor alignment = TextAnchor::MiddleCenter);

struct ButtonParts {
  Button* button = nullptr;
  Image* background = nullptr;
  Text* label = nullptr;
};
/// A rounded button with a centred bold caption.
ButtonParts CreateButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                         Vec2 size, const std::string& caption, Color color,
                         Color captionColor = Color::White());

}  // namespace engine::ui
