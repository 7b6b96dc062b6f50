// Camera3DObjectScript: a 3D model that belongs to a menu panel (a striker turning beside
// the shop's list). It stands in the world where its UI placeholder lies on screen, at a
// fixed depth in front of its camera, slides in from off-screen when its panel shows and
// slides out when the panel hides.
// Points are computed once, on first use, in the camera's viewport: the placeholder's
// anchored position x, y (canvas units from the canvas centre) becomes viewport
// (x / canvas width + 0.5, y / canvas height + 0.5) at depth 4; the intro point is
// viewport (-0.7, 0) and the exit point (1.2, 0.1), both at depth 50, unless a marker
// element gives them (mapped the same way, at the marker's own world z).
// Dependencies: engine (Camera, Renderer, UI Canvas), model_controller.h.
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Camera;
class Renderer;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace screens {

class ModelController;

class Camera3DObjectScript : public engine::Component {
 public:
  engine::ui::Canvas* canvas = nullptr;
  engine::Camera* camera = nullptr;                  ///< nullptr: the scene's main camera
  engine::GameObject* TargetObj = nullptr;           ///< the UI placeholder of the model
  engine::GameObject* IntroTransformObject = nullptr;  ///< optional intro marker
  engine::GameObject* ExitTransformObject = nullptr;   ///< optional exit marker

  void Show();
  void Hide();
  /// Sends the model out and stops drawing it at once.
  void HideImmediate();

  bool isExit() const { return isExit_; }
  engine::Vec3 restPosition() const { return restPosition_; }
  engine::Vec3 introPosition() const { return introPosition_; }
  engine::Vec3 exitPosition() const { return exitPosition_; }

 protected:
  void Start() override { EnsureSetUp(); }
  void FixedUpdate() override;

 private:
  void EnsureSetUp();
  void SetRenderersEnabled(bool enabled);
  engine::Vec3 MapElement(const engine::GameObject& element, float depth) const;

  bool setUp_ = false;
  bool isExit_ = false;
  engine::Vec3 restPosition_{0};
  engine::Vec3 introPosition_{0};
  engine::Vec3 exitPosition_{0};
  std::vector<engine::Renderer*> renderers_;
  ModelController* modelController_ = nullptr;
};

}  // namespace screens
