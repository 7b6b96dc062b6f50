#include "screens/disc_popup_script.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace screens {

// Hidden at creation rather than at start, so a ShowDisc in the frame that made the popup
// is not undone by the first start.
void DiscPopupScript::Awake() {
  gameObject().SetActive(false);
}

void DiscPopupScript::ShowDisc(std::string_view name) {
  // A hidden popup fades in from transparent.
  if (!gameObject().activeSelf() && canvasGroup != nullptr) canvasGroup->SetAlpha(0.0f);
  gameObject().SetActive(true);
  // A popup shown again while it fades out comes back instead of vanishing.
  bHide = false;
  hidePending_ = false;
  shownFor_ = 0.0f;
  if (DiscImage == nullptr) return;
  if (name == WHITE_DISC) {
    DiscImage->SetSprite(WhiteDisc);
    DiscImage->gameObject().SetActive(true);
  } else if (name == BLACK_DISC) {
    DiscImage->SetSprite(BlackDisc);
    DiscImage->gameObject().SetActive(true);
  } else if (name == HIDE) {
    DiscImage->gameObject().SetActive(false);
  } else {
    DiscImage->gameObject().SetActive(true);
  }
}

void DiscPopupScript::Hide(float delay) {
  if (!gameObject().activeInHierarchy()) return;
  hidePending_ = true;
  hideIn_ = delay;
}

void DiscPopupScript::SetDisplayText(const std::string& text) {
  if (displayText != nullptr) displayText->SetText(text);
}

void DiscPopupScript::Update() {
  if (canvasGroup == nullptr) return;
  if (!IsInView()) {
    // Behind another screen nobody sees it: it waits, and its time does not run.
    canvasGroup->SetAlpha(0.0f);
    return;
  }
  const float dt = engine::Time::deltaTime();
  shownFor_ += dt;
  if (hidePending_) {
    hideIn_ -= dt;
    if (hideIn_ <= 0.0f && shownFor_ >= MinShownSeconds) {
      hidePending_ = false;
      bHide = true;
    }
  }
  const float step = kFadePerSecond * dt;
  if (bHide) {
    canvasGroup->SetAlpha(std::max(0.0f, canvasGroup->alpha() - step));
    if (canvasGroup->alpha() <= 0.0f) {
      bHide = false;
      gameObject().SetActive(false);
    }
  } else if (visible) {
    canvasGroup->SetAlpha(std::min(1.0f, canvasGroup->alpha() + step));
  }
}

}  // namespace screens
