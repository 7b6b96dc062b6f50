/*
 * Runs the bar in two phases chosen by bShow: SetMessage activates the object and restarts the
 * fade, and FixedUpdate then raises both alphas, counts the hold, clears bShow, fades down and
 * deactivates the object.
 */
#include "screens/error_bar_script.h"

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/graphic_alpha.h"

namespace screens {

namespace {

// Alpha levels at which a fade counts as done.
constexpr float kOpaqueEnough = 0.95f;
constexpr float kClearEnough = 0.05f;

}  // namespace

void ErrorBarScript::Awake() {
  gameObject().SetActive(false);
}

void ErrorBarScript::SetError(std::string_view key) {
  if (key == QueenNotAllowed) {
    SetMessage(QueenNotAllowedString);
  } else if (key == QueenOnScreen) {
    SetMessage(QueenOnScreenString);
  } else {
    SetMessage("");
  }
}

void ErrorBarScript::SetMessage(std::string_view text) {
  gameObject().SetActive(true);
  bShow = true;
  if (ErrorText != nullptr) ErrorText->SetText(std::string(text));
  // Resetting the counter gives a message that arrives mid-hold its full time.
  waitCount = 0.0f;
  SetAlpha(BG, 0.0f);
  SetAlpha(ErrorText, 0.0f);
}

void ErrorBarScript::FixedUpdate() {
  const float t = kFadeRate * engine::Time::deltaTime();
  // Read before the fades below, so the thresholds judge the alpha left by the previous step. A
  // lerp only approaches its target, hence limits short of 1 and 0.
  const float bgAlpha = BG != nullptr ? BG->color().a : 0.0f;
  if (bShow) {
    FadeTowards(BG, 1.0f, t);
    FadeTowards(ErrorText, 1.0f, t);
    if (bgAlpha >= kOpaqueEnough) {
      waitCount += engine::Time::deltaTime();
      if (waitCount >= kHoldSeconds) bShow = false;
    }
    return;
  }
  FadeTowards(BG, 0.0f, t);
  FadeTowards(ErrorText, 0.0f, t);
  if (bgAlpha <= kClearEnough) gameObject().SetActive(false);
}

}  // namespace screens
