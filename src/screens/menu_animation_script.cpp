/*
 * A show puts the element at its start values and sets a timer; once that fires, each fixed step
 * moves the current values a fraction of the way to their targets. Position, scale and opacity are
 * read back from the element itself, so anything else that writes them changes the course of the
 * animation. EnsureSetUp has to run before the first move, since it finds the components and
 * records the resting place.
 */
#include "screens/menu_animation_script.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace screens {

namespace {

engine::Vec2 MarkerPosition(const MenuAnimationHandleScript& marker) {
  if (auto* rt = marker.gameObject().GetComponent<engine::ui::RectTransform>())
    return rt->anchoredPosition();
  const engine::Vec3 p = marker.transform().localPosition();
  return {p.x, p.y};
}

}  // namespace

void MenuAnimationScript::Start() { EnsureSetUp(); }

void MenuAnimationScript::EnsureSetUp() {
  // A second pass would take the intro point for the resting place and subscribe to the button
  // twice.
  if (setUp_) return;
  setUp_ = true;
  engine::GameObject& object = gameObject();
  rect_ = object.GetComponent<engine::ui::RectTransform>();
  group_ = object.GetComponent<engine::ui::CanvasGroup>();
  // The graphic is looked up only without a group, so opacity has a single owner.
  if (group_ == nullptr) {
    graphic_ = object.GetComponent<engine::ui::Image>();
    if (graphic_ == nullptr) graphic_ = object.GetComponent<engine::ui::RawImage>();
    if (graphic_ == nullptr) graphic_ = object.GetComponent<engine::ui::Text>();
  }
  // Looked up apart from the fading graphic, because the pressed picture needs it even when a
  // group does the fading.
  rawImage_ = object.GetComponent<engine::ui::RawImage>();
  if (rawImage_ != nullptr) normalTexture_ = rawImage_->texture();

  // Must come after rect_ is set, which Position reads, and before the jump to the intro marker.
  restPosition_ = Position();
  if (IntroHandle != nullptr) SetPosition(MarkerPosition(*IntroHandle));
  if (ExitHandle != nullptr) exitPosition_ = MarkerPosition(*ExitHandle);
  SetScale(StartScale);
  SetOpacity(StartAlpha);

  if (auto* button = object.GetComponent<engine::ui::Button>()) {
    buttonSubscriptions_.push_back(button->OnClickEvent.Subscribe([this] { ButtonClickEvent.Raise(*this); }));
    buttonSubscriptions_.push_back(
        button->OnPointerDownEvent.Subscribe([this](const engine::ui::PointerEventData&) {
          if (rawImage_ != nullptr && SelectedStateImage) rawImage_->SetTexture(SelectedStateImage);
        }));
    buttonSubscriptions_.push_back(
        button->OnPointerUpEvent.Subscribe([this](const engine::ui::PointerEventData&) {
          if (rawImage_ != nullptr && SelectedStateImage) rawImage_->SetTexture(normalTexture_);
        }));
  }
}

engine::Vec2 MenuAnimationScript::Position() const {
  if (rect_ != nullptr) return rect_->anchoredPosition();
  const engine::Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void MenuAnimationScript::SetPosition(engine::Vec2 p) {
  if (rect_ != nullptr) {
    rect_->SetAnchoredPosition(p);
  } else {
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
  }
}

float MenuAnimationScript::Scale() const { return transform().localScale().x; }

void MenuAnimationScript::SetScale(float s) {
  transform().SetLocalScale({s, s, transform().localScale().z});
}

float MenuAnimationScript::Opacity() const {
  if (group_ != nullptr) return group_->alpha();
  if (graphic_ != nullptr) return graphic_->color().a;
  return 1.0f;
}

void MenuAnimationScript::SetOpacity(float a) {
  if (group_ != nullptr) {
    group_->SetAlpha(a);
  } else if (graphic_ != nullptr) {
    engine::Color c = graphic_->color();
    c.a = a;
    graphic_->SetColor(c);
  }
}

void MenuAnimationScript::Show() {
  EnsureSetUp();
  exiting_ = false;
  started_ = false;
  done_ = false;
  if (IntroHandle != nullptr) SetPosition(MarkerPosition(*IntroHandle));
  SetScale(StartScale);
  SetOpacity(StartAlpha);
  // Cancels the wait of an earlier show. With StartTime 1, shows at 0 s and 0.5 s start the motion
  // at 1.5 s; the old timer would start it at 1 s.
  StopTimer(startTimer_);
  // An inactive element gets no timer and holds its start values until a later Show finds it
  // active.
  if (gameObject().activeInHierarchy())
    startTimer_ = StartTimer(StartTime, [this] { started_ = true; });
}

void MenuAnimationScript::Hide() {
  // Without an exit marker there is nowhere to fly, so the call changes nothing.
  if (ExitHandle != nullptr) exiting_ = true;
}

void MenuAnimationScript::FixedUpdate() {
  if (!started_ || done_) return;
  // The share of the remaining distance covered per step: with SpeedFactor 1 and a step of 0.02 s
  // it is 0.08, so 100 units shrink to 92, then 84.64.
  const float k = 4.0f * SpeedFactor * engine::Time::fixedDeltaTime();
  if (exiting_) {
    SetPosition(engine::math::Lerp(Position(), exitPosition_, k));
    SetScale(engine::math::Lerp(Scale(), EndScale, k));
  } else if (IntroHandle != nullptr) {
    SetPosition(engine::math::Lerp(Position(), restPosition_, k));
    SetScale(engine::math::Lerp(Scale(), EndScale, k));
    // Easing only approaches its target, hence the tolerances. An element with nothing to fade
    // reports opacity 1, so it needs an EndAlpha near 1 to finish.
    done_ = std::abs(Scale() - EndScale) < 0.1f && std::abs(Opacity() - EndAlpha) < 0.05f &&
            glm::length(Position() - restPosition_) < 0.1f;
  }
  // Runs in every moving step, so an element without an intro marker still fades while its place
  // and scale stay put.
  SetOpacity(engine::math::Lerp(Opacity(), EndAlpha, k));
}

}  // namespace screens
