// ProgressBarScript: a horizontal bar inside a background, filled to a value 0..1 with a
// small even gap all round (1.5 % of the background's width). The bar grows from the
// left, or from the right when reversed (the opponent's side).
// Layout: BarImage is a child of BgImage; the script places and sizes it.
// Dependencies: engine (Component), engine/ui (Image, RectTransform). Threads: main thread only.
#pragma once

#include "engine/component.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace screens {

class ProgressBarScript : public engine::Component {
 public:
  /// The gap as a fraction of the background's width.
  static constexpr float kGapFraction = 0.015f;

  engine::ui::Image* BgImage = nullptr;
  engine::ui::Image* BarImage = nullptr;
  bool isReverse = false;

  float Value() const { return value; }
  /// Clamped to 0..1; resizes the bar.
  void SetValue(float v);

 protected:
  void Start() override;

 private:
  void EnsureStarted();
  void Layout();

  float value = 0.0f;
  float gapValue = 0.0f;
  bool started = false;
};

}  // namespace screens
