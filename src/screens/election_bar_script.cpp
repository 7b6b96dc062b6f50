/*
 * Puts one party's name, wins, flag and bar length into the widgets its fields point to, and turns
 * a press of the bound button into an event that carries the row itself. Unset widget pointers are
 * skipped.
 */
#include "screens/election_bar_script.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace screens {

std::string ElectionBarScript::Title() const {
  return TitleText != nullptr ? TitleText->text() : std::string();
}

void ElectionBarScript::SetTitle(std::string value) {
  if (TitleText != nullptr) TitleText->SetText(std::move(value));
}

void ElectionBarScript::SetWinCount(int value) {
  winCount = value;
  if (WinCountText != nullptr) WinCountText->SetText(std::to_string(value));
}

engine::ui::SpritePtr ElectionBarScript::MainSprite() const {
  return DPImage != nullptr ? DPImage->sprite() : nullptr;
}

void ElectionBarScript::SetMainSprite(engine::ui::SpritePtr value) {
  if (DPImage != nullptr) DPImage->SetSprite(std::move(value));
}

void ElectionBarScript::SetShare(float value) {
  if (FillImage != nullptr) FillImage->SetFillAmount(value);
}

void ElectionBarScript::BindButton(engine::ui::Button& button) {
  // Held in click_, so binding another button replaces the subscription to the former one.
  click_ = button.OnClickEvent.Subscribe([this] {
    if (OnButtonPressedEvent.HasSubscribers()) OnButtonPressedEvent.Raise(*this);
  });
}

}  // namespace screens
