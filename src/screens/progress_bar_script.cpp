#include "screens/progress_bar_script.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"

namespace screens {

void ProgressBarScript::Start() {
  EnsureStarted();
}

// The value may arrive before the first frame; the gap is taken then.
void ProgressBarScript::EnsureStarted() {
  if (started || BgImage == nullptr) return;
  started = true;
  gapValue = engine::ui::RectOf(*BgImage).sizeDelta().x * kGapFraction;
  Layout();
}

void ProgressBarScript::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  EnsureStarted();
  Layout();
}

void ProgressBarScript::Layout() {
  if (BgImage == nullptr || BarImage == nullptr) return;
  const engine::Vec2 bg = engine::ui::RectOf(*BgImage).sizeDelta();
  // A nearly empty bar would come out with a negative width; it shows nothing instead.
  const float width = std::max(0.0f, bg.x * value - 2.0f * gapValue);
  const float height = std::max(0.0f, bg.y - 2.0f * gapValue);
  const float x = isReverse ? bg.x - gapValue - width : gapValue;
  engine::ui::RectOf(*BarImage).Place({0, 0}, {x, gapValue}, {width, height}, {0, 0});
}

}  // namespace screens
