/*
 * Keeps each object's effective active state in step with its own flag and its ancestors, and
 * passes changes on to components. SetActive and hierarchy changes both end in
 * RefreshActiveRecursive, while Destroy only marks or queues work for the engine.
 */
#include "engine/game_object.h"

#include "engine/engine.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return Engine::Instance().CreateObject(std::move(name), parent);
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveRecursive();
}

// The owner is set and the component stored before the engine and RefreshState see it, so anything
// they trigger can already reach its object.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  engine_.Register(raw);
  raw->RefreshState();
}

void GameObject::OnHierarchyChanged() { RefreshActiveRecursive(); }

void GameObject::RefreshActiveRecursive() {
  const Transform* parent = transform_.parent();
  const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
  // A parent's flag is updated before its children are visited, since each child reads it here.
  activeInHierarchy_ = activeSelf_ && parentActive;
  // Components are visited by index: a callback may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshState();
  // Copy: a callback may re-parent children.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActiveRecursive();
}

void Destroy(GameObject& object) { object.engine().MarkForDestruction(object); }

void Destroy(Component& component) {
  // The flag keeps a component from being queued twice.
  if (component.destroyed_) return;
  Engine& engine = component.gameObject().engine();
  component.destroyed_ = true;
  engine.componentDestroyQueue_.push_back(&component);
}

}  // namespace engine
