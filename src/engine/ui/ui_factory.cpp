/*
 * Builds UI objects by creating a GameObject, giving it a RectTransform and then adding the
 * component that draws or reacts. CreateImage and CreateText both start from CreateRect, and
 * CreateButton combines the two, with the caption as a child of the background's object.
 * CreateCanvas also makes sure an event system exists.
 */
#include "engine/ui/ui_factory.h"

#include "engine/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_shapes.h"

namespace engine::ui {

// Takes a const component but may still change its object: a missing RectTransform is added with
// its default values.
RectTransform& RectOf(const Component& component) {
  GameObject& object = component.gameObject();
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

Canvas& CreateCanvas(const std::string& name, int sortOrder) {
  GameObject& object = GameObject::Create(name);
  object.AddComponent<RectTransform>().Stretch();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SetSortOrder(sortOrder);
  // The check keeps a second canvas from adding another event system.
  if (EventSystem::Instance() == nullptr)
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
  return canvas;
}

RectTransform& CreateRect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                          Vec2 size, Vec2 pivot) {
  GameObject& object = GameObject::Create(name, &parent);
  RectTransform& rt = object.AddComponent<RectTransform>();
  rt.Place(anchor, position, size, pivot);
  return rt;
}

Image& CreateImage(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color, SpritePtr sprite) {
  RectTransform& rt = CreateRect(name, parent, anchor, position, size);
  Image& image = rt.gameObject().AddComponent<Image>();
  image.SetColor(color);
  if (sprite) {
    // Sprites with borders are meant to be sliced (panels, buttons).
    const SpriteBorder& b = sprite->border;
    // One non-zero border is enough to select slicing; without borders the type stays as it was.
    // The borders must be read before the move below empties `sprite`.
    if (b.left + b.right + b.top + b.bottom > 0) image.SetType(Image::Type::Sliced);
    image.SetSprite(std::move(sprite));
  }
  return image;
}

Text& CreateText(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& text, float fontSize, Color color, TextAnchor alignment) {
  RectTransform& rt = CreateRect(name, parent, anchor, position, size);
  Text& label = rt.gameObject().AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(alignment);
  return label;
}

ButtonParts CreateButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                         Vec2 size, const std::string& caption, Color color, Color captionColor) {
  ButtonParts parts;
  // The corner radius follows the height: a button 100 units high asks for a radius of 30.
  parts.background =
      &CreateImage(name, parent, anchor, position, size, color, shapes::RoundedRect(size.y * 0.3f));
  GameObject& object = parts.background->gameObject();
  parts.button = &object.AddComponent<Button>();
  // The font size follows the height too: 100 units give 42.
  parts.label = &CreateText(name + "Label", object.transform(), {0.5f, 0.5f}, {0, 0}, size, caption,
                            size.y * 0.42f, captionColor);
  // Replaces the fixed size passed to CreateText with full-parent anchors and zero insets, so the
  // caption's box follows the button when it is resized.
  RectOf(*parts.label).Stretch();
  parts.label->SetFontStyle(FontStyle::Bold);
  parts.label->SetShadowColor(Color::Black().WithAlpha(0.35f));
  parts.label->SetShadowOffset({0, -2});
  return parts;
}

}  // namespace engine::ui
