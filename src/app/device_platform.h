// The device services the root and the login screen reach: the screen kept awake during
// play, the single-touch switch, and the background camera. The background camera is a
// camera of its own that draws nothing but the scene's background colour: at depth 3 it
// draws after the board's camera and hides the board while the first screen sizes itself
// (the camera turns through every seat's view then); at depth 1 it draws first and the
// board's camera draws over it.
// Dependencies: match (DevicePlatform), engine (Camera), SDL2 (screen saver).
// Threads: main thread only.
#pragma once

#include "match/root_seams.h"

namespace engine {
class Camera;
}

namespace app {

class AppDevicePlatform final : public match::DevicePlatform {
 public:
  /// The board's camera draws between the two depths of the background camera.
  static constexpr float kBoardCameraDepth = 2.0f;

  /// Creates the background camera in the current engine, behind the game.
  AppDevicePlatform();

  /// Puts the board's camera between the background camera's two depths, drawing over
  /// whatever the background camera drew; the background takes the board camera's colour.
  void AttachBoardCamera(engine::Camera& camera);

  void SetScreenSleepDisabled(bool disabled) override;
  /// The engine follows a single pointer whatever is set; kept for the root's call.
  void SetMultiTouchEnabled(bool enabled) override { multiTouch_ = enabled; }
  void SetBackgroundCameraDepth(int depth) override;

  engine::Camera& backgroundCamera() const { return *background_; }
  bool multiTouch() const { return multiTouch_; }

 private:
  engine::Camera* background_ = nullptr;
  bool multiTouch_ = false;
};

}  // namespace app
