// The scene camera's points and which screen looks from which: the menus and the waiting
// screen look at the board lying at an angle on its table (the game screen's menu view:
// leaving a match glides back to where its start-up left the camera, and a match's flight
// always starts from there), and the striker shop comes down close over this player's
// baseline where the striker sits. The match, its results, the tutorial and the replays
// leave the camera to the game screen's flight and the replay camera.
// The points stand in the scene as markers, kept as offsets from the board's table.
// Dependencies: screens (CameraScenePositionScript, screen names),
// engine (GameObject, Camera). Threads: main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "engine/math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace screens {
class CameraScenePositionScript;
}

namespace app {

/// The camera points, in index order.
enum class CameraPoint { Menu = 0, Shop = 1 };

struct SceneCameraSetup {
  engine::Camera* camera = nullptr;
  engine::Transform* table = nullptr;  ///< the board's root
  float boardSize = 1;                 ///< the board's outer edge, world units
  engine::Vec3 menuPosition{0};        ///< the game screen's menu view
  engine::Vec3 menuEuler{0};           ///< degrees
  /// True while something else moves the camera (a replay playing, the start-up sizing).
  std::function<bool()> isCameraBusy;
};

/// Adds the scene camera with its points; hand it to the screens before they are built.
screens::CameraScenePositionScript& AddSceneCamera(const SceneCameraSetup& setup);

/// The camera point of `screen` (a screen name) as described above; -1: none.
int CameraScreenIndexOf(std::string_view screen);

}  // namespace app
