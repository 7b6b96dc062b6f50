// UIPointsScript: one fit of the 3D board (and whatever goes with it) into rectangles of
// the game screen's layout, for one view rotation of the camera.
//
// The main board is never moved or scaled: the striker placement and the aim preview read
// its scene coordinates as board-frame coordinates. So the fit places the CAMERA instead:
// looking along `viewRotation`, at the distance where the board's outer size is
// `scaleFactor` of the rectangle's smaller side, shifted so the board's centre lands on
// the rectangle's centre. On screen this is the same picture as scaling and moving the
// board under a fixed camera. The other objects of the fit (the table, a second board)
// are then placed and scaled under that camera the usual way: their size becomes
// `scaleFactor` of their rectangle's smaller side, their centre the rectangle's centre,
// their height unchanged.
// CalculateSize measures (the rectangles must be laid out: the canvas has its size);
// Apply hands the camera's pose to OnApplyCamera and writes the objects' poses.
// Dependencies: engine (Transform, Camera, UI rect transforms). Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"

namespace engine {
class Camera;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace screens {

class UIPointsScript {
 public:
  /// One object and the rectangle it is fitted into.
  struct Canvas3DObject {
    engine::ui::RectTransform* rectTransform = nullptr;
    engine::Transform* object3D = nullptr;
    float scaleFactor = 1.0f;  ///< share of the rectangle's smaller side the object covers
    float objectSize = 1.0f;   ///< the object's width at scale 1, scene units
    engine::Vec3 default3DPosition{0.0f};  ///< where the object stood when first measured
    engine::Vec3 defaultScale{1.0f};
    engine::Vec3 appliedPosition{0.0f};
    engine::Vec3 appliedScale{1.0f};
    bool measured = false;
  };

  engine::Camera* camera = nullptr;
  /// The camera's rotation for this fit (the view of one seat).
  engine::Quaternion viewRotation = engine::quaternion::Identity();
  /// The object that stays put; the camera is placed to fit it.
  Canvas3DObject anchor;
  /// Objects placed and scaled under the fitted camera.
  std::vector<Canvas3DObject> fits;
  /// Receives the fitted camera pose (position, and `viewRotation`, which the position
  /// only holds for) when the fit is applied.
  std::function<void(engine::Vec3, engine::Quaternion)> OnApplyCamera;

  /// Works out the camera position and the objects' poses. False (and nothing changed)
  /// without a perspective camera, an anchor rectangle or a laid-out screen.
  bool CalculateSize();
  /// Hands over the camera position and writes the objects' poses (nothing before a
  /// successful CalculateSize).
  void Apply();

  bool Calculated() const { return calculated; }
  engine::Vec3 CameraPosition() const { return cameraPosition; }

 private:
  void FitObject(Canvas3DObject& fit);

  engine::Vec3 cameraPosition{0.0f};
  bool calculated = false;
};

}  // namespace screens
