// ToggleButtonScript: a tab. Selected shows SelectedSprite (and colour), otherwise
// DefaultSprite; a press raises OnClickEvent only while the tab is not selected, so
// pressing the open tab again does nothing.
// Dependencies: engine (Component, Event, UI Image). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Button;
class Image;
}

namespace screens {

class ToggleButtonScript : public engine::Component {
 public:
  engine::Event<ToggleButtonScript&> OnClickEvent;
  engine::ui::SpritePtr SelectedSprite;
  engine::ui::SpritePtr DefaultSprite;
  engine::Color SelectedColor = engine::Color::White();
  engine::Color DefaultColor = engine::Color::White();
  engine::ui::Image* MainImage = nullptr;

  bool Selected() const { return selected; }
  void SetSelected(bool value);
  /// The tab's button.
  void OnClicked();
  /// Presses of `button` call OnClicked.
  void BindButton(engine::ui::Button& button);

 private:
  engine::Subscription click_;
  bool selected = false;
};

}  // namespace screens
