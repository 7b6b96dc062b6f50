/*
 * Switches a tab's sprite and colour with its selected flag; a click only raises the event, so a
 * subscriber has to call SetSelected.
 */
#include "screens/toggle_button_script.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace screens {

void ToggleButtonScript::SetSelected(bool value) {
  selected = value;
  if (MainImage == nullptr) return;
  // A missing sprite keeps the current picture; the colour still changes.
  if (const engine::ui::SpritePtr& sprite = value ? SelectedSprite : DefaultSprite) MainImage->SetSprite(sprite);
  MainImage->SetColor(value ? SelectedColor : DefaultColor);
}

void ToggleButtonScript::OnClicked() {
  if (selected) return;
  if (OnClickEvent.HasSubscribers()) OnClickEvent.Raise(*this);
}

void ToggleButtonScript::BindButton(engine::ui::Button& button) {
  click_ = button.OnClickEvent.Subscribe([this] { OnClicked(); });
}

}  // namespace screens
