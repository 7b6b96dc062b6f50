// Line breaking for UI text: splits a UTF-8 string into lines at explicit line breaks and,
// when wrapping, between words so that no line is wider than the limit. A word wider than
// the whole line is broken between characters. Widths come from a measuring function, so
// the rules are testable without a font.
// Threads: any (pure function).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextLine {
  std::string text;
  float width = 0;  // as measured
};

using MeasureFn = std::function<float(std::string_view)>;

/// Breaks `text` into lines. `maxWidth` <= 0 or `wrap` false keeps only explicit breaks.
/// Spaces at a wrap point are dropped; "\r\n" counts as one break. Never splits a UTF-8
/// sequence.
std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                 const MeasureFn& measure);

}  // namespace engine::ui
