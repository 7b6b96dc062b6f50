// The search for a returned disc's spot.
#include "match/disc_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace match {

namespace {

using physics::DiscPhysicsObjectScript;
using physics::Fixed;
using physics::FixVector3;

struct Circle {
  float x, z, radius;
};

// What blocks a spot, read once under the world's lock. Distances are compared in single
// precision from the bodies' real-unit positions, the same on every device.
class Surface {
 public:
  Surface(const physics::CollisionScript& world, const DiscPhysicsObjectScript& disc)
      : radius_(disc.Radius().ToFloat()),
        centreX_(world.boardPosition.x),
        centreZ_(world.boardPosition.z),
        halfX_(world.boardExtents.x - radius_),
        halfZ_(world.boardExtents.z - radius_) {
    for (const DiscPhysicsObjectScript* other : world.Discs) {
      if (other == nullptr || other == &disc || other->IsPotted() || !other->IsEnabled() ||
          other->Type == physics::DiscType::Striker) {
        continue;
      }
      const engine::Vec3 p = other->Position().ToVector3();
      bodies_.push_back({p.x, p.z, 0.0f});
    }
    for (const DiscPhysicsObjectScript* pocket : world.Pockets) {
      if (pocket == nullptr) continue;
      const engine::Vec3 p = pocket->Position().ToVector3();
      pockets_.push_back({p.x, p.z, pocket->Radius().ToFloat()});
    }
  }

  /// The centre lies inside the walls by the body's radius.
  bool InsideWalls(const FixVector3& c) const {
    const engine::Vec3 p = c.ToVector3();
    return std::abs(p.x - centreX_) <= halfX_ && std::abs(p.z - centreZ_) <= halfZ_;
  }

  bool IsFree(const FixVector3& c) const {
    if (!InsideWalls(c)) return false;
    const engine::Vec3 p = c.ToVector3();
    for (const Circle& pocket : pockets_) {
      const float reach = pocket.radius + radius_;
      if (Square(p.x - pocket.x) + Square(p.z - pocket.z) < reach * reach) return false;
    }
    const float reach = 2.0f * radius_;
    for (const Circle& body : bodies_) {
      if (Square(p.x - body.x) + Square(p.z - body.z) < reach * reach) return false;
    }
    return true;
  }

  int GridSteps() const {
    const float half = std::max(halfX_, halfZ_);
    return radius_ > 0.0f ? static_cast<int>(half / radius_) + 1 : 0;
  }

 private:
  static float Square(float v) { return v * v; }

  float radius_;
  float centreX_, centreZ_;
  float halfX_, halfZ_;
  std::vector<Circle> bodies_;
  std::vector<Circle> pockets_;
};

FixVector3 Offset(const FixVector3& c, Fixed dx, Fixed dz) {
  return FixVector3(c.x + dx, c.y, c.z + dz);
}

}  // namespace

ReturnSpot FindReturnSpot(const physics::CollisionScript& world,
                          const DiscPhysicsObjectScript& disc, const FixVector3& centre) {
  const auto lock = world.LockBodies();
  const Surface surface(world, disc);
  const Fixed r = disc.Radius();
  const Fixed zero = Fixed::Zero;
  const std::array<std::array<Fixed, 2>, 8> around = {
      {{r, r}, {r, -r}, {-r, r}, {-r, -r}, {r, zero}, {-r, zero}, {zero, r}, {zero, -r}}};

  // The diagonal walk, for as long as its centre stays on the surface.
  for (FixVector3 c = centre; surface.InsideWalls(c); c = Offset(c, r, r)) {
    if (surface.IsFree(c)) return {c, true};
    for (const auto& [dx, dz] : around) {
      const FixVector3 p = Offset(c, dx, dz);
      if (surface.IsFree(p)) return {p, true};
    }
    if (r <= zero) break;
  }

  // The walk met the walls: the nearest free spot of a grid over the whole surface, in a
  // fixed order (distance in steps, then x, then z) so every device picks the same one.
  const int n = surface.GridSteps();
  std::vector<std::array<int, 3>> grid;
  grid.reserve(static_cast<std::size_t>((2 * n + 1) * (2 * n + 1)));
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) grid.push_back({i * i + j * j, i, j});
  }
  std::sort(grid.begin(), grid.end());
  for (const auto& [distance, i, j] : grid) {
    const FixVector3 p = Offset(centre, r * Fixed(i), r * Fixed(j));
    if (surface.IsFree(p)) return {p, true};
  }
  return {centre, false};
}

}  // namespace match
