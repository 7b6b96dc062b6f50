/*
 * Steps through a list of texts on the fixed-step clock and then closes the panel.
 * StartInstructions resets the index and counter and turns counting on, FixedUpdate advances them,
 * and EndAnimation is the common way out, reached directly or through the animator's clip-end
 * event.
 */
#include "screens/arcade_instruction_script.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace screens {

ArcadeInstructionScript::ArcadeInstructionScript()
    : texts{"You can pot both white and black discs.", "Score 20 points before your opponent."} {}

void ArcadeInstructionScript::Awake() {
  rect_ = gameObject().GetComponent<engine::ui::RectTransform>();
  // Kept so that both the start and the end of a run can undo any movement of the panel.
  if (rect_ != nullptr) startPosition_ = rect_->anchoredPosition();
  if (InstructionText == nullptr) InstructionText = gameObject().GetComponent<engine::ui::Text>();
  gameObject().SetActive(false);
}

void ArcadeInstructionScript::Trigger(const std::string& name) {
  if (animator != nullptr && animator->HasClip(name)) animator->SetTrigger(name);
}

void ArcadeInstructionScript::ShowText() {
  // The list is public and may change, so the index is checked before use.
  if (InstructionText != nullptr && index_ < static_cast<int>(texts.size()))
    InstructionText->SetText(texts[static_cast<std::size_t>(index_)]);
  Trigger("Animate");
}

void ArcadeInstructionScript::StartInstructions() {
  if (texts.empty()) return;
  gameObject().SetActive(true);
  if (rect_ != nullptr) rect_->SetAnchoredPosition(startPosition_);
  if (animator != nullptr) {
    animator->SetEnabled(true);
    clipEnd_ = animator->OnClipEndEvent.Subscribe([this](const std::string& clip) {
      if (clip == "Exit") EndAnimation();
    });
  }
  index_ = 0;
  counter_ = 0.0f;
  counting_ = true;
  ShowText();
}

void ArcadeInstructionScript::FixedUpdate() {
  if (!counting_) return;
  counter_ += engine::Time::fixedDeltaTime();
  if (counter_ < waitLimit) return;
  // Counting restarts from zero for the next text. The two default texts take about 5 seconds
  // apiece, so the exit starts about 10 seconds after StartInstructions.
  counter_ = 0.0f;
  ++index_;
  if (index_ < static_cast<int>(texts.size())) {
    ShowText();
    return;
  }
  // Counting stops before the exit clip plays, otherwise the index would go on rising during it.
  counting_ = false;
  if (animator != nullptr && animator->HasClip("Exit")) {
    animator->SetTrigger("Exit");
  } else {
    // Without an "Exit" clip no clip-end event for it would arrive, so the panel closes here.
    EndAnimation();
  }
}

void ArcadeInstructionScript::EndAnimation() {
  counting_ = false;
  clipEnd_ = {};
  if (rect_ != nullptr) rect_->SetAnchoredPosition(startPosition_);
  if (animator != nullptr) animator->SetEnabled(false);
  gameObject().SetActive(false);
}

}  // namespace screens
