// TableSelectionButtonScript: one table card of the table screen. A locked table shows its
// lock over the card, takes no clicks and shows the lock object in the 3D scene, if one is
// set. A click on an open table raises OnTableClickedEvent with the table's index.
// Dependencies: engine (Component, UI). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace screens {

class TableSelectionButtonScript : public engine::Component {
 public:
  int index = 0;  ///< the table (room category), 0 to 4
  engine::ui::Image* LockImage = nullptr;
  engine::ui::Button* buttonClickComponent = nullptr;
  engine::ui::RectTransform* rectTransform = nullptr;
  engine::GameObject* lockTransform = nullptr;  ///< the lock in the 3D scene, if any
  engine::ui::RectTransform* CanvasRect = nullptr;

  /// Raised with `index` when the open table is clicked.
  engine::Event<int> OnTableClickedEvent;

  bool IsLocked() const { return isLocked; }
  void SetIsLocked(bool value);

  /// Wires the click handler; call once the parts are set.
  void Bind();

 protected:
  void Awake() override;

 private:
  bool isLocked = true;
  engine::Subscription click_;
};

}  // namespace screens
