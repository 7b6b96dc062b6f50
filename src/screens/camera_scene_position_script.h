// CameraScenePositionScript: moves the scene camera to the camera point of the current
// screen (the board seen from the lobby, from the shop, ...). The points are kept as
// offsets from the board table, so they follow the table wherever the scene puts it; on
// each fixed step the camera eases towards the chosen point's position and rotation, unless
// a replay is playing (the replay camera moves it then).
// The offsets are taken on first use, after the scene has set the points and the table.
// Dependencies: engine (Camera, Transform, Time). Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Camera;
}

namespace screens {

class CameraScenePositionScript : public engine::Component {
 public:
  std::vector<engine::Transform*> CameraPoints;
  engine::Transform* table = nullptr;    ///< the board table; nullptr: offsets from the origin
  engine::Camera* camera = nullptr;      ///< nullptr: the scene's main camera
  std::function<bool()> isReplayPlaying;  ///< empty: never

  bool IsEnabled() const { return isEnabled; }
  void SetIsEnabled(bool value) { isEnabled = value; }
  int CurrentIndex() const { return currentIndex; }
  /// Aims at camera point `index` (a point that does not exist is ignored with a log line).
  void SetCurrentIndex(int index);
  engine::Vec3 targetPosition() const { return targetPosition_; }

 protected:
  void Start() override { EnsureOffsets(); }
  void FixedUpdate() override;

 private:
  void EnsureOffsets();
  engine::Vec3 TablePosition() const;

  bool offsetsTaken_ = false;
  std::vector<engine::Vec3> offsets_;
  engine::Vec3 targetPosition_{0};
  bool isEnabled = false;
  int currentIndex = -1;
};

}  // namespace screens
