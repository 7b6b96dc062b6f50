// Camera: a perspective or orthographic view of the scene, and the conversions between
// world, screen and viewport points.
//
// Frame: the camera looks along its local +z with its local +y up (left-handed world:
// x right, y up, z forward). Screen points are pixels from the bottom-left corner of the
// output, y up; their z is the distance in front of the camera along its forward axis.
// Viewport points run 0..1 from the bottom-left. The output size is the engine's screen
// size (Input::screenSize), which the backend keeps equal to the window's pixel size.
// Scale on the camera's transform is ignored, as cameras do.
// Dependencies: engine core, glm. Threads: main thread only.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/ray.h"

namespace engine {

class Engine;

class Camera : public Component {
 public:
  enum class ClearFlags {
    SolidColor,  // fill the output with backgroundColor before drawing
    Nothing,     // draw over whatever earlier cameras drew
  };

  /// The camera that draws first: the active, enabled camera with the lowest depth
  /// (the earliest created among equals), or nullptr.
  static Camera* main(const Engine& engine);
  static Camera* main();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  /// Vertical field of view of the perspective projection, degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  /// Half the visible height of the orthographic projection, world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  /// Distances of the clip planes in front of the camera, world units.
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }

  /// Draw order among cameras: lower depth draws first, so higher depth is on top.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  ClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
  /// Renderers draw in this camera when the bit of their layer is set.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

  /// Output size in pixels.
  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const;

  /// World to view space (camera at the origin looking along +z, y up).
  Mat4 worldToCameraMatrix() const;
  /// View space to clip space (OpenGL-style depth range -1..1, left-handed).
  Mat4 projectionMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// `screen.z` is the distance in front of the camera at which the point lies.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  /// The ray from the near plane through a screen point (its z is ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;

  /// Screen pixels covered by one world unit at `depth` in front of the camera
  /// (the same everywhere for an orthographic camera).
  float PixelsPerUnitAt(float depth) const;

 private:
  // The view-space points where the line through a viewport point meets the near and
  // far planes.
  void ViewportLine(Vec2 viewport, Vec3& nearPoint, Vec3& farPoint) const;

  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  Color background_ = Color::Rgba8(0x19, 0x1B, 0x22);
  ClearFlags clearFlags_ = ClearFlags::SolidColor;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace engine
