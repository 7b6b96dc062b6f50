// Ray and RaycastHit: a half-line in world space and what a ray cast met first.
// Threads: any (plain values).
#pragma once

#include "engine/math.h"

namespace engine {

class BoxCollider;

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vec3 point{0};   // world position of the hit
  Vec3 normal{0};  // world normal of the face that was hit
  float distance = 0;  // world units from the ray's origin
  BoxCollider* collider = nullptr;
};

}  // namespace engine
