// Transform: an object's place in the scene hierarchy. Local values are stored; world
// values are derived from the parent chain on every read, so the two never disagree.
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  // Local values, relative to the parent (or the world without one).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = glm::normalize(q); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  /// Product of the scales up the chain (ignores rotation, as a lossy scale does).
  Vec3 lossyScale() const;

  Vec3 forward() const;  // world +z of this object
  Vec3 right() const;    // world +x
  Vec3 up() const;       // world +y

  /// Local-to-world matrix (translation * rotation * scale, up the chain).
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;

  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  /// Turns about a world axis by `degrees`.
  void Rotate(Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// The direct child with this name, or nullptr.
  Transform* Find(const std::string& name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& other) const;

 private:
  friend class Engine;

  GameObject& gameObject_;
  Vec3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
