// StrengthBarsScript: a gauge of equal bars in a row (a striker's power or aim in the
// shop). Value v in 0..1 lights the first floor(v x BarsCount) bars in SelectedColor and
// leaves the rest in DefaultColor. The bars fill the gauge's rect, separated by gaps of
// 2.5% of its width, and are laid out again with every value, so a gauge that was resized
// in the meantime still fits.
// Dependencies: engine (Component), engine/ui (Image, RectTransform). Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine::ui {
class Image;
}

namespace shot {

class StrengthBarsScript : public engine::Component {
 public:
  explicit StrengthBarsScript(int barsCount = 10) : BarsCount(barsCount < 1 ? 1 : barsCount) {}

  const int BarsCount;
  engine::Color SelectedColor = engine::Color::Green();
  engine::Color DefaultColor = engine::Color::White();

  float Value() const { return value; }
  /// Lays the bars out again, clamps `v` to 0..1 and colours the bars.
  void SetValue(float v);
  /// The number of bars lit now.
  int LitBars() const;
  const std::vector<engine::ui::Image*>& bars() const { return barsList; }

 protected:
  void Awake() override;

 private:
  void LayOut();

  std::vector<engine::ui::Image*> barsList;
  float value = 0.0f;
};

}  // namespace shot
