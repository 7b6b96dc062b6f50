#include "match/jammer_button_script.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/jammer_manager_script.h"

namespace match {

void JammerButtonScript::Awake() {
  // The drag starts as the finger comes down on the button and ends where it goes up.
  if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
    subscriptions_ += button->OnPointerDownEvent.Subscribe(
        [this](const engine::ui::PointerEventData&) { OnDragStarted(); });
  }
  subscriptions_ += manager_.OnCountChanged.Subscribe(
      [this](int standing) { SetIsEnabled(standing < MaxJammersCount); });
  subscriptions_ += manager_.OnJammerAdded.Subscribe([this] { SetCount(count - 1); });
  subscriptions_ += manager_.OnReset.Subscribe([this] { SetCount(TotalCount); });
  SetCount(TotalCount);
}

void JammerButtonScript::SetCount(int value) {
  count = value;
  Show();
}

void JammerButtonScript::SetIsEnabled(bool value) {
  isEnabled = value;
  Show();
}

void JammerButtonScript::Show() {
  if (CounterText != nullptr) CounterText->SetText(std::to_string(count));
  // An empty stock looks as unusable as a full opponent board.
  if (JammerButtonImage != nullptr)
    JammerButtonImage->SetColor(isEnabled && count > 0 ? JammerEnabledColor : JammerDisabledColor);
}

void JammerButtonScript::OnDragStarted() {
  if (!isEnabled || count <= 0) return;
  manager_.OnDragStarted();
}

}  // namespace match
