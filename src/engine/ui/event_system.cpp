/*
 * Turns each frame's pointer input into press, drag, release and click calls on PointerTargets.
 * Update runs Press, Move and Release in that order: Press picks targets through HitAt and stores
 * them, and the later steps address those stored targets even when the pointer has moved
 * elsewhere. A target that is disabled removes itself through Forget, reached by way of the global
 * instance. Once a gesture becomes a drag it can no longer click.
 */
#include "engine/ui/event_system.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {
EventSystem* g_instance = nullptr;

// The nearest enabled PointerTarget on `object` or its ancestors that satisfies `accept`.
template <typename Accept>
PointerTarget* FindUp(GameObject& object, Accept accept) {
  // Checks an object's components in order before climbing to its parent, so the closest match
  // wins.
  for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* target = dynamic_cast<PointerTarget*>(c.get());
      if (target != nullptr && target->isActiveAndEnabled() && accept(*target)) return target;
    }
  }
  return nullptr;
}
}  // namespace

// An override must call this, as Button does, or the event system keeps pointing at a disabled
// target.
void PointerTarget::OnDisable() {
  if (EventSystem* events = EventSystem::Instance()) events->Forget(this);
}

EventSystem::EventSystem() {
  if (g_instance != nullptr) log::Warning("ui", "a second event system replaces the first");
  g_instance = this;
}

EventSystem::~EventSystem() {
  // A system that has been replaced must not clear the pointer to its successor.
  if (g_instance == this) g_instance = nullptr;
}

EventSystem* EventSystem::Instance() {
  return g_instance;
}

EventSystem::Hit EventSystem::HitAt(Vec2 screen) const {
  Engine& engine = gameObject().engine();
  std::vector<UiDrawItem> items = CollectGraphics(engine, engine.input().screenSize());
  // Walks from the last item and returns at the first hit, so later items hide earlier ones from
  // the pointer.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const UiDrawItem& item = *it;
    if (!item.graphic->raycastTarget() || !item.node.blocksRaycasts) continue;
    if (!item.graphic->HitTest(screen, item.node)) continue;
    Hit hit;
    hit.any = true;
    GameObject& object = item.graphic->gameObject();
    hit.object = &object;
    // The two searches can end on different objects: a button without drag listeners is the
    // target, while a list above it takes the drag.
    hit.target = FindUp(object, [](PointerTarget&) { return true; });
    hit.dragTarget = FindUp(object, [](PointerTarget& t) { return t.WantsDrag(); });
    // A target that is not interactable is still returned, so the press does not fall through to
    // an ancestor.
    hit.interactable =
        item.node.interactable && hit.target != nullptr && hit.target->IsInteractable();
    // A blocked drag target is dropped without searching further up.
    if (hit.dragTarget != nullptr &&
        !(item.node.interactable && hit.dragTarget->IsInteractable())) {
      hit.dragTarget = nullptr;
    }
    return hit;
  }
  return {};
}

PointerTarget* EventSystem::TargetAt(Vec2 screen, bool* interactable) const {
  Hit hit = HitAt(screen);
  if (interactable != nullptr) *interactable = hit.interactable;
  return hit.target;
}

GameObject* EventSystem::ObjectAt(Vec2 screen) const {
  return HitAt(screen).object;
}

bool EventSystem::IsPointerOverUi() const {
  // A press or drag in progress counts as over the UI even after the pointer slides off it.
  return pressed_ != nullptr || dragging_ ||
         HitAt(gameObject().engine().input().pointerPosition()).any;
}

void EventSystem::Forget(PointerTarget* target) {
  if (pressed_ == target) pressed_ = nullptr;
  if (drag_ == target) {
    drag_ = nullptr;
    dragging_ = false;
  }
}

void EventSystem::Update() {
  const Input& input = gameObject().engine().input();
  const Vec2 position = input.pointerPosition();
  // A press and a release can arrive in the same frame (a quick tap): handle both, in order.
  if (input.pointerDown()) Press(position);
  // Also runs on the release frame, so the final movement can still begin or continue a drag
  // before Release ends it.
  if (input.pointerHeld() || input.pointerUp()) Move(position);
  if (input.pointerUp()) Release(position);
}

void EventSystem::Press(Vec2 position) {
  pressed_ = nullptr;
  drag_ = nullptr;
  dragging_ = false;
  pressPosition_ = lastPosition_ = position;
  Hit hit = HitAt(position);
  eligibleForClick_ = hit.interactable;
  // Both are set before the handler runs, so a handler that disables them is forgotten.
  drag_ = hit.dragTarget;
  // The drag target above is kept even when this fails, so a drag can start over something that
  // cannot be pressed.
  if (hit.interactable) {
    pressed_ = hit.target;
    pressed_->OnPointerDown({position, position, {0, 0}, false});
  }
}

void EventSystem::Move(Vec2 position) {
  const Vec2 delta = position - lastPosition_;
  if (drag_ != nullptr && !dragging_ &&
      math::Distance(position, pressPosition_) >= dragThreshold_) {
    // A drag is not a tap: the press no longer clicks.
    dragging_ = true;
    // pressed_ stays set, so the pressed target still gets its OnPointerUp.
    eligibleForClick_ = false;
    // The first delta covers the whole way from the press: pressed at x = 100 and crossing the
    // threshold at 112, it is 12. Later OnDrag deltas cover one frame's movement.
    drag_->OnBeginDrag({position, pressPosition_, position - pressPosition_, true});
    lastPosition_ = position;
    return;
  }
  if (dragging_ && drag_ != nullptr && delta != Vec2(0)) {
    drag_->OnDrag({position, pressPosition_, delta, true});
  }
  lastPosition_ = position;
}

void EventSystem::Release(Vec2 position) {
  PointerTarget* pressed = pressed_;
  PointerTarget* drag = dragging_ ? drag_ : nullptr;
  const bool click = eligibleForClick_;
  pressed_ = nullptr;
  drag_ = nullptr;
  dragging_ = false;
  eligibleForClick_ = false;
  const PointerEventData data{position, pressPosition_, position - lastPosition_, drag != nullptr};
  // Handlers may disable or destroy targets; each call re-checks what is still known.
  if (pressed != nullptr) {
    pressed->OnPointerUp(data);
    if (click && pressed->isActiveAndEnabled()) {
      Hit hit = HitAt(position);
      // A click needs the release to land on the pressed target while it is still interactable;
      // releasing elsewhere gives only OnPointerUp.
      if (hit.target == pressed && hit.interactable) pressed->OnPointerClick(data);
    }
  }
  if (drag != nullptr && drag->isActiveAndEnabled()) drag->OnEndDrag(data);
}

}  // namespace engine::ui
