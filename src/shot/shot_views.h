// The presentation of the striker and the aim arrow with the engine's renderers: a
// component that copies the arrow's lines and ghost striker into line renderers and a
// ghost object every frame, and the striker's trail effect on a particle trail. The shot
// code itself keeps plain data (ShotLine, ShotMarker) and the TrailEffect interface, so it
// runs and is tested without anything drawn.
// Dependencies: engine (Component, GameObject, render: LineRenderer, ParticleTrail),
// shot (ArrowScript, presentation data). Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_trail.h"
#include "shot/shot_presentation.h"

namespace engine {
class GameObject;
}

namespace shot {

class ArrowScript;

/// Draws an ArrowScript's lines and ghost striker. Any renderer may be null. Put it on an
/// object that stays active (the board): the arrow's own object is hidden with the arrow,
/// and the view then hides the lines.
class ArrowLinesView : public engine::Component {
 public:
  ArrowScript* arrow = nullptr;
  engine::LineRenderer* ownLine = nullptr;   ///< the arrow's line, arrow to striker
  engine::LineRenderer* pathLine = nullptr;  ///< preview path to the contact
  engine::LineRenderer* strikerAngleLine = nullptr;
  engine::LineRenderer* discAngleLine = nullptr;
  engine::GameObject* ghost = nullptr;  ///< the ghost striker, moved to the contact

  /// Copies the arrow's current lines and ghost into the renderers (every frame).
  void Refresh();

 protected:
  void Update() override { Refresh(); }
};

/// A TrailEffect on the engine's particle trail.
class ParticleTrailEffect final : public TrailEffect {
 public:
  explicit ParticleTrailEffect(engine::ParticleTrail& trail) : trail_(trail) {}
  void Play() override { trail_.Play(); }
  void Stop() override { trail_.Stop(); }
  bool IsPlaying() const override { return trail_.isPlaying(); }
  const std::vector<engine::Color>& ColorKeys() const override { return trail_.colors(); }
  void SetColorKeys(std::vector<engine::Color> keys) override { trail_.SetColors(std::move(keys)); }

 private:
  engine::ParticleTrail& trail_;
};

}  // namespace shot
