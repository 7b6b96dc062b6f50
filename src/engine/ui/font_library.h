// FontLibrary: the UI's fonts (DejaVu Sans, regular and bold, through SDL_ttf) and the cache
// of rendered glyph runs.
//
// A run is one line of text rendered white at one pixel size into an engine::Texture; the
// image tints it, so one run serves every colour. Runs are cached by (style, pixel size,
// text) and evicted least-recently-used beyond a budget, never while the current frame
// still uses them.
// The font files are looked up in $CARROM_FONT_DIR, the assets' fonts/ folder, and the
// folders where Debian's fonts-dejavu-core and other distributions put them. Without them
// text is not drawn and one clear error line says what to install.
// Dependencies: SDL2_ttf (works without a window). Threads: main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

struct _TTF_Font;

namespace engine::ui {

enum class FontStyle { Normal, Bold };

class FontLibrary {
 public:
  struct Run {
    TexturePtr texture;  // white glyphs with alpha; null for an empty line
    int width = 0;       // pixels
    int height = 0;      // pixels (the font's height)
  };

  /// The process's library, made on first use.
  static FontLibrary& Shared();
  /// Closes every font and forgets every run (tests, shutdown).
  static void Shutdown();

  FontLibrary();
  /// Looks for the font files only in `folders` (tests, tools).
  explicit FontLibrary(std::vector<std::string> folders);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// True when the style's font file was found and opens.
  bool Available(FontStyle style);
  /// Width in pixels of `text` at `pixelSize` (0 without a font).
  int MeasureWidth(FontStyle style, int pixelSize, std::string_view text);
  /// Distance between baselines of consecutive lines, pixels.
  int LineSkip(FontStyle style, int pixelSize);
  /// The rendered run, cached. Valid until the end of the next frame.
  const Run& RenderRun(FontStyle style, int pixelSize, const std::string& text);

  /// Marks the start of a drawing frame; runs of the previous frames may be evicted.
  void BeginFrame() { ++frame_; }
  /// Cached runs and their pixels, and cache hits and misses since start-up.
  size_t runCount() const { return runs_.size(); }
  size_t cachedBytes() const { return bytes_; }
  std::uint64_t hits() const { return hits_; }
  std::uint64_t misses() const { return misses_; }
  /// Limits the cache (default 16 MiB of pixels).
  void SetBudgetBytes(size_t bytes) { budgetBytes_ = bytes; }

  /// Where the style's file was found, if anywhere.
  std::optional<std::string> FontPath(FontStyle style);

 private:
  struct CachedRun {
    Run run;
    std::uint64_t lastFrame = 0;
  };

  _TTF_Font* Font(FontStyle style, int pixelSize);
  void Evict();

  std::vector<std::string> folders_;
  bool ttfReady_ = false;
  bool reportedMissing_[2] = {false, false};
  std::optional<std::optional<std::string>> paths_[2];  // looked up once
  std::map<std::pair<int, int>, _TTF_Font*> fonts_;     // (style, pixel size)
  std::unordered_map<std::string, CachedRun> runs_;
  Run emptyRun_;
  size_t bytes_ = 0;
  size_t budgetBytes_ = 16u << 20;
  std::uint64_t frame_ = 1;
  std::uint64_t hits_ = 0;
  std::uint64_t misses_ = 0;
};

}  // namespace engine::ui
