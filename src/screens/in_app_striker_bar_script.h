// InAppStrikerBarScript: one striker's row in the shop: its picture, name, price and the
// three rating gauges, and one button whose look and caption follow the row's type (Buy,
// Use, or Using for the striker in use). The button raises OnButtonPressedEvent with the
// row, whatever its type; the shop decides what it does.
// Dependencies: engine (Component, Event, UI), shot (StrengthBarsScript), profile
// (InAppStriker). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "profile/in_app_striker_data_loader.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace shot {
class StrengthBarsScript;
}

namespace screens {

class InAppStrikerBarScript : public engine::Component {
 public:
  static constexpr std::string_view BUY_BUTTON = "BUY_BUTTON";
  static constexpr std::string_view USE_BUTTON = "USE_BUTTON";
  static constexpr std::string_view EQUIPPED_BUTTON = "EQUIPPED_BUTTON";

  // Scene references, set by the row's builder.
  engine::ui::Image* DisplayImage = nullptr;
  engine::ui::Text* PriceText = nullptr;
  engine::ui::Text* TitleText = nullptr;
  engine::ui::Text* ButtonTitleText = nullptr;
  engine::ui::Image* CurrencyImage = nullptr;
  shot::StrengthBarsScript* ForceBar = nullptr;
  shot::StrengthBarsScript* MassBar = nullptr;
  shot::StrengthBarsScript* AimBar = nullptr;
  engine::ui::SpritePtr BuyButtonSprite, UseButtonSprite, EquippedButtonSprite;
  engine::Color BuyButtonColor, UseButtonColor, EquippedButtonColor;
  engine::ui::Image* button = nullptr;

  engine::Event<InAppStrikerBarScript&> OnButtonPressedEvent;

  const std::string& Id() const { return id; }
  void SetId(std::string value) { id = std::move(value); }
  const engine::TexturePtr& DisplaySpriteTexture() const { return displaySpriteTexture; }
  void SetDisplaySpriteTexture(engine::TexturePtr value);
  const engine::TexturePtr& MainTexture() const { return mainTexture; }
  void SetMainTexture(engine::TexturePtr value) { mainTexture = std::move(value); }
  engine::Color SideColor() const { return sideColor; }
  void SetSideColor(engine::Color value) { sideColor = value; }
  int Price() const { return price; }
  void SetPrice(int value);
  float Force() const { return force; }
  void SetForce(float value);
  float Mass() const { return mass; }
  void SetMass(float value);
  float Aim() const { return aim; }
  void SetAim(float value);
  std::string Title() const;
  void SetTitle(std::string value);
  const std::string& Type() const { return buttonType; }
  /// "BUY_BUTTON", "USE_BUTTON" or "EQUIPPED_BUTTON" set the button's look and caption
  /// ("Buy", "Use", "Using"); any other value is only stored.
  void SetType(std::string_view value);
  /// The caption the button shows now.
  std::string ButtonTitle() const;

  /// Fills the row with a striker, which remembers the row.
  void AssignValues(profile::InAppStrikerDataLoader::InAppStriker& striker);
  /// The row's button.
  void OnButtonPressed();
  /// Presses of `button` call OnButtonPressed.
  void BindButton(engine::ui::Button& pressable);

 private:
  engine::Subscription click_;
  std::string id;
  engine::TexturePtr displaySpriteTexture;
  engine::TexturePtr mainTexture;
  engine::Color sideColor = engine::Color::White();
  int price = 0;
  float force = 0, mass = 0, aim = 0;
  std::string buttonType;
};

}  // namespace screens
