#include "shot/strength_bars_script.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_tree.h"

namespace shot {

namespace {
constexpr float kGapFraction = 0.025f;  // of the gauge's width, between neighbouring bars
}

void StrengthBarsScript::Awake() {
  for (int i = 0; i < BarsCount; ++i) {
    engine::ui::Image& bar = engine::ui::CreateImage("Bar" + std::to_string(i + 1), transform(),
                                                     {0, 0}, {0, 0}, {0, 0}, DefaultColor);
    barsList.push_back(&bar);
  }
  LayOut();
}

void StrengthBarsScript::LayOut() {
  engine::ui::RectTransform& own = engine::ui::RectOf(*this);
  std::optional<engine::ui::UiNode> node = engine::ui::ResolveNode(gameObject());
  const float width = node ? node->rect.width : own.sizeDelta().x;
  const auto n = static_cast<float>(BarsCount);
  const float barWidth = (width - kGapFraction * width * n) / n;
  for (int i = 0; i < BarsCount; ++i) {
    engine::ui::RectTransform& rect = engine::ui::RectOf(*barsList[static_cast<std::size_t>(i)]);
    // Full height: the bar stretches between the gauge's bottom and top edges.
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({static_cast<float>(i) * (kGapFraction * width + barWidth), 0});
    rect.SetSizeDelta({barWidth, 0});
  }
}

int StrengthBarsScript::LitBars() const {
  // No allowance: the product of a rating in tenths and the bar count rounds to the whole
  // number in single precision (0.7f x 10 is 7), and a value just under an edge, such as
  // 0.69999, must light the bar below it.
  const int lit = static_cast<int>(std::floor(value * static_cast<float>(BarsCount)));
  return lit < 0 ? 0 : (lit > BarsCount ? BarsCount : lit);
}

void StrengthBarsScript::SetValue(float v) {
  LayOut();
  value = engine::math::Clamp01(v);
  const int lit = LitBars();
  for (int i = 0; i < BarsCount; ++i) {
    barsList[static_cast<std::size_t>(i)]->SetColor(i < lit ? SelectedColor : DefaultColor);
  }
}

}  // namespace shot
