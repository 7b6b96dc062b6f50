// The building blocks every menu screen and popup is made of, in the one look of
// ui_theme.h: full-screen panels, titles, labels, buttons, the popup card over a dimmed
// screen and an on/off switch. Each returns what callers wire next.
// Dependencies: engine (UI), ui_theme.h. Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace screens::widgets {

enum class ButtonStyle { Primary, Secondary, Quiet };

/// An element stretched over its whole parent (a screen or a popup's root).
engine::ui::RectTransform& FullScreen(const std::string& name, engine::Transform& parent);
/// A label in the theme's cream with a soft shadow.
engine::ui::Text& Label(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, const std::string& text,
                        float fontSize, bool bold = false,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
/// A screen's title near the top edge.
engine::ui::Text& Title(engine::Transform& screen, const std::string& text, float fromTop = 170.0f);
/// A themed button with a caption.
engine::ui::ButtonParts Button(const std::string& name, engine::Transform& parent,
                               engine::Vec2 anchor, engine::Vec2 position, const std::string& caption,
                               ButtonStyle style = ButtonStyle::Primary,
                               engine::Vec2 size = {0, 0});

/// A popup: the screen dimmed behind a card of `size` in the middle, with a title. The
/// root (stretched over the parent, it takes every press so nothing behind reacts) is where
/// the popup's script goes; the card holds the content.
struct PopupParts {
  engine::GameObject* root = nullptr;
  engine::Transform* card = nullptr;
  engine::ui::Text* title = nullptr;
};
PopupParts Popup(const std::string& name, engine::Transform& parent, engine::Vec2 size,
                 const std::string& title);
/// Gives a popup its animation group: each show, the card rises a little into place while
/// it grows and fades in.
void AnimatePopup(const PopupParts& popup);

/// An on/off switch: a pill with a knob that slides to the right when on.
class OnOffSwitch : public engine::Component {
 public:
  bool isOn() const { return isOn_; }
  /// Sets the state without raising OnValueChangedEvent.
  void SetIsOnWithoutNotify(bool on);
  /// Raised with the new state after a tap flipped it.
  engine::Event<bool> OnValueChangedEvent;

  /// Builds the switch's parts under its own object.
  static OnOffSwitch& Create(const std::string& name, engine::Transform& parent,
                             engine::Vec2 anchor, engine::Vec2 position);
  engine::ui::Button* button() const { return button_; }

 private:
  void ApplyLook();

  bool isOn_ = true;
  engine::ui::Button* button_ = nullptr;
  engine::ui::Image* track_ = nullptr;
  engine::ui::RectTransform* knob_ = nullptr;
  engine::ui::Text* caption_ = nullptr;
  engine::Subscription click_;
};

}  // namespace screens::widgets
