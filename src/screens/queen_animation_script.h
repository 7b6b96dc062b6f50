// QueenAnimationScript: the celebration when a player's queen is covered. A big queen
// zooms in over turning rays, holds for a moment, then flies into the scoring panel's
// queen icon, shrinking on the way; when it arrives the panel's icon appears.
// QueenRaysGraphic: the turning sunburst behind it, drawn as triangles so it can turn
// (UI images do not rotate).
// Layout: QueenImage and Rays are children of a rect stretched over the canvas, anchored
// at its centre, so their anchored positions are canvas units from the screen's centre.
// Dependencies: engine (Component, Time), engine/ui (Image, Graphic, tree), engine/audio,
// screens (PlayerInfoViewScript). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class Image;
}

namespace screens {

class PlayerInfoViewScript;

class QueenRaysGraphic : public engine::ui::Graphic {
 public:
  static constexpr int kRays = 12;
  /// Degrees, counter-clockwise on screen.
  float angle() const { return angle_; }
  void SetAngle(float degrees) { angle_ = degrees; }
  void Populate(engine::ui::UiMesh& mesh, const engine::ui::UiNode& node) override;

 private:
  float angle_ = 0.0f;
};

class QueenAnimationScript : public engine::Component {
 public:
  static constexpr float kRaysDegreesPerSecond = 70.0f;
  static constexpr float kZoomRate = 4.0f;  ///< lerp factor per second, zoom and flight
  static constexpr float kHoldSeconds = 1.25f;

  engine::ui::Image* QueenImage = nullptr;
  QueenRaysGraphic* Rays = nullptr;
  engine::audio::AudioSource* QueenSound = nullptr;

  /// Plays the animation towards `panel`'s queen icon.
  void Animate(PlayerInfoViewScript& panel);
  bool IsAnimating() const { return isAnimationEnabled; }

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void SetImageScale(float s);
  float ImageScale() const;
  engine::Vec2 TargetPosition() const;

  engine::Vec2 QueenDefaultPosition{0};
  engine::Vec2 target{0};
  bool defaultTaken = false;
  bool isAnimationEnabled = false;
  bool isZoomEnabled = false;
  bool isMoveToTarget = false;
  PlayerInfoViewScript* playerInfo = nullptr;
  float waitCount = 0.0f;
};

}  // namespace screens
