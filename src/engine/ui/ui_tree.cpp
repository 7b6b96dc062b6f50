/*
 * Turns the object hierarchy into screen-space nodes, either for every drawable graphic or for one
 * element. Both routes start at a topmost canvas with RootNode, then repeat two steps per level:
 * ChildNode derives geometry from the parent, and ApplyOwnModifiers adds opacity, input flags,
 * clipping and child layout. That order matters, because a layout group writes its children's
 * transforms, which the next ChildNode reads. Keep the two walks in step, or pointer queries and
 * drawing will disagree.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

namespace {

// Counts disabled canvases too, so a canvas nested under a disabled one does not become a root of
// its own.
bool HasCanvasAbove(const GameObject& object) {
  for (Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>() != nullptr) return true;
  }
  return false;
}

UiNode RootNode(GameObject& object, const Canvas& canvas, Vec2 screenSize) {
  UiNode node;
  node.object = &object;
  node.canvasScale = canvas.ScaleFactor(screenSize);
  node.rect = canvas.CanvasRect(screenSize);
  node.space = {screenSize * 0.5f, Vec2(node.canvasScale)};
  return node;
}

// The node of `child` inside `parent`. Objects without a RectTransform group their children
// without moving them: they take the parent's rect.
UiNode ChildNode(const UiNode& parent, GameObject& child) {
  // Copying the parent hands down alpha, input flags, clip and canvasScale; only the fields set
  // below belong to the child.
  UiNode node = parent;
  node.object = &child;
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    node.space = parent.space.Child(rt->PivotInParent(parent.rect), rt->EffectiveScale());
    node.rect = rt->LocalRect(parent.rect);
    node.presentationScale = rt->presentationScale();
  } else {
    // The cosmetic scale is not inherited: a value left over from the parent would make HitRect
    // enlarge this element for a shrink that is not its own.
    node.presentationScale = 1;
  }
  return node;
}

// What the object's own components add to its node: groups and masks.
void ApplyOwnModifiers(UiNode& node) {
  GameObject& object = *node.object;
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>();
      group && group->isActiveAndEnabled()) {
    // Groups can only restrict: two nested groups at 0.5 give 0.25, and a flag turned off above
    // stays off below.
    node.alpha *= group->alpha();
    node.interactable = node.interactable && group->interactable();
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
  }
  if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
    const Rect own = node.ScreenRect();
    // The first mask takes its own rect because the default clip holds no area yet; deeper masks
    // can only narrow it.
    node.clip = node.clipped ? Rect::Intersect(node.clip, own) : own;
    node.clipped = true;
  }
  if (VerticalLayoutGroup* layout = object.GetComponent<VerticalLayoutGroup>();
      layout && layout->isActiveAndEnabled()) {
    layout->Arrange(node.rect);
  }
}

void Visit(const UiNode& node, std::vector<UiDrawItem>& out) {
  for (const auto& component : node.object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic != nullptr && graphic->isActiveAndEnabled()) out.push_back({graphic, node});
  }
  for (Transform* childTransform : node.object->transform().children()) {
    GameObject& child = childTransform->gameObject();
    // Skipping here drops the whole subtree, not just this object.
    if (!child.activeInHierarchy() || child.IsDestroyed()) continue;
    UiNode childNode = ChildNode(node, child);
    ApplyOwnModifiers(childNode);
    Visit(childNode, out);
  }
}

}  // namespace

std::vector<UiDrawItem> CollectGraphics(Engine& engine, Vec2 screenSize) {
  struct Root {
    GameObject* object;
    const Canvas* canvas;
  };
  std::vector<Root> roots;
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy() || object->IsDestroyed()) continue;
    const Canvas* canvas = object->GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->isActiveAndEnabled() || HasCanvasAbove(*object)) continue;
    roots.push_back({object.get(), canvas});
  }
  // Stability keeps canvases of equal sortOrder in the engine's object order, so their stacking
  // does not change between frames.
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    return a.canvas->sortOrder() < b.canvas->sortOrder();
  });

  std::vector<UiDrawItem> items;
  for (const Root& root : roots) {
    UiNode node = RootNode(*root.object, *root.canvas, screenSize);
    ApplyOwnModifiers(node);
    Visit(node, items);
  }
  return items;
}

std::optional<UiNode> ResolveNode(const GameObject& object, std::optional<Vec2> screenSize) {
  if (!object.activeInHierarchy()) return std::nullopt;
  // The chain from the topmost canvas down to the object.
  std::vector<GameObject*> chain;
  GameObject* rootObject = nullptr;
  // The climb goes on past the first canvas, so the topmost one wins, matching the roots
  // CollectGraphics picks.
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    chain.push_back(&t->gameObject());
    if (t->gameObject().GetComponent<Canvas>() != nullptr) rootObject = &t->gameObject();
  }
  if (rootObject == nullptr) return std::nullopt;
  const Canvas* canvas = rootObject->GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isActiveAndEnabled()) return std::nullopt;
  while (chain.back() != rootObject) chain.pop_back();

  const Vec2 size = screenSize ? *screenSize : object.engine().input().screenSize();
  UiNode node = RootNode(*rootObject, *canvas, size);
  ApplyOwnModifiers(node);
  // The chain runs from object to root, so it is read in reverse; +1 skips the root, which node
  // already describes.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
    node = ChildNode(node, **it);
    ApplyOwnModifiers(node);
  }
  return node;
}

}  // namespace engine::ui
