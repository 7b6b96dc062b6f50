#include "engine/render/box_collider.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!(maxDistance >= 0.0f)) return false;
  // Slab test in the box's local space, where it is axis-aligned. The local ray keeps
  // the world parameter t, so distances need no rescaling.
  const Mat4 toLocal = transform().worldToLocalMatrix();
  const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f)) - center_;
  const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
  const Vec3 half = glm::abs(size_) * 0.5f;

  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1, exitAxis = -1;
  float enterSign = 0, exitSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-12f) {
      if (std::fabs(o[axis]) > half[axis]) return false;  // parallel and outside the slab
      continue;
    }
    float t0 = (-half[axis] - o[axis]) / d[axis];
    float t1 = (half[axis] - o[axis]) / d[axis];
    float sign0 = -1.0f, sign1 = 1.0f;  // which face each t belongs to
    if (t0 > t1) {
      std::swap(t0, t1);
      std::swap(sign0, sign1);
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = axis;
      enterSign = sign0;
    }
    if (t1 < tExit) {
      tExit = t1;
      exitAxis = axis;
      exitSign = sign1;
    }
    if (tEnter > tExit) return false;
  }
  if (tExit < 0.0f) return false;  // the box is behind the ray
  const bool inside = tEnter < 0.0f;
  const float t = inside ? tExit : tEnter;
  const int axis = inside ? exitAxis : enterAxis;
  const float sign = inside ? exitSign : enterSign;
  if (t > maxDistance || axis < 0) return false;

  Vec3 localNormal(0);
  localNormal[axis] = sign;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  // Normals transform with the inverse transpose; for a face normal of a scaled box
  // that is the local axis through the transpose of worldToLocal.
  hit.normal = math::Normalized(Vec3(glm::transpose(toLocal) * Vec4(localNormal, 0.0f)));
  hit.collider = const_cast<BoxCollider*>(this);
  return true;
}

bool Raycast(const Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit) {
  bool found = false;
  RaycastHit best;
  best.distance = std::numeric_limits<float>::infinity();
  for (const auto& object : engine.objects()) {
    if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      auto* box = dynamic_cast<const BoxCollider*>(component.get());
      if (box == nullptr || !box->isActiveAndEnabled()) continue;
      RaycastHit candidate;
      if (box->Raycast(ray, maxDistance, candidate) && candidate.distance < best.distance) {
        best = candidate;
        found = true;
      }
    }
  }
  if (found) hit = best;
  return found;
}

}  // namespace engine
