#include "engine/ui/text_layout.h"

namespace engine::ui {

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Byte length of the longest prefix of `s` (whole code points, at least one) whose width fits.
size_t FittingPrefix(std::string_view s, float maxWidth, const MeasureFn& measure) {
  size_t best = 0;
  size_t end = 0;
  while (end < s.size()) {
    size_t next = end + 1;
    while (next < s.size() && IsContinuationByte(s[next])) ++next;
    if (best > 0 && measure(s.substr(0, next)) > maxWidth) break;
    best = next;
    end = next;
  }
  return best;
}

void WrapParagraph(std::string_view paragraph, float maxWidth, const MeasureFn& measure,
                   std::vector<TextLine>& out) {
  std::string line;
  size_t pos = 0;
  auto flush = [&] {
    out.push_back({line, measure(line)});
    line.clear();
  };
  while (pos < paragraph.size()) {
    // The next word and the spaces before it.
    size_t wordStart = pos;
    while (wordStart < paragraph.size() && paragraph[wordStart] == ' ') ++wordStart;
    size_t wordEnd = wordStart;
    while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ') ++wordEnd;
    std::string_view spaces = paragraph.substr(pos, wordStart - pos);
    std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
    pos = wordEnd;
    if (word.empty()) break;  // trailing spaces

    // Leading spaces of the paragraph are kept (indentation); those at a wrap are not.
    const bool first = spaces.size() == wordStart;  // nothing came before these spaces
    std::string candidate = line.empty()
                                ? (first ? std::string(spaces) : std::string()) + std::string(word)
                                : line + std::string(spaces) + std::string(word);
    if (measure(candidate) <= maxWidth) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) flush();
    // The word alone: break it between characters while it does not fit.
    while (!word.empty() && measure(word) > maxWidth) {
      const size_t n = FittingPrefix(word, maxWidth, measure);
      line = std::string(word.substr(0, n));
      flush();
      word.remove_prefix(n);
    }
    line = std::string(word);
  }
  flush();
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                 const MeasureFn& measure) {
  std::vector<TextLine> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (wrap && maxWidth > 0) {
      WrapParagraph(paragraph, maxWidth, measure, lines);
    } else {
      lines.push_back({std::string(paragraph), measure(paragraph)});
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine::ui
