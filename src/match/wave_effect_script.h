// WaveEffectScript: the coloured ring laid over a disc on the screen (right colour, wrong
// colour, a returned disc). It starts at three quarters of its size, grows towards its
// scale limit while it fades out, and destroys its object once it has nearly reached the
// limit. CreateWave builds one: a crisp ring with a soft halo inside it, tinted as asked.
// Dependencies: engine (Component, Time, UI image, canvas group, shapes).
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace match {

class WaveEffectScript : public engine::Component {
 public:
  static constexpr float kStartScale = 0.75f;

  engine::ui::Image* image = nullptr;        ///< the ring; its colour is the ring's colour
  engine::ui::Image* halo = nullptr;         ///< the soft inner glow, same hue; may be null
  engine::ui::CanvasGroup* group = nullptr;  ///< fades the whole ring; may be null
  float scaleLimit = 7.0f;
  float speedFactor = 1.0f;
  bool bExplode = false;  ///< growing

  engine::Color color() const;
  void SetColor(engine::Color value);
  float ScaleLimit() const { return scaleLimit; }
  void SetScaleLimit(float value) { scaleLimit = value; }
  float Scale() const { return scale_; }
  float Alpha() const { return alpha_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  float scale_ = kStartScale;
  float alpha_ = 1.0f;
};

/// A ring centred at `position` (canvas units from the parent's centre), `side` canvas
/// units square at scale 1, in `color`, growing to `scaleLimit`.
WaveEffectScript& CreateWave(engine::Transform& parent, engine::Vec2 position, float side,
                             engine::Color color, float scaleLimit);

}  // namespace match
