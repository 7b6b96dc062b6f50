// Text: line breaking rules, and rendering with the real font (alignment, truncation and
// the glyph-run cache).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::RecordingDevice;
using testing::UiScene;

// Ten units per code point, so widths are easy to reason about.
float Monospace(std::string_view s) {
  float n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 10.0f : 0.0f;
  return n;
}

std::vector<std::string> Break(std::string_view text, float width, bool wrap = true) {
  std::vector<std::string> out;
  for (const TextLine& line : BreakLines(text, width, wrap, Monospace)) out.push_back(line.text);
  return out;
}

TEST(TextLayout, BreaksAtNewlinesAndBetweenWordsToFit) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* text;
    float width;
    bool wrap;
    Lines lines;
  };
  const Case cases[] = {
      {"Your turn", 200, true, {"Your turn"}},
      {"Your turn", 60, true, {"Your", "turn"}},
      {"a b c d", 30, true, {"a b", "c d"}},                      // the space at a break is dropped
      {"one\ntwo\r\nthree", 500, true, {"one", "two", "three"}},  // CRLF counts as one break
      {"line\n\nafter", 500, true, {"line", "", "after"}},        // an empty line is kept
      {"  lead trail  ", 500, true, {"  lead trail"}},
      {"Strikers", 30, true, {"Str", "ike", "rs"}},  // a word longer than the line
      {"no wrap at all", 30, false, {"no wrap at all"}},
      {"", 100, true, {""}},
      // Multi-byte characters are never split: 4 code points of 2 bytes each, 2 per line.
      {"\u00e9\u00e9\u00e9\u00e9", 20, true, {"\u00e9\u00e9", "\u00e9\u00e9"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Break(c.text, c.width, c.wrap), c.lines) << '"' << c.text << '"';
}

TEST(Fonts, AMissingFontIsReportedOnceAndTextDrawsNothing) {
  std::vector<std::string> errors;
  log::SetSink([&](LogLevel level, std::string_view, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  {
    FontLibrary fonts({"/nonexistent/fonts"});
    EXPECT_FALSE(fonts.Available(FontStyle::Normal));
    EXPECT_EQ(fonts.MeasureWidth(FontStyle::Normal, 24, "Your turn"), 0);
    EXPECT_EQ(fonts.RenderRun(FontStyle::Normal, 24, "Your turn").texture, nullptr);
    EXPECT_EQ(fonts.RenderRun(FontStyle::Normal, 40, "Your turn").texture, nullptr);
  }
  log::SetSink({});
  ASSERT_EQ(errors.size(), 1u);  // once, however often text is drawn
  EXPECT_NE(errors[0].find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_NE(errors[0].find("fonts-dejavu-core"), std::string::npos);
  EXPECT_NE(errors[0].find("/nonexistent/fonts"), std::string::npos);
}

class UiTextRender : public UiScene {
 protected:
  void SetUp() override {
    if (!FontLibrary::Shared().Available(FontStyle::Normal)) {
      GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
  }
  Text& Label(const std::string& text, float x, float y, float w, float h) {
    Text& t = Element<Text>("label", x, y, w, h);
    t.SetText(text);
    t.SetFontSize(32);
    return t;
  }
  RecordingDevice& Draw() {
    device = RecordingDevice();
    DrawCanvases(engine, device);
    return device;
  }
  RecordingDevice device;
};

TEST_F(UiTextRender, LinesAreAlignedInTheRectAndTruncatedToWholeLines) {
  Text& t = Label("Queen\ncovered!", 100, 100, 400, 200);
  t.SetAlignment(TextAnchor::UpperRight);
  auto& draws = Draw().draws;
  ASSERT_EQ(draws.size(), 2u);  // one run per line, each its own texture
  for (const auto& d : draws) {
    ASSERT_NE(d.texture, nullptr);
    float maxX = 0;
    for (const Vertex& v : d.vertices) maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(maxX, 500, 1.0f);  // flush right at the rect's right edge
  }
  // The first line sits at the top of the rect (device y grows downwards).
  EXPECT_NEAR(draws[0].vertices[2].position.y, 1280 - 300, 2.0f);

  // A box one line high shows only the first line; with overflow both.
  RectOf(t).SetSizeDelta({400, 45});
  EXPECT_EQ(Draw().draws.size(), 1u);
  t.SetVerticalOverflow(Text::VerticalOverflow::Overflow);
  EXPECT_EQ(Draw().draws.size(), 2u);
}

TEST_F(UiTextRender, RunsAreCachedAcrossFramesAndColours) {
  FontLibrary& fonts = FontLibrary::Shared();
  Text& t = Label("Clicks: 7", 0, 0, 400, 60);
  t.SetShadowColor(Color::Black().WithAlpha(0.5f));
  Draw();
  const auto misses = fonts.misses();
  const Texture* first = device.draws.at(0).texture;
  Draw();
  t.SetColor(Color::Red());  // tinting needs no new run
  Draw();
  EXPECT_EQ(fonts.misses(), misses);
  EXPECT_EQ(device.draws.at(0).texture, first);
  // The shadow is the same run again, in its own colour, offset.
  const auto all = device.AllVertices();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[4].color, Color::Red());
  EXPECT_FLOAT_EQ(all[0].color.a, 0.5f);
  t.SetText("Clicks: 8");
  Draw();
  EXPECT_EQ(fonts.misses(), misses + 1);
}

TEST_F(UiTextRender, EvictionNeverDropsRunsTheFrameStillDraws) {
  FontLibrary& fonts = FontLibrary::Shared();
  fonts.SetBudgetBytes(64 * 1024);  // far less than this frame needs
  for (int i = 0; i < 60; ++i)
    Label("Player " + std::to_string(i) + " pocketed a disc", 0, static_cast<float>(i * 20), 700,
          40);
  Draw();
  // Every draw still points at a live texture with its pixels (ASan would catch a freed one).
  size_t pixels = 0;
  for (const auto& d : device.draws) pixels += d.texture->pixels().size();
  EXPECT_GT(pixels, 64u * 1024u);
  // Later frames that draw little bring the cache back under its budget.
  for (auto* label : canvasObject->GetComponentsInChildren<Text>())
    label->gameObject().SetActive(false);
  Label("Your turn", 0, 0, 300, 40);
  Draw();
  EXPECT_LE(fonts.cachedBytes(), 64u * 1024u);
  fonts.SetBudgetBytes(16u << 20);
}

}  // namespace
}  // namespace engine::ui
