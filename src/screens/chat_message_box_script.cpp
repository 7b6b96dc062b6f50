/*
 * Runs a bubble through three phases: isShow rises and fades in, holding waits on a timer, and
 * isHide sinks and fades out. SetText and SetEmoticon pick the content and the background, then
 * Restart puts everything back to the bottom. Update drives the moving phases through Step, and
 * the timer's callback links holding to hiding.
 */
#include "screens/chat_message_box_script.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/graphic_alpha.h"

namespace screens {

void ChatMessageBoxScript::Start() {
  Initialize();
}

// Also called by SetText and SetEmoticon, because a message can come before Start. The resting
// place has to be read before anything moves the bubble, and only once, or a displaced position
// would become the default.
void ChatMessageBoxScript::Initialize() {
  if (initialized) return;
  initialized = true;
  defaultPosition = Position();
  const float scale = TextBG != nullptr ? TextBG->transform().localScale().y : 1.0f;
  // A text background with a vertical scale of 0.5 starts the bubble 25 units below its place
  // instead of 50.
  initialPosition = defaultPosition - engine::Vec3(0.0f, kRise * scale, 0.0f);
  MakeTransparent();
}

engine::Vec3 ChatMessageBoxScript::Position() const {
  const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return transform().localPosition();
  const engine::Vec2 at = rect->anchoredPosition();
  return {at.x, at.y, 0.0f};
}

void ChatMessageBoxScript::SetPosition(engine::Vec3 position) {
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
    rect->SetAnchoredPosition({position.x, position.y});
  } else {
    transform().SetLocalPosition(position);
  }
}

void ChatMessageBoxScript::MakeTransparent() {
  SetAlpha(ChatTextField, 0.0f);
  SetAlpha(TextBG, 0.0f);
  SetAlpha(EmoticonBG, 0.0f);
  SetAlpha(EmoticonImage, 0.0f);
}

void ChatMessageBoxScript::SetText(const std::string& text) {
  Initialize();
  if (ChatTextField != nullptr) ChatTextField->SetText(text);
  if (EmoticonImage != nullptr) EmoticonImage->SetSprite(nullptr);
  isText = true;
  currentBGImage = TextBG;
  Restart();
}

void ChatMessageBoxScript::SetEmoticon(engine::ui::SpritePtr picture) {
  Initialize();
  if (EmoticonImage != nullptr) EmoticonImage->SetSprite(std::move(picture));
  if (ChatTextField != nullptr) ChatTextField->SetText("");
  isText = false;
  currentBGImage = EmoticonBG;
  Restart();
}

std::string ChatMessageBoxScript::Text() const {
  return ChatTextField != nullptr ? ChatTextField->text() : std::string();
}

engine::ui::SpritePtr ChatMessageBoxScript::Emoticon() const {
  return EmoticonImage != nullptr ? EmoticonImage->sprite() : nullptr;
}

float ChatMessageBoxScript::Opacity() const {
  return AlphaOf(currentBGImage);
}

void ChatMessageBoxScript::Restart() {
  SetPosition(initialPosition);
  // A timer left from the previous message would set isHide in the middle of the new one.
  StopTimer(hideTimer);
  holding = false;
  isHide = false;
  MakeTransparent();
  isShow = true;
}

// Only the height decides arrival. At 60 frames a second each call covers a sixth of the remaining
// way, so the 50 units shrink below 2 after 18 frames, about 0.3 s. The arriving call neither
// moves nor fades, which leaves the final opacity to Update.
bool ChatMessageBoxScript::Step(engine::Vec3 target, float alpha) {
  const engine::Vec3 at = Position();
  if (std::fabs(at.y - target.y) <= kArrived) return true;
  const float dt = engine::Time::deltaTime();
  SetPosition(engine::math::Lerp(at, target, kMoveRate * dt));
  FadeTowards(currentBGImage, alpha, kFadeRate * dt);
  FadeTowards(ChatTextField, alpha, kFadeRate * dt);
  // An emoticon fades with its background.
  if (!isText) SetAlpha(EmoticonImage, AlphaOf(currentBGImage));
  return false;
}

void ChatMessageBoxScript::Update() {
  if (isShow && Step(defaultPosition, 1.0f)) {
    isShow = false;
    holding = true;
    hideTimer = StartTimer(kHoldSeconds, [this] {
      holding = false;
      isHide = true;
    });
    // The fades may not be complete when the movement ends, so the opacities are set to full here.
    SetAlpha(currentBGImage, 1.0f);
    SetAlpha(ChatTextField, 1.0f);
    if (!isText) SetAlpha(EmoticonImage, 1.0f);
  }
  if (isHide && Step(initialPosition, 0.0f)) {
    isHide = false;
    MakeTransparent();
  }
}

// Before Initialize, initialPosition is still zero, and moving there would lose the resting place
// that is yet to be read.
void ChatMessageBoxScript::OnDisable() {
  // Timers stop with the object: a bubble hidden mid-message would come back stuck.
  if (!initialized) return;
  StopTimer(hideTimer);
  isShow = isHide = holding = false;
  SetPosition(initialPosition);
  MakeTransparent();
}

}  // namespace screens
