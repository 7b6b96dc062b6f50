/*
 * Implements the scalar, vector, colour and quaternion helpers as stateless functions on top of
 * glm. Angles cross the interface in degrees and become radians only around trigonometric calls.
 * Degenerate input is caught before division: Normalized returns zero for very short vectors, and
 * AngleAxis and LookRotation turn that zero into the identity rotation.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace math {

namespace {
constexpr float kEpsilonNormal = 1e-15f;
}

// The upper bound is applied last, so it wins if lo exceeds hi.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

template <typename V>
static V MoveTowardsVec(V current, V target, float maxDelta) {
  V delta = target - current;
  float dist = glm::length(delta);
  // The zero test matters when maxDelta is negative: equal points would otherwise lead to a
  // division by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDelta;
}
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) { return MoveTowardsVec(current, target, maxDelta); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) { return MoveTowardsVec(current, target, maxDelta); }

float DeltaAngle(float current, float target) {
  // fmod keeps the sign of its first argument, so delta lies between -360 and 360 and one
  // correction is enough. From 350 to 10 it is -340, which becomes 20; exactly -180 becomes 180.
  float delta = std::fmod(target - current, 360.0f);
  if (delta <= -180.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Magnitude(Vec2 v) { return glm::length(v); }
float Magnitude(Vec3 v) { return glm::length(v); }
float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
Vec2 Normalized(Vec2 v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec2(0);
}
Vec3 Normalized(Vec3 v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec3(0);
}
float Distance(Vec2 a, Vec2 b) { return glm::length(a - b); }
float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }

float Angle(Vec3 from, Vec3 to) {
  float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < kEpsilonNormal) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}
float Angle(Vec2 from, Vec2 to) { return Angle(Vec3(from, 0), Vec3(to, 0)); }
float SignedAngle(Vec2 from, Vec2 to) {
  float unsigned_angle = Angle(from, to);
  // The sign comes from the 2D cross product: (1,0) to (0,1) gives 1, so +90. Opposite vectors
  // give 0 and count as +180.
  float sign = (from.x * to.y - from.y * to.x) >= 0.0f ? 1.0f : -1.0f;
  return unsigned_angle * sign;
}

}  // namespace math

namespace quaternion {

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = math::Normalized(axis);
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(degrees * math::kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}
Quaternion Euler(Vec3 d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder such as -1e-9 rounds to exactly 360 when 360 is added; this brings
  // it back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 EulerAngles(Quaternion q) {
  // R = Ry * Rx * Rz. Its third row is (-sin x ... ) in this composition:
  // m[1][2] (row 2, column 1 in math notation) = -sin(x).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[c][r].
  float sx = -m[2][1];
  sx = math::Clamp(sx, -1.0f, 1.0f);
  // asin yields -90 to 90 degrees, so after wrapping, a pitch of -30 is returned as 330.
  float x = std::asin(sx);
  float y, z;
  // Both arguments of each atan2 here carry a factor cos(x), which cancels while it is not near
  // zero. The limit is reached at about 89.2 degrees. Beyond it only a combination of y and z can
  // be recovered: Euler(90, 50, 20) comes back as about (90, 30, 0).
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * math::kRad2Deg), Wrap360(y * math::kRad2Deg), Wrap360(z * math::kRad2Deg)};
}

Quaternion LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = math::Normalized(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 r = glm::cross(up, f);
  // Also taken when `up` is zero. The helper axis is x unless forward lies mostly along x, so the
  // new cross product cannot vanish.
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: any right vector perpendicular to forward will do.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  // `up` is only a hint: this recomputed axis is perpendicular to both others and already unit
  // length, as quat_cast needs.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, math::Clamp01(t)); }
Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::lerp(a, b, t));
}
Quaternion Inverse(Quaternion q) { return glm::inverse(q); }

float Angle(Quaternion a, Quaternion b) {
  // The dot product is the cosine of half the angle, hence the doubling below; fabs treats q and
  // -q as equal.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.0f);
  // Differences under roughly 0.16 degrees are reported as exactly 0, which RotateTowards relies
  // on to finish at its target and avoid dividing by zero.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * math::kRad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the remaining angle gives 1.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Rotate(Quaternion q, Vec3 v) { return q * v; }

}  // namespace quaternion
}  // namespace engine
