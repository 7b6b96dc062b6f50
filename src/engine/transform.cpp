/*
 * Derives world position, rotation and scale by recursing through parent_ up to the root, and
 * writes world values by converting them into the parent's space before storing them locally. No
 * matrix is cached, so a change to an ancestor shows in the next read, at a cost that grows with
 * depth. The hierarchy methods keep parent_ and the parent's children_ in step, and cycles are
 * refused because the recursion would never end in one.
 */
#include "engine/transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace engine {

Vec3 Transform::localEulerAngles() const { return quaternion::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 degrees) { localRotation_ = quaternion::Euler(degrees); }

Mat4 Transform::localToWorldMatrix() const {
  // Applied right to left: a point is scaled, then rotated, then moved. With scale 2, no rotation
  // and position (10, 0, 0), local (1, 0, 0) becomes (12, 0, 0).
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  // localPosition_ is expressed in the parent's space, so the parent's matrix maps it; this
  // object's own rotation and scale play no part.
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
void Transform::SetRotation(Quaternion world) {
  world = glm::normalize(world);
  // World rotation is parent * local, so the parent's inverse must multiply from the left to leave
  // the local part.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}
Vec3 Transform::eulerAngles() const { return quaternion::EulerAngles(rotation()); }
void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(quaternion::Euler(degrees)); }

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }

void Transform::Rotate(Vec3 axis, float degrees) {
  // Multiplying the turn from the left makes the axis a world axis; from the right it would be one
  // of the object's own.
  SetRotation(quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target at this very position gives no direction to face, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return;  // no cycles
  // Read before parent_ changes: these values are derived from the chain, and the old one is gone
  // after the relink.
  Vec3 world_position = position();
  Quaternion world_rotation = rotation();
  Vec3 world_scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // The setters convert through the new parent, so they must run after the relink.
    SetPosition(world_position);
    SetRotation(world_rotation);
    Vec3 parent_scale = parent_ ? parent_->lossyScale() : Vec3(1);
    // World scale 6 under a parent scale of 2 is stored as 3. An axis where the parent's scale is
    // 0 takes the world value undivided.
    localScale_ = Vec3(parent_scale.x != 0 ? world_scale.x / parent_scale.x : world_scale.x,
                       parent_scale.y != 0 ? world_scale.y / parent_scale.y : world_scale.y,
                       parent_scale.z != 0 ? world_scale.z / parent_scale.z : world_scale.z);
  }
  gameObject_.OnHierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == name) return child;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removing this first makes index count among the other siblings: in A, B, C, moving A to 1
  // gives B, A, C. An index equal to the remaining size appends.
  std::erase(siblings, this);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}
// Far above a realistic child count, so the clamp turns it into an append.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace engine
