// MenuParticlesScript: the menus' particle effect, soft lights that drift slowly up behind
// the panels while a screen with the stats header is shown. A fixed pool of tinted soft
// dots, each rising with a gentle sway and fading in and out over its life; one that ends
// starts again at the bottom. Its own small random sequence places them, so the menus never
// take draws from the game's seeded random numbers (a seeded match stays the same whether
// or not the menus were open) and a screenshot is the same on every run.
// Play starts it (again nothing while it plays); StopAndClear stops it and removes every
// light at once, so the next Play starts from a fresh field.
// Dependencies: engine (Component, UI image, shapes, Time). Threads: main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "screens/screen_seams.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
}

namespace screens {

class MenuParticlesScript : public engine::Component, public ParticleEffect {
 public:
  /// Lights alive at once.
  static constexpr int kCount = 28;

  /// Builds the effect (stopped, nothing shown) stretched over `parent`; place it above the
  /// backdrop and under the panels.
  static MenuParticlesScript& Create(engine::Transform& parent);

  void Play() override;
  void StopAndClear() override;

  bool IsPlaying() const { return playing_; }
  /// Lights drawn now (0 once stopped and cleared).
  int ShownCount() const;

 protected:
  void Update() override;

 private:
  struct Light {
    engine::ui::Image* image = nullptr;
    engine::Vec2 origin{0};  ///< where it started, canvas units from the bottom-left
    float rise = 0;          ///< canvas units per second upwards
    float sway = 0;          ///< sideways swing, canvas units
    float swayRate = 0;      ///< radians per second
    float phase = 0;
    float age = 0, life = 1;  ///< seconds
    float peakAlpha = 0;
    engine::Color tint;
  };

  /// A fresh light; `anywhere` scatters it over the whole height (the first field),
  /// otherwise it starts under the bottom edge.
  void Respawn(Light& light, bool anywhere);
  void Place(Light& light);
  float Next01();

  std::vector<Light> lights_;
  engine::Vec2 size_{720, 1280};
  std::uint32_t seed_ = 0x2545F491u;
  bool playing_ = false;
};

}  // namespace screens
