// ParticleTrail: a simple particle effect that leaves soft dots behind its object as it
// moves (the striker's trail). While playing it emits one particle every `spacing` world
// units travelled; each lives `lifetime` seconds of game time, shrinking from startSize
// to endSize and taking its colour from the colour keys spread evenly over its life.
// Stop ends the emission and lets the dots fade; Clear removes them at once.
// Particles face the camera and are drawn oldest first in one item.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class ParticleTrail : public Renderer {
 public:
  void Play();
  void Stop();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  float lifetime() const { return lifetime_; }
  void SetLifetime(float seconds) { lifetime_ = seconds > 0.01f ? seconds : 0.01f; }
  void SetSize(float start, float end) {
    startSize_ = start;
    endSize_ = end;
  }
  /// World units travelled between two particles.
  void SetSpacing(float spacing) { spacing_ = spacing > 0.001f ? spacing : 0.001f; }
  /// Colour over lifetime: the keys are spread evenly from birth (first) to death (last).
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> keys);
  /// The colour of a particle `t` (0..1) through its life.
  Color ColorAt(float t) const;

  Bounds bounds() const override;
  void Draw(const Projector& projector, DrawList& list) const override;

 protected:
  void Update() override;

 private:
  struct Particle {
    Vec3 position;
    float age;
  };

  std::vector<Particle> particles_;
  std::vector<Color> colors_{Color::White(), Color::White().WithAlpha(0)};
  Vec3 lastEmit_{0};
  float lifetime_ = 0.4f;
  float startSize_ = 0.3f;
  float endSize_ = 0.05f;
  float spacing_ = 0.05f;
  bool playing_ = false;
  static constexpr size_t kMaxParticles = 512;
};

}  // namespace engine
