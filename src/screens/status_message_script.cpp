/*
 * Plays queued messages one at a time: SetMessage only appends, and Update takes the next one
 * whenever the countdown has run out.
 */
#include "screens/status_message_script.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"

namespace screens {

void StatusMessageScript::SetMessage(const std::string& text, int BGColor, bool clearAll) {
  if (clearAll) {
    messagesList.clear();
    // Ending the current countdown lets the next Update show the new message instead of waiting
    // for the old one.
    waitCounter = 0.0f;
  }
  messagesList.push_back({BGColor, text});
}

void StatusMessageScript::Display(const std::string& text, engine::Color color) {
  if (MessageText == nullptr) return;
  MessageText->SetText(text);
  MessageText->SetColor(color);
}

void StatusMessageScript::Update() {
  if (!messagesList.empty()) {
    if (Line != nullptr) Line->SetActive(true);
    if (waitCounter <= 0.0f) {
      const QueuedMessage next = std::move(messagesList.front());
      messagesList.pop_front();
      if (TextAnimator != nullptr) TextAnimator->SetTrigger("Play");
      Display(next.Message, next.BGId == RED_TEXT_BG ? RedColor : YellowColor);
      waitCounter = waitCounterDefaultValue;
    }
  }
  // Three messages queued together start at about 0, 2 and 4 seconds; the dash follows the last.
  if (waitCounter > 0.0f) {
    waitCounter -= engine::Time::deltaTime();
  } else if (messagesList.empty()) {
    Display("-", YellowColor);
  }
}

}  // namespace screens
