// Shows or hides one part of a screen by switching its object on or off. A part the scene
// left out (nullptr) is skipped, so screens call it without checking first.
// Dependencies: engine (GameObject, Component). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

namespace screens {

inline void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

inline void SetShown(engine::Component* element, bool shown) {
  if (element != nullptr) element->gameObject().SetActive(shown);
}

}  // namespace screens
