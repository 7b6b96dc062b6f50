// ArcadeInstructionScript: the opening instructions of an arcade match, a panel that
// shows its texts one after another, each for `waitLimit` seconds, then leaves. With an
// animator the panel plays "Animate" for each text and "Exit" at the end, and hides when
// the exit clip ends; without one it hides at once after the last text.
// Dependencies: engine (Component, ui Text, RectTransform, Animator). Threads: main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine::ui {
class Animator;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace screens {

class ArcadeInstructionScript : public engine::Component {
 public:
  /// Seconds each text stays.
  static constexpr float waitLimit = 5.0f;

  ArcadeInstructionScript();

  std::vector<std::string> texts;
  engine::ui::Text* InstructionText = nullptr;
  engine::ui::Animator* animator = nullptr;  ///< may be nullptr

  /// Shows the panel at its start position with the first text.
  void StartInstructions();
  /// The exit animation ended: back to the start position, hidden.
  void EndAnimation();
  /// The index of the text shown, or -1 when the panel is not counting.
  int CurrentIndex() const { return counting_ ? index_ : -1; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void ShowText();
  void Trigger(const std::string& name);

  engine::ui::RectTransform* rect_ = nullptr;
  engine::Vec2 startPosition_{0.0f};
  engine::Subscription clipEnd_;
  float counter_ = 0.0f;
  int index_ = 0;
  bool counting_ = false;
};

}  // namespace screens
