#include "screens/ui_points_script.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace screens {

namespace {

using engine::Vec2;
using engine::Vec3;

// A rectangle's lower-left and upper-right corners in viewport units of `camera`.
bool ViewportCorners(const engine::Camera& camera, const engine::ui::RectTransform& rect,
                     Vec2& lower, Vec2& upper) {
  const float w = camera.pixelWidth();
  const float h = camera.pixelHeight();
  const engine::ui::Rect r = rect.ComputeScreenRect();
  if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return false;
  lower = Vec2(r.x / w, r.y / h);
  upper = Vec2((r.x + r.width) / w, (r.y + r.height) / h);
  return true;
}

// The smaller side, in scene units, of a rectangle seen at `depth` in front of the camera,
// measured along the camera's own axes so that every view rotation measures the same way.
float SmallerSide(const engine::Camera& camera, Vec2 lower, Vec2 upper, float depth) {
  const Vec3 a = camera.ViewportToWorldPoint(Vec3(lower, depth));
  const Vec3 b = camera.ViewportToWorldPoint(Vec3(upper, depth));
  const engine::Transform& t = camera.transform();
  const float across = std::abs(glm::dot(b - a, t.right()));
  const float down = std::abs(glm::dot(b - a, t.up()));
  return std::min(across, down);
}

// Restores the camera's pose when the measuring is done, whatever path it leaves by.
struct PoseGuard {
  explicit PoseGuard(engine::Transform& t)
      : transform(t), position(t.position()), rotation(t.rotation()) {}
  ~PoseGuard() {
    transform.SetPosition(position);
    transform.SetRotation(rotation);
  }
  engine::Transform& transform;
  Vec3 position;
  engine::Quaternion rotation;
};

}  // namespace

bool UIPointsScript::CalculateSize() {
  if (camera == nullptr || anchor.rectTransform == nullptr || anchor.object3D == nullptr)
    return false;
  if (camera->orthographic()) {
    engine::log::Warning("UI POINTS",
                         "the board fit needs a perspective camera; the view stays as it is");
    return false;
  }
  Vec2 lower, upper;
  if (!ViewportCorners(*camera, *anchor.rectTransform, lower, upper)) return false;

  engine::Transform& eye = camera->transform();
  PoseGuard guard(eye);
  const Vec3 centre = anchor.object3D->position();
  eye.SetRotation(viewRotation);
  eye.SetPosition(centre);
  // A perspective view's extent grows linearly with depth: measure at depth 1, then find
  // the depth where the board covers its share of the rectangle.
  const float side = SmallerSide(*camera, lower, upper, 1.0f);
  const float factor = std::max(anchor.scaleFactor, 1e-3f);
  if (side <= 0) return false;
  const float depth = anchor.objectSize / (factor * side);
  const Vec3 forward = eye.forward();
  eye.SetPosition(centre - forward * depth);
  // Shift across the view (depth unchanged) so the board's centre lands on the rectangle's.
  const Vec3 seen = camera->ViewportToWorldPoint(Vec3((lower + upper) * 0.5f, depth));
  eye.SetPosition(eye.position() + (centre - seen));
  cameraPosition = eye.position();

  for (Canvas3DObject& fit : fits) FitObject(fit);
  calculated = true;
  return true;
}

void UIPointsScript::FitObject(Canvas3DObject& fit) {
  if (fit.rectTransform == nullptr || fit.object3D == nullptr) return;
  if (!fit.measured) {
    fit.default3DPosition = fit.object3D->position();
    fit.defaultScale = fit.object3D->localScale();
    fit.measured = true;
  }
  Vec2 lower, upper;
  if (!ViewportCorners(*camera, *fit.rectTransform, lower, upper)) return;
  const engine::Transform& eye = camera->transform();
  const float depth = std::abs(glm::dot(fit.default3DPosition - eye.position(), eye.forward()));
  const Vec3 a = camera->ViewportToWorldPoint(Vec3(lower, depth));
  const Vec3 b = camera->ViewportToWorldPoint(Vec3(upper, depth));
  const float s =
      SmallerSide(*camera, lower, upper, depth) * fit.scaleFactor / std::max(fit.objectSize, 1e-6f);
  const Vec3 d = fit.defaultScale;
  const float zOverX = d.x != 0 ? d.z / d.x : 1.0f;
  fit.appliedScale = Vec3(s, s, s * zOverX);
  const Vec3 mid = (a + b) * 0.5f;
  fit.appliedPosition = Vec3(mid.x, fit.default3DPosition.y, mid.z);
}

void UIPointsScript::Apply() {
  if (!calculated) return;
  if (OnApplyCamera) OnApplyCamera(cameraPosition, viewRotation);
  for (const Canvas3DObject& fit : fits) {
    if (fit.object3D == nullptr || !fit.measured) continue;
    fit.object3D->SetPosition(fit.appliedPosition);
    fit.object3D->SetLocalScale(fit.appliedScale);
  }
}

}  // namespace screens
