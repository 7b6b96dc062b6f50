/*
 * Picks the scene's main camera and converts points between world, viewport and screen space.
 * Going out, a world point passes through the view and projection matrices, is divided by w, and
 * is then scaled to pixels. Coming back, ViewportLine undoes the projection at both clip planes
 * and the inverse view matrix carries the result to the world. Matrices are rebuilt from the
 * current transform, lens fields and screen size on every call, so a setter takes effect at once.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Camera* Camera::main(const Engine& engine) {
  Camera* best = nullptr;
  for (const auto& object : engine.objects()) {
    if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      auto* camera = dynamic_cast<Camera*>(component.get());
      if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
      // The strict comparison keeps the first camera met among equal depths: with depths 1, 0, 0
      // the second one wins.
      if (best == nullptr || camera->depth_ < best->depth_) best = camera;
    }
  }
  return best;
}

Camera* Camera::main() { return Engine::HasInstance() ? main(Engine::Instance()) : nullptr; }

float Camera::pixelWidth() const { return gameObject().engine().input().screenSize().x; }
float Camera::pixelHeight() const { return gameObject().engine().input().screenSize().y; }
float Camera::aspect() const {
  float h = pixelHeight();
  return h > 0.0f ? pixelWidth() / h : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // The camera's local frame is already the left-handed view frame (+z forward, +y up),
  // so the view matrix is the inverse of its unscaled placement.
  const Transform& t = transform();
  // The translation applies first, then the inverse rotation. An unrotated camera at z = -10 sees
  // the world origin at view z = +10.
  return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    // This is half the height, so size 5 at aspect 2 shows 20 by 10 world units.
    const float h = orthographicSize_;
    return glm::orthoLH_NO(-h * a, h * a, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(fieldOfView_ * math::kDeg2Rad, a, near_, far_);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  // The distance in front of the camera is the view-space z in both projections.
  float w = orthographic_ ? 1.0f : clip.w;
  if (w == 0.0f) w = 1e-20f;
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

void Camera::ViewportLine(Vec2 viewport, Vec3& nearPoint, Vec3& farPoint) const {
  const Mat4 inverse = glm::inverse(projectionMatrix());
  const Vec2 ndc = viewport * 2.0f - Vec2(1.0f);
  // Depths -1 and 1 are the near and far planes in clip space. Dividing by w afterwards turns the
  // unprojected points back into view-space positions.
  Vec4 n = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 f = inverse * Vec4(ndc, 1.0f, 1.0f);
  nearPoint = Vec3(n) / n.w;
  farPoint = Vec3(f) / f.w;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec3 n, f;
  ViewportLine(Vec2(viewport), n, f);
  // Walk along the line through the viewport point to the requested depth.
  const float span = f.z - n.z;
  // t is not clamped, so depths outside the clip planes extrapolate along the same line. With
  // planes at 0.3 and 1000, depth 10 gives t = 9.7 / 999.7, about 0.0097.
  const float t = span != 0.0f ? (viewport.z - n.z) / span : 0.0f;
  Vec3 view = n + (f - n) * t;
  return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float w = pixelWidth(), h = pixelHeight();
  return ViewportToWorldPoint(
      Vec3(w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f, screen.z));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  Vec3 n, f;
  ViewportLine(Vec2(viewport), n, f);
  const Mat4 toWorld = glm::inverse(worldToCameraMatrix());
  Vec3 origin = Vec3(toWorld * Vec4(n, 1.0f));
  Vec3 far = Vec3(toWorld * Vec4(f, 1.0f));
  // The ray starts on the near plane, so distances along it are measured from there and not from
  // the camera's position.
  return Ray{origin, math::Normalized(far - origin)};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  const float w = pixelWidth(), h = pixelHeight();
  return ViewportPointToRay(Vec3(w > 0 ? screen.x / w : 0.0f, h > 0 ? screen.y / h : 0.0f, 0.0f));
}

float Camera::PixelsPerUnitAt(float depth) const {
  const float h = pixelHeight();
  if (orthographic_) return orthographicSize_ > 0 ? h / (2.0f * orthographicSize_) : 0.0f;
  if (depth <= 0.0f) return 0.0f;
  // With a 60 degree view at depth 10 this is 20 * tan(30°), about 11.55 units, so a 1080 pixel
  // high screen gives about 93.5 pixels per unit.
  const float visibleHeight = 2.0f * depth * std::tan(fieldOfView_ * 0.5f * math::kDeg2Rad);
  return h / visibleHeight;
}

}  // namespace engine
