#include "shot/knob_finger.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace shot {

std::optional<float> KnobYUnderFinger(const engine::ui::RectTransform& knob, engine::Vec2 pointer) {
  const engine::Transform* parentTransform = knob.transform().parent();
  if (parentTransform == nullptr) return std::nullopt;
  std::optional<engine::ui::UiNode> parent = engine::ui::ResolveNode(parentTransform->gameObject());
  if (!parent) return std::nullopt;
  const engine::Vec2 local = parent->space.ToLocal(pointer);
  // The anchored position is measured from the knob's anchor inside its parent's rect.
  return local.y - (parent->rect.y + knob.anchorMin().y * parent->rect.height);
}

}  // namespace shot
