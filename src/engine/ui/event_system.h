// EventSystem: dispatches the single pointer to the UI each frame.
//
// Every Update it reads engine::Input, resolves the UI tree (ui_tree.h) and hits the
// topmost raycast-target graphic under the pointer: later canvases (higher sortOrder)
// before earlier ones, children before parents, later siblings before earlier ones.
// Branches under a CanvasGroup that does not block raycasts are skipped; clipped parts
// of a masked branch are not hit. The event goes to the nearest PointerTarget on the hit
// object or above it, as PointerTarget describes; a target that is not interactable (or
// under a non-interactable group) swallows the event without reacting.
// One instance per scene, reached through Instance(); it registers itself when made.
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

class EventSystem : public Component {
 public:
  EventSystem();
  ~EventSystem() override;

  /// The scene's event system, or nullptr.
  static EventSystem* Instance();

  /// Screen pixels the held pointer must move before a drag begins (finger jitter below
  /// it still clicks).
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  /// True when a raycast target is under the pointer, so the board should ignore it.
  bool IsPointerOverUi() const;
  /// The target of the current press, or nullptr.
  PointerTarget* pressedTarget() const { return pressed_; }
  PointerTarget* dragTarget() const { return dragging_ ? drag_ : nullptr; }

  /// The target that a press at `screen` would reach, interactable or not (nullptr when no
  /// raycast target is there). Exposed for tests and tools.
  PointerTarget* TargetAt(Vec2 screen, bool* interactable = nullptr) const;
  /// The object of the topmost raycast-target graphic at `screen`, or nullptr: for parts
  /// that read the pointer themselves and must not react to presses on what lies above
  /// them (a popup over a carousel).
  GameObject* ObjectAt(Vec2 screen) const;

  /// Forgets a target that is being disabled or destroyed.
  void Forget(PointerTarget* target);

 protected:
  void Update() override;

 private:
  struct Hit {
    PointerTarget* target = nullptr;
    PointerTarget* dragTarget = nullptr;
    bool interactable = false;
    bool any = false;  // some raycast target was hit
    GameObject* object = nullptr;  // the hit graphic's object
  };
  Hit HitAt(Vec2 screen) const;
  void Press(Vec2 position);
  void Move(Vec2 position);
  void Release(Vec2 position);

  float dragThreshold_ = 10.0f;
  PointerTarget* pressed_ = nullptr;  // receives up and click
  PointerTarget* drag_ = nullptr;     // candidate or active drag target
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Vec2 pressPosition_{0};
  Vec2 lastPosition_{0};
};

}  // namespace engine::ui
