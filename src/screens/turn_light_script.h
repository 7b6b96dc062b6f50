// TurnLightScript: the glow on the board at the seat whose turn it is. Each board has one
// per seat angle (its TurnHighlight0/90/180/270 objects); the script drives a sprite
// renderer on that object. Its animation takes the triggers of a panel's animator:
// "Play" flashes the light in and holds it, "Loop" makes it breathe, "Default" holds it
// steady; Stop switches the animation off and makes the light transparent.
// Dependencies: engine (Component, Time, SpriteRenderer), physics (CollisionScript).
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {
class SpriteRenderer;
}
namespace physics {
class CollisionScript;
}

namespace screens {

class TurnLightScript : public engine::Component {
 public:
  /// Seconds of the "Play" flash and of one "Loop" breath.
  static constexpr float kFlashSeconds = 0.35f;
  static constexpr float kBreathSeconds = 1.2f;

  /// The light keeps the colour the sprite has now and varies only its opacity.
  explicit TurnLightScript(engine::SpriteRenderer& sprite);

  /// Gives each TurnHighlight object of `board` a lying glow of `length` x `width`
  /// world units along its seat's baseline, tinted `color`, with this script. Objects
  /// that already have a light keep it.
  static void AttachTo(physics::CollisionScript& board, float length, float width,
                       engine::Color color);
  /// The light of `board` for a seat angle; nullptr for angles other than 0, 90, 180, 270
  /// or when the board has no light there.
  static TurnLightScript* ForAngle(const physics::CollisionScript* board, int angle);

  void Play() { Trigger("Play"); }
  void PlayContinuous() { Trigger("Loop"); }
  void StopAnimation() { Trigger("Default"); }
  /// Switches the animation off and makes the light transparent.
  void Stop();

  /// The light's texture (a panel gives its seat's look).
  void SetTurnSprite(engine::TexturePtr texture);
  /// The animation runs (a trigger was given since the last Stop).
  bool IsAnimating() const { return animatorEnabled; }
  const std::string& CurrentTrigger() const { return trigger; }
  engine::SpriteRenderer& sprite() const { return sprite_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Trigger(const std::string& name);

  engine::SpriteRenderer& sprite_;
  engine::Color tint_;
  engine::Vec2 restSize_{0};
  bool animatorEnabled = false;
  std::string trigger;
  float clock = 0.0f;
};

}  // namespace screens
