#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Text::Text() {
  // Labels rarely take the pointer: a caption over a button must not hide the button.
  SetRaycastTarget(false);
}

int Text::PixelSize(float canvasScale) const {
  return std::max(1, static_cast<int>(std::lround(fontSize_ * canvasScale)));
}

const std::vector<TextLine>& Text::Lines(float width, float canvasScale) {
  const bool wrap = hOverflow_ == HorizontalOverflow::Wrap;
  LayoutKey key{text_, PixelSize(canvasScale), static_cast<int>(std::floor(width * canvasScale)),
                fontStyle_, wrap};
  if (layoutValid_ && key == layoutKey_) return lines_;
  FontLibrary& fonts = FontLibrary::Shared();
  const int px = key.pixelSize;
  const FontStyle style = fontStyle_;
  lines_ = BreakLines(text_, static_cast<float>(key.maxWidthPixels), wrap, [&](std::string_view s) {
    return static_cast<float>(fonts.MeasureWidth(style, px, s));
  });
  layoutKey_ = std::move(key);
  layoutValid_ = true;
  return lines_;
}

float Text::PreferredHeight(float width, float canvasScale) {
  const auto& lines = Lines(width, canvasScale);
  const float skip =
      static_cast<float>(FontLibrary::Shared().LineSkip(fontStyle_, PixelSize(canvasScale)));
  return static_cast<float>(lines.size()) * skip * lineSpacing_ / canvasScale;
}

void Text::Populate(UiMesh& mesh, const UiNode& node) {
  if (text_.empty() || node.canvasScale <= 0) return;
  const Color color = FinalColor(node);
  if (color.a <= 0) return;
  FontLibrary& fonts = FontLibrary::Shared();
  const int px = PixelSize(node.canvasScale);
  const std::vector<TextLine>& lines = Lines(node.rect.width, node.canvasScale);
  if (lines.empty()) return;

  // Layout in pixels of the canvas, then mapped into the element's local units.
  const float toLocal = 1.0f / node.canvasScale;
  const float lineHeight =
      static_cast<float>(fonts.LineSkip(fontStyle_, px)) * lineSpacing_ * toLocal;
  size_t shown = lines.size();
  if (vOverflow_ == VerticalOverflow::Truncate && lineHeight > 0) {
    // Whole lines only, but always the first one: a label in too small a box still reads.
    shown = std::clamp(static_cast<size_t>(std::floor(node.rect.height / lineHeight + 1e-3f)),
                       size_t{1}, lines.size());
  }
  const float blockHeight = static_cast<float>(shown) * lineHeight;
  const float vf = VerticalFactor(alignment_);
  const float hf = HorizontalFactor(alignment_);
  // Top of the block: flush with the top, centred, or flush with the bottom.
  const float blockTop =
      node.rect.y + node.rect.height - (node.rect.height - blockHeight) * (1.0f - vf);
  // The tween scale relative to the canvas: 1 when nothing is animating.
  const Vec2 tween = node.space.scale / node.canvasScale;
  const bool snap = std::abs(tween.x - 1.0f) < 1e-4f && std::abs(tween.y - 1.0f) < 1e-4f;
  const bool shadow = shadowColor_.a > 0;
  const Color shadowColor = shadowColor_.WithAlpha(shadowColor_.a * color.a);

  for (size_t i = 0; i < shown; ++i) {
    const FontLibrary::Run& run = fonts.RenderRun(fontStyle_, px, lines[i].text);
    if (!run.texture) continue;
    const float w = static_cast<float>(run.width) * toLocal;
    const float h = static_cast<float>(run.height) * toLocal;
    const float top = blockTop - static_cast<float>(i) * lineHeight;
    // Centre the run's box within the line's slot.
    const float y = top - lineHeight + (lineHeight - h) * 0.5f;
    const float x = node.rect.x + (node.rect.width - w) * hf;
    Rect screen = node.space.ToScreen(Rect{x, y, w, h});
    if (snap) {
      // Whole pixels keep the glyphs exactly as rasterised.
      screen.x = std::round(screen.x);
      screen.y = std::round(screen.y);
      screen.width = static_cast<float>(run.width);
      screen.height = static_cast<float>(run.height);
    }
    if (shadow) {
      Rect s = screen;
      s.x += shadowOffset_.x * node.space.scale.x;
      s.y += shadowOffset_.y * node.space.scale.y;
      if (snap) {
        s.x = std::round(s.x);
        s.y = std::round(s.y);
      }
      mesh.AddQuad(run.texture.get(), s, {0, 0, 1, 1}, shadowColor);
    }
    mesh.AddQuad(run.texture.get(), screen, {0, 0, 1, 1}, color);
  }
}

}  // namespace engine::ui
