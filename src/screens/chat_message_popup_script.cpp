/*
 * SetText only raises bShow and starts a timer that lowers it; Update turns that flag into a
 * gradual fade.
 */
#include "screens/chat_message_popup_script.h"

#include "engine/math.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace screens {

void ChatMessagbePopupScript::SetText(const std::string& text) {
  if (MessageText != nullptr) MessageText->SetText(text);
  bShow = true;
  // Otherwise the earlier message's timer would cut this one short.
  StopTimer(showTimer);
  showTimer = StartTimer(kShowSeconds, [this] { bShow = false; });
}

void ChatMessagbePopupScript::Update() {
  // The text takes its opacity from the background, so without one neither fades.
  if (bgImage == nullptr) return;
  const float previous = bgImage->color().a;
  const float alpha =
      engine::math::Lerp(previous, bShow ? 1.0f : 0.0f, kFadeRate * engine::Time::deltaTime());
  bgImage->SetColor(bgImage->color().WithAlpha(alpha));
  if (MessageText != nullptr) MessageText->SetColor(MessageText->color().WithAlpha(previous));
}

}  // namespace screens
