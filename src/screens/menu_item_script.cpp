/*
 * Clicks travel from the bound button through OnClick to the row's event, which passes the row
 * itself so a listener can read its index.
 */
#include "screens/menu_item_script.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace screens {

void MenuItemScript::OnClick() {
  OnClickEvent.Raise(*this);
}

// click_ holds one subscription, so binding again replaces the stored one.
void MenuItemScript::BindButton(engine::ui::Button& button) {
  click_ = button.OnClickEvent.Subscribe([this] { OnClick(); });
}

// An unset ChatText reads as empty, and SetText then does nothing.
std::string ChatMessageMenuScript::Text() const {
  return ChatText != nullptr ? ChatText->text() : std::string();
}

void ChatMessageMenuScript::SetText(const std::string& text) {
  if (ChatText != nullptr) ChatText->SetText(text);
}

engine::ui::SpritePtr EmoticonMenuItemScript::sprite() const {
  return MainImage != nullptr ? MainImage->sprite() : nullptr;
}

void EmoticonMenuItemScript::SetSprite(engine::ui::SpritePtr picture) {
  if (MainImage != nullptr) MainImage->SetSprite(std::move(picture));
}

}  // namespace screens
