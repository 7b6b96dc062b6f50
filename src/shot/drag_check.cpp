/*
 * Polls the pointer in each Update and steers the enabled flag of a button looked up once in
 * Start; without a button, Update does nothing. A press on the button sets pressedHere_, which a
 * later drag needs before it may switch the button off. Release clears the flag.
 */
#include "shot/drag_check.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace shot {

void DragCheck::Start() { button_ = gameObject().GetComponent<engine::ui::Button>(); }

void DragCheck::Update() {
  if (button_ == nullptr) return;
  const engine::Input& input = gameObject().engine().input();
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Instance();
  if (input.pointerDown() && events != nullptr && events->TargetAt(input.pointerPosition()) == button_) {
    button_->SetEnabled(true);
    pressedHere_ = true;
  }
  // Without pressedHere_, a drag begun elsewhere would also switch this button off.
  if (pressedHere_ && events != nullptr && events->dragTarget() != nullptr) button_->SetEnabled(false);
  if (input.pointerUp() || !input.pointerHeld()) {
    pressedHere_ = false;
    if (!button_->enabled()) {
      // Timer routines run after every Update of the frame: the end of this frame.
      StartTimer(0.0f, [this] { button_->SetEnabled(true); }, engine::TimeBase::Real);
    }
  }
}

}  // namespace shot
