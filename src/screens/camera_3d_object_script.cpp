/*
 * Slides a 3D model between three world positions worked out from the UI layout: intro, rest and
 * exit. Setup computes them once and collects the renderers; after that Show and Hide mainly
 * choose the target through isExit_, and FixedUpdate does the moving.
 */
#include "screens/camera_3d_object_script.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens/model_controller.h"

namespace screens {

namespace {
constexpr float kRestDepth = 4.0f;
constexpr float kOffscreenDepth = 50.0f;
const engine::Vec3 kDefaultIntro{-0.7f, 0.0f, kOffscreenDepth};  // viewport x, y, depth
const engine::Vec3 kDefaultExit{1.2f, 0.1f, kOffscreenDepth};
constexpr float kInEase = 4.0f;   // per second
constexpr float kOutEase = 0.5f;  // per second
}  // namespace

engine::Vec3 Camera3DObjectScript::MapElement(const engine::GameObject& element, float depth) const {
  const engine::Camera* cam = camera != nullptr ? camera : engine::Camera::main();
  engine::Vec2 local{element.transform().localPosition().x, element.transform().localPosition().y};
  if (auto* rt = element.GetComponent<engine::ui::RectTransform>()) local = rt->anchoredPosition();
  engine::Vec2 size = engine::ui::Canvas::kReferenceResolution;
  if (canvas != nullptr) size = canvas->CanvasRect(gameObject().engine().input().screenSize()).size();
  // Canvas units from the centre become viewport fractions: on a 720 by 1280 canvas, (180, -320)
  // gives (0.75, 0.25). The lower bound of 1 prevents a division by zero on an empty canvas.
  const engine::Vec3 viewport{local.x / std::max(size.x, 1.0f) + 0.5f,
                              local.y / std::max(size.y, 1.0f) + 0.5f, depth};
  // With no camera at all the viewport values themselves serve as the position.
  return cam != nullptr ? cam->ViewportToWorldPoint(viewport) : viewport;
}

void Camera3DObjectScript::EnsureSetUp() {
  if (setUp_) return;
  // The positions are fixed from here on; a later change of camera, canvas or placeholder doesn't
  // move them.
  setUp_ = true;
  const engine::Camera* cam = camera != nullptr ? camera : engine::Camera::main();
  auto fromViewport = [cam](engine::Vec3 v) { return cam != nullptr ? cam->ViewportToWorldPoint(v) : v; };
  // Without a placeholder the model rests where it stands now, so this must be read before the
  // last line of setup moves it to the intro point.
  restPosition_ = TargetObj != nullptr ? MapElement(*TargetObj, kRestDepth) : transform().position();
  introPosition_ = IntroTransformObject != nullptr
                       ? MapElement(*IntroTransformObject, IntroTransformObject->transform().position().z)
                       : fromViewport(kDefaultIntro);
  exitPosition_ = ExitTransformObject != nullptr
                      ? MapElement(*ExitTransformObject, ExitTransformObject->transform().position().z)
                      : fromViewport(kDefaultExit);
  renderers_ = gameObject().GetComponentsInChildren<engine::Renderer>(true);
  modelController_ = gameObject().GetComponent<ModelController>();
  transform().SetPosition(introPosition_);
}

void Camera3DObjectScript::SetRenderersEnabled(bool enabled) {
  for (engine::Renderer* r : renderers_) r->SetEnabled(enabled);
}

void Camera3DObjectScript::Show() {
  EnsureSetUp();
  // Each showing starts again from the intro point, even if the model was still on its way out.
  transform().SetPosition(introPosition_);
  if (modelController_ != nullptr) modelController_->Reset();
  SetRenderersEnabled(true);
  isExit_ = false;
}

// Only changes the target: the renderers stay on, so the model can be seen leaving.
void Camera3DObjectScript::Hide() { isExit_ = true; }

void Camera3DObjectScript::HideImmediate() {
  // The renderer list is empty until setup has run, so without this call nothing would be switched
  // off.
  EnsureSetUp();
  isExit_ = true;
  SetRenderersEnabled(false);
}

void Camera3DObjectScript::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  const engine::Vec3 target = isExit_ ? exitPosition_ : restPosition_;
  // The share of the remaining distance covered in one step. With a step of 0.02 seconds it is
  // 0.08 coming in and 0.01 going out, so the model slows as it gets near. From depth 50 towards
  // 4, the first step in reaches about 46.3.
  const float k = (isExit_ ? kOutEase : kInEase) * dt;
  transform().SetPosition(engine::math::Lerp(transform().position(), target, k));
}

}  // namespace screens
