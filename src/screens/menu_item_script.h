// The rows of the chat panel's lists. MenuItemScript is a row that knows its index in its
// list and tells its listener when its button is clicked; ChatMessageMenuScript is a
// phrase row (its text), EmoticonMenuItemScript an emoticon row (its picture).
// Dependencies: engine (Component, Event), engine/ui (Button, Image, Text).
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class MenuItemScript : public engine::Component {
 public:
  /// Raised with the row when its button is clicked.
  engine::Event<MenuItemScript&> OnClickEvent;

  int Index() const { return index; }
  void SetIndex(int value) { index = value; }

  /// The row's button handler: raises OnClickEvent with this row.
  void OnClick();
  /// Makes `button` call OnClick.
  void BindButton(engine::ui::Button& button);

 private:
  int index = 0;
  engine::Subscription click_;
};

class ChatMessageMenuScript : public MenuItemScript {
 public:
  engine::ui::Text* ChatText = nullptr;

  std::string Text() const;
  void SetText(const std::string& text);
};

class EmoticonMenuItemScript : public MenuItemScript {
 public:
  engine::ui::Image* MainImage = nullptr;

  engine::ui::SpritePtr sprite() const;
  void SetSprite(engine::ui::SpritePtr picture);
};

}  // namespace screens
