/*
 * Switches a panel and the things attached to it on or off together, and links panels into a
 * chain: a click on an element hides its group and shows the group the element targets. Show, Hide
 * and Start go through the same one-time setup, so any of them may come first.
 */
#include "screens/animation_group.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/vertical_layout_group.h"
#include "screens/camera_3d_object_script.h"
#include "screens/menu_animation_script.h"

namespace screens::UIAnimation {

void BaseScreen::EnsureSetUp() {
  if (setUp_) return;
  // Set before the work, so a second call can't subscribe twice and make one click run the handler
  // twice.
  setUp_ = true;
  rawImages_ = gameObject().GetComponentsInChildren<engine::ui::RawImage>(true);
  for (MenuAnimationScript* button : MenuAnimationButtons) {
    if (button == nullptr) continue;
    // The handler captures this group, so the subscriptions are kept as members of it.
    clickSubscriptions_.push_back(button->ButtonClickEvent.Subscribe(
        [this](MenuAnimationScript& clicked) { OnButtonClicked(clicked); }));
  }
}

// Searches the children afresh on each call, so images added after setup are covered too, unlike
// the list in rawImages_.
void BaseScreen::SetChildDrawing(bool enabled) {
  const engine::GameObject& object = gameObject();
  for (auto* raw : object.GetComponentsInChildren<engine::ui::RawImage>(true)) raw->SetEnabled(enabled);
  for (auto* image : object.GetComponentsInChildren<engine::ui::Image>(true)) image->SetEnabled(enabled);
  for (auto* layout : object.GetComponentsInChildren<engine::ui::VerticalLayoutGroup>(true))
    layout->SetEnabled(enabled);
}

void BaseScreen::Show() {
  EnsureSetUp();
  gameObject().SetActive(true);
  if (Obj3D != nullptr) Obj3D->Show();
  for (auto* raw : rawImages_) raw->SetEnabled(true);
  if (BG != nullptr) BG->SetAlpha(1.0f);
  for (MenuAnimationScript* button : MenuAnimationButtons)
    if (button != nullptr) button->Show();
  SetChildDrawing(true);
}

void BaseScreen::Hide() {
  EnsureSetUp();
  if (Obj3D != nullptr) Obj3D->Hide();
  if (BG != nullptr) BG->SetAlpha(0.0f);
  for (auto* raw : rawImages_) raw->SetEnabled(false);
  for (MenuAnimationScript* button : MenuAnimationButtons)
    if (button != nullptr) button->Hide();
  SetChildDrawing(false);
  gameObject().SetActive(false);
}

void BaseScreen::OnButtonClicked(MenuAnimationScript& button) {
  // Hiding comes first, so an element that targets its own group leaves it shown. With no target
  // the click only hides.
  Hide();
  if (button.TargetScreen != nullptr) button.TargetScreen->Show();
}

}  // namespace screens::UIAnimation
