/*
 * Keeps one number, x_, as the left edge of the first item and derives everything else from it:
 * UpdatePosition clamps it, Arrange places the items and the scale follows from their distance to
 * the middle. Update changes x_ from the pointer while dragging and from the leftover velocity
 * afterwards, and FixedUpdate wears that velocity down. Pointer pixels are converted to the
 * strip's canvas units first, so the drag matches the layout at different resolutions.
 */
#include "screens/scroll_script.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "screens/base_screen.h"

namespace screens {

namespace {

constexpr float kReferenceWidth = 720.0f;  // the canvas's width when the strip has none

}  // namespace

// The first item stands for all of them, so items of unequal width would overlap or leave gaps.
float ScrollScript::ItemWidth() const {
  return Items.empty() ? 0.0f : Items.front()->sizeDelta().x;
}

const engine::ui::RectTransform* ScrollScript::Strip() const {
  const engine::Transform* strip = transform().parent();
  return strip != nullptr ? strip->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

float ScrollScript::ScreenWidth() const {
  const engine::ui::RectTransform* strip = Strip();
  return strip != nullptr && strip->sizeDelta().x > 0 ? strip->sizeDelta().x : kReferenceWidth;
}

// Maps pixels to strip units: on a strip of 720 units drawn 1440 pixels wide from x 0, a pointer
// at 360 gives 180. A strip with no width on screen yields raw pixels.
float ScrollScript::PointerX() const {
  if (!engine::Engine::HasInstance()) return 0.0f;
  const float px = engine::Engine::Instance().input().pointerPosition().x;
  const engine::ui::RectTransform* strip = Strip();
  const engine::ui::Rect r = strip != nullptr ? strip->ComputeScreenRect() : engine::ui::Rect{};
  if (r.width <= 0) return px;
  return (px - r.x) * ScreenWidth() / r.width;
}

// A press drags the carousel wherever it lands on the carousel's own screen, but not on
// what lies over that screen (a popup, the header): those presses are theirs.
bool ScrollScript::PressIsOnOwnScreen() const {
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Instance();
  if (events == nullptr) return true;
  const engine::GameObject* hit =
      events->ObjectAt(engine::Engine::Instance().input().pointerPosition());
  // Nothing hit means nothing lies over the carousel, so the press counts as its own.
  if (hit == nullptr) return true;
  const engine::Transform* screen = &transform();
  while (screen != nullptr && screen->gameObject().GetComponent<BaseScreen>() == nullptr)
    screen = screen->parent();
  if (screen == nullptr) return true;  // a carousel outside any screen takes every press
  for (const engine::Transform* t = &hit->transform(); t != nullptr; t = t->parent())
    if (t == screen) return true;
  return false;
}

void ScrollScript::Start() {
  if (!Items.empty()) defaultScale = Items.front()->transform().localScale().x;
  Arrange();
  UpdatePosition();
}

void ScrollScript::Arrange() {
  const float w = ItemWidth();
  for (std::size_t i = 0; i < Items.size(); ++i) {
    engine::ui::RectTransform* item = Items[i];
    const engine::Vec2 p = item->anchoredPosition();
    item->SetAnchoredPosition({x_ + w / 2 + static_cast<float>(i) * w, p.y});
  }
}

void ScrollScript::UpdatePosition() {
  if (Items.empty()) return;
  const float w = ItemWidth();
  const float screen = ScreenWidth();
  const float n = static_cast<float>(Items.size());
  // With 5 items of 300 on a strip of 720, x_ stays between -1200 and 420: at -1200 the last item
  // starts at 0, at 420 the first one ends at 720.
  if (x_ + w > screen) {
    x_ = screen - w;
  } else if (x_ < w - n * w) {
    x_ = w - n * w;
  }
  Arrange();
  const float half = screen / 2;
  for (engine::ui::RectTransform* item : Items) {
    // On a strip of 720, an item centred at 360 gets 1.25, one 90 units away 1.0, and from 180
    // units outwards the clamp holds 0.75.
    const float s =
        std::clamp(1.25f - std::fabs(item->anchoredPosition().x - half) / half, 0.75f, 1.25f);
    item->transform().SetLocalScale({s, s, 1.0f});
  }
}

void ScrollScript::MoveBy(float dx) {
  x_ += dx;
  UpdatePosition();
}

void ScrollScript::Reset() {
  velocity = 0.0f;
  x_ = (ScreenWidth() - ItemWidth()) / 2;
  UpdatePosition();
}

void ScrollScript::Update() {
  if (!engine::Engine::HasInstance()) return;
  const engine::Input& input = engine::Engine::Instance().input();
  bool moved = false;
  // Storing the pointer at the press makes the first drag step start from there, without a jump.
  // Zeroing the velocity stops a running glide.
  if (input.pointerDown() && PressIsOnOwnScreen()) {
    lastPointerX = PointerX();
    dragging = true;
    velocity = 0.0f;
    moved = true;
  } else if (dragging && input.pointerHeld()) {
    const float px = PointerX();
    // During a drag this is the distance per frame, so a finger that rests before lifting leaves
    // no glide.
    velocity = px - lastPointerX;
    if (std::fabs(velocity) > 0.05f) {
      x_ += velocity;
      moved = true;
    }
    lastPointerX = px;
  } else {
    dragging = false;
    if (std::fabs(velocity) > 1.0f) {
      // Here the velocity counts as tenths of a second: 30 moves the strip at 300 units per
      // second.
      x_ += velocity * engine::Time::deltaTime() * 10.0f;
      moved = true;
    }
  }
  if (moved) UpdatePosition();
}

void ScrollScript::FixedUpdate() {
  // Decay runs on the fixed step, so it does not depend on the frame rate; from 30 it takes 33
  // steps to drop below 1, where the glide ends.
  if (std::fabs(velocity) > 1.0f) velocity *= 0.9f;
}

}  // namespace screens
