// Scene math on glm: Vec2, Vec3, Quaternion, Color and the helpers game code expects.
//
// Frame conventions: x right, y up, z forward, left-handed. Euler angles are degrees,
// composed as q = qy * qx * qz (z applied first, then x, then y). A positive angle about
// y turns +z towards +x. glm's quaternion formulas give exactly these results; only the
// drawing (camera) has to know that the frame is left-handed.
// None of this is used where a shot's outcome is decided: that is fixed-point only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quaternion = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  /// From 8-bit channels, e.g. Color::Rgba8(0xF5, 0xDE, 0xB3).
  static constexpr Color Rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
// The nearest float to 180/pi; 180.0f / kPi comes out one unit lower, because kPi is
// rounded up.
inline constexpr float kRad2Deg = 57.29578f;

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
/// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
/// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
/// The shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

float Magnitude(Vec2 v);
float Magnitude(Vec3 v);
float SqrMagnitude(Vec3 v);
/// The unit vector, or zero for vectors too short to normalise.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
float Distance(Vec2 a, Vec2 b);
float Distance(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
/// Unsigned angle between two vectors in degrees, 0..180.
float Angle(Vec2 from, Vec2 to);
float Angle(Vec3 from, Vec3 to);
/// Signed angle in degrees from `from` to `to`, positive counter-clockwise (x towards y).
float SignedAngle(Vec2 from, Vec2 to);

}  // namespace math

namespace quaternion {

Quaternion Identity();
/// Rotation of `degrees` about `axis` (need not be unit length).
Quaternion AngleAxis(float degrees, Vec3 axis);
/// Euler angles in degrees, composed as qy * qx * qz.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vec3 degrees);
/// Euler angles in degrees (each 0..360) such that Euler(EulerAngles(q)) == q.
Vec3 EulerAngles(Quaternion q);
/// The rotation whose +z is `forward` and whose +y is as close to `up` as possible.
Quaternion LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion Lerp(Quaternion a, Quaternion b, float t);
Quaternion Inverse(Quaternion q);
/// Angle in degrees between two rotations, 0..180.
float Angle(Quaternion a, Quaternion b);
/// Rotates from `from` towards `to` by at most `maxDegrees`.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
/// The vector `v` rotated by `q`.
Vec3 Rotate(Quaternion q, Vec3 v);

}  // namespace quaternion
}  // namespace engine
