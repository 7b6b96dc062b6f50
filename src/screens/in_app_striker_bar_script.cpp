/*
 * Keeps a shop row's values and mirrors them into whichever widgets are linked, so a row with
 * missing references still stores its data. AssignValues copies a striker into the row through the
 * setters, while SetType separately decides the button's look and whether the price shows. A press
 * travels from the button through click_ to OnButtonPressed, which hands the row itself to the
 * event's subscribers.
 */
#include "screens/in_app_striker_bar_script.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shot/strength_bars_script.h"

namespace screens {

// The texture is stored even without an image; with one, each call wraps it in a new sprite.
void InAppStrikerBarScript::SetDisplaySpriteTexture(engine::TexturePtr value) {
  displaySpriteTexture = std::move(value);
  if (DisplayImage == nullptr) return;
  auto sprite = std::make_shared<engine::ui::Sprite>();
  sprite->texture = displaySpriteTexture;
  DisplayImage->SetSprite(std::move(sprite));
}

// Zero and negative prices read "Free"; 250 reads "250".
void InAppStrikerBarScript::SetPrice(int value) {
  price = value;
  if (PriceText != nullptr) PriceText->SetText(value > 0 ? std::to_string(value) : std::string("Free"));
}

void InAppStrikerBarScript::SetForce(float value) {
  force = value;
  if (ForceBar != nullptr) ForceBar->SetValue(value);
}

void InAppStrikerBarScript::SetMass(float value) {
  mass = value;
  if (MassBar != nullptr) MassBar->SetValue(value);
}

void InAppStrikerBarScript::SetAim(float value) {
  aim = value;
  if (AimBar != nullptr) AimBar->SetValue(value);
}

// The title lives only in the text widget, so without TitleText a title that was set is not kept.
std::string InAppStrikerBarScript::Title() const {
  return TitleText != nullptr ? TitleText->text() : std::string();
}

void InAppStrikerBarScript::SetTitle(std::string value) {
  if (TitleText != nullptr) TitleText->SetText(std::move(value));
}

std::string InAppStrikerBarScript::ButtonTitle() const {
  return ButtonTitleText != nullptr ? ButtonTitleText->text() : std::string();
}

// An unknown type returns before any widget is touched, so past the chain the three pointers are
// set.
void InAppStrikerBarScript::SetType(std::string_view value) {
  buttonType = std::string(value);
  const engine::ui::SpritePtr* sprite = nullptr;
  const engine::Color* color = nullptr;
  const char* caption = nullptr;
  if (value == BUY_BUTTON) {
    sprite = &BuyButtonSprite, color = &BuyButtonColor, caption = "Buy";
  } else if (value == USE_BUTTON) {
    sprite = &UseButtonSprite, color = &UseButtonColor, caption = "Use";
  } else if (value == EQUIPPED_BUTTON) {
    sprite = &EquippedButtonSprite, color = &EquippedButtonColor, caption = "Using";
  } else {
    return;
  }
  if (button != nullptr) {
    // A type with no sprite keeps the current one and changes only the colour.
    if (*sprite) button->SetSprite(*sprite);
    button->SetColor(*color);
  }
  if (ButtonTitleText != nullptr) ButtonTitleText->SetText(caption);
  // Only rows that sell a striker show its price.
  const bool priced = value == BUY_BUTTON;
  if (PriceText != nullptr) PriceText->gameObject().SetActive(priced);
  if (CurrencyImage != nullptr) CurrencyImage->gameObject().SetActive(priced);
}

// The striker gets a plain pointer to this row's object, and the last row filled wins. The type is
// left alone, so the caller sets it with SetType.
void InAppStrikerBarScript::AssignValues(profile::InAppStrikerDataLoader::InAppStriker& striker) {
  striker.StrikerBar = &gameObject();
  SetId(striker.id);
  SetForce(striker.Force);
  SetAim(striker.Aim);
  SetMass(striker.Mass);
  SetTitle(striker.title);
  SetPrice(striker.price);
  SetDisplaySpriteTexture(striker.displayImageTexture);
  SetMainTexture(striker.mainTexture);
  SetSideColor(striker.SideColor);
}

void InAppStrikerBarScript::OnButtonPressed() {
  if (OnButtonPressedEvent.HasSubscribers()) OnButtonPressedEvent.Raise(*this);
}

void InAppStrikerBarScript::BindButton(engine::ui::Button& pressable) {
  click_ = pressable.OnClickEvent.Subscribe([this] { OnButtonPressed(); });
}

}  // namespace screens
