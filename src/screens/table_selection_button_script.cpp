#include "screens/table_selection_button_script.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace screens {

void TableSelectionButtonScript::Awake() {
  SetIsLocked(true);
}

void TableSelectionButtonScript::Bind() {
  if (buttonClickComponent == nullptr) return;
  click_ = buttonClickComponent->OnClickEvent.Subscribe([this] {
    // A disabled handler can still be clicked from code; a locked table stays shut.
    if (!isLocked) OnTableClickedEvent.Raise(index);
  });
  SetIsLocked(isLocked);
}

void TableSelectionButtonScript::SetIsLocked(bool value) {
  isLocked = value;
  if (LockImage != nullptr) LockImage->gameObject().SetActive(value);
  if (buttonClickComponent != nullptr) buttonClickComponent->SetEnabled(!value);
  if (lockTransform != nullptr) lockTransform->SetActive(value);
}

}  // namespace screens
