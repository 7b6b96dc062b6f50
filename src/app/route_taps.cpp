/*
 * Searches the menu's object tree for a shown element by name, then plays a press and a release at
 * its centre with one frame after each, so the game handles them as separate events.
 */
#include "app/route_taps.h"

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace app {

engine::GameObject* FindShown(const engine::Transform& t, std::string_view name) {
  for (const engine::Transform* child : t.children()) {
    engine::GameObject& object = child->gameObject();
    // A hidden object is skipped with its whole subtree.
    if (!object.activeInHierarchy()) continue;
    if (object.name() == name) return &object;
    // Depth first: a match deep under an earlier sibling wins over a later sibling.
    if (engine::GameObject* found = FindShown(*child, name)) return found;
  }
  return nullptr;
}

engine::GameObject* FindShownElement(engine::Engine& engine, std::string_view name) {
  engine::GameObject* screens = engine.Find("Screens");
  return screens != nullptr ? FindShown(screens->transform(), name) : nullptr;
}

bool TapElement(engine::Engine& engine, std::string_view name, double frameSeconds,
                engine::Backend* backend) {
  engine::GameObject* object = FindShownElement(engine, name);
  if (object == nullptr) return false;
  const auto* rect = object->GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return false;
  // Taken once, so the release lands where the press did even if the layout moves in between.
  const engine::Vec2 p = rect->ComputeScreenRect().center();
  auto frame = [&] {
    if (backend != nullptr) {
      engine.Run(*backend, 1);
    } else {
      engine.Frame(frameSeconds);
    }
  };
  engine.input().PointerDown(p);
  frame();
  engine.input().PointerUp(p);
  frame();
  return true;
}

}  // namespace app
