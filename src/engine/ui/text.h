// Text: a UI label. Lines break at "\n" and, with wrapping on, between words to fit the
// rect's width; lines are placed by the alignment. The text is rasterised at the canvas's
// pixel size (font size x canvas scale), so it is sharp at every window size, and a scale
// tween stretches the rendered runs instead of rendering new ones every frame.
// A drop shadow keeps labels readable over the busy board.
// Dependencies: FontLibrary (SDL_ttf). Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  /// Canvas units (about the height of a capital letter plus its descent).
  float fontSize() const { return fontSize_; }
  void SetFontSize(float s) { fontSize_ = s; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  /// Multiplies the font's own line distance.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o) { hOverflow_ = o; }
  VerticalOverflow verticalOverflow() const { return vOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }

  /// A shadow drawn `shadowOffset` canvas units away (x right, y up) in `shadowColor`;
  /// a transparent colour turns it off.
  Color shadowColor() const { return shadowColor_; }
  void SetShadowColor(Color c) { shadowColor_ = c; }
  Vec2 shadowOffset() const { return shadowOffset_; }
  void SetShadowOffset(Vec2 v) { shadowOffset_ = v; }

  /// The lines as laid out for a rect `width` canvas units wide at `canvasScale`.
  const std::vector<TextLine>& Lines(float width, float canvasScale);
  /// Height of all lines, canvas units, for that width and scale.
  float PreferredHeight(float width, float canvasScale);

  void Populate(UiMesh& mesh, const UiNode& node) override;

 private:
  int PixelSize(float canvasScale) const;

  std::string text_;
  float fontSize_ = 32.0f;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  float lineSpacing_ = 1.0f;
  HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
  Color shadowColor_ = Color::Clear();
  Vec2 shadowOffset_{2.0f, -2.0f};

  // The last layout and what it was made for.
  struct LayoutKey {
    std::string text;
    int pixelSize = 0;
    int maxWidthPixels = 0;
    FontStyle style = FontStyle::Normal;
    bool wrap = true;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey layoutKey_;
  bool layoutValid_ = false;
  std::vector<TextLine> lines_;  // widths in pixels
};

}  // namespace engine::ui
