/*
 * Builds a popup card whose three buttons share one handler that hides it, and returns it hidden
 * until a caller shows it.
 */
#include "screens/coin_not_enough_popup_script.h"

#include "engine/game_object.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

CoinNotEnoughPopupScript& CoinNotEnoughPopupScript::Create(engine::Transform& parent) {
  widgets::PopupParts popup = widgets::Popup("CoinsNotEnoughPopup", parent, {600, 560}, "Not enough coins");
  widgets::AnimatePopup(popup);
  auto& script = popup.root->AddComponent<CoinNotEnoughPopupScript>();
  engine::ui::Image& coin = engine::ui::CreateImage("CoinIcon", *popup.card, {0.5f, 1.0f}, {0, -175}, {84, 84},
                                                    theme::kGold, engine::ui::shapes::Circle(84));
  coin.SetRaycastTarget(false);
  widgets::Label("CoinsNotEnoughText", *popup.card, {0.5f, 1.0f}, {0, -268}, {520, 80},
                 "You need more coins to play this.", theme::kBodySize);
  // At 240 wide and 130 either side of the middle, the two buttons leave a 20-unit gap and 50-unit
  // margins in the 600-unit card.
  auto coins = widgets::Button("GetCoinsButton", *popup.card, {0.5f, 0.0f}, {-130, 90}, "Coins",
                               widgets::ButtonStyle::Primary, {240, theme::kButtonHeight});
  auto video = widgets::Button("WatchVideoButton", *popup.card, {0.5f, 0.0f}, {130, 90}, "Video",
                               widgets::ButtonStyle::Secondary, {240, theme::kButtonHeight});
  auto close = widgets::Button("CloseButton", *popup.card, {1.0f, 1.0f}, {-44, -44}, "X",
                               widgets::ButtonStyle::Quiet, {64, 64});
  // The captured reference stays valid after this function returns because it names the component,
  // not a local; the component also holds the subscriptions, tying the handlers to its lifetime.
  for (engine::ui::Button* b : {coins.button, video.button, close.button})
    script.buttons_.push_back(b->OnClickEvent.Subscribe([&script] { script.OnCloseButton(); }));
  script.SetVisible(false);
  return script;
}

}  // namespace screens
