/*
 * Finds font files, opens them by style and pixel size, and turns lines of text into white
 * textures kept in a cache. RenderRun looks in the cache first; on a miss it gets a font from
 * Font, which asks FontPath for the file, then draws, copies the pixels and stores the run. Failed
 * lookups and failed opens are remembered as well, so they are not retried. The cache's byte count
 * and frame number are shared by RenderRun and Evict, and BeginFrame must advance the frame for
 * older runs to become evictable.
 */
#include "engine/ui/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/log.h"

namespace engine::ui {

namespace {

std::unique_ptr<FontLibrary> g_shared;

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

const char* FileName(FontStyle style) {
  return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

// Order is priority, because FontPath stops at the first folder holding the file: the environment
// variable beats the assets folder, which beats the system folders. An unset or empty variable
// adds nothing.
std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  if (const char* dir = std::getenv("CARROM_FONT_DIR"); dir != nullptr && *dir != '\0')
    folders.emplace_back(dir);
#ifdef CARROM_ASSETS_DIR
  folders.emplace_back(std::string(CARROM_ASSETS_DIR) + "/fonts");
#endif
  folders.insert(folders.end(), {
                                    "/usr/share/fonts/truetype/dejavu",  // Debian, Ubuntu
                                    "/usr/share/fonts/dejavu",           // Fedora, Arch
                                    "/usr/share/fonts/TTF",              // Arch (older)
                                    "/usr/share/fonts/truetype",
                                    "/usr/local/share/fonts",
                                });
  return folders;
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
  if (!g_shared) g_shared = std::make_unique<FontLibrary>();
  return *g_shared;
}

// References obtained from Shared() or RenderRun dangle after this; the next Shared() call builds
// a new library with an empty cache.
void FontLibrary::Shutdown() {
  g_shared.reset();
}

FontLibrary::FontLibrary() : FontLibrary(SearchFolders()) {}

// When SDL_ttf fails to start, ttfReady_ stays false: Font then returns null for every request,
// and the destructor skips the matching TTF_Quit.
FontLibrary::FontLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {
  if (TTF_Init() != 0) {
    log::Error("ui", "cannot start the font renderer: {}; text will not be drawn", TTF_GetError());
    return;
  }
  ttfReady_ = true;
}

FontLibrary::~FontLibrary() {
  runs_.clear();
  // Fonts must be closed before TTF_Quit. Null entries are remembered open failures and have
  // nothing to close.
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

std::optional<std::string> FontLibrary::FontPath(FontStyle style) {
  auto& cached = paths_[static_cast<int>(style)];
  if (!cached) {
    // The outer optional means "already searched", the inner one "found". Filling the outer one
    // before the loop makes a failed search stick, so the disk is searched once per style.
    cached.emplace();
    std::error_code ec;
    for (const std::string& folder : folders_) {
      std::filesystem::path candidate = std::filesystem::path(folder) / FileName(style);
      // The error_code overload reports a missing or unreadable folder as false instead of
      // throwing, so the loop just moves on.
      if (std::filesystem::is_regular_file(candidate, ec)) {
        *cached = candidate.string();
        break;
      }
    }
    if (!*cached && !reportedMissing_[static_cast<int>(style)]) {
      reportedMissing_[static_cast<int>(style)] = true;
      std::string looked;
      for (const std::string& f : folders_) looked += (looked.empty() ? "" : ", ") + f;
      log::Error("ui",
                 "font {} not found (looked in {}); install the package fonts-dejavu-core or set "
                 "CARROM_FONT_DIR; text will not be drawn",
                 FileName(style), looked);
    }
  }
  return *cached;
}

bool FontLibrary::Available(FontStyle style) {
  return Font(style, 16) != nullptr;
}

TTF_Font* FontLibrary::Font(FontStyle style, int pixelSize) {
  if (!ttfReady_) return nullptr;
  // Clamping before the key is built lets sizes 600 and 512 share one font entry.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const auto key = std::make_pair(static_cast<int>(style), pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (std::optional<std::string> path = FontPath(style)) {
    font = TTF_OpenFont(path->c_str(), pixelSize);
    if (font == nullptr) {
      log::Error("ui", "cannot open font {}: {}", *path, TTF_GetError());
    } else {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      TTF_SetFontKerning(font, 1);
    }
  }
  fonts_[key] = font;  // a failure is remembered too, so it is reported once
  return font;
}

int FontLibrary::MeasureWidth(FontStyle style, int pixelSize, std::string_view text) {
  TTF_Font* font = Font(style, pixelSize);
  if (font == nullptr || text.empty()) return 0;
  int w = 0, h = 0;
  // SDL_ttf needs a terminated C string, which a string_view does not promise, hence the copy.
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontLibrary::LineSkip(FontStyle style, int pixelSize) {
  TTF_Font* font = Font(style, pixelSize);
  // Without a font the clamped pixel size stands in, so lines still advance by at least 1 pixel.
  return font != nullptr ? TTF_FontLineSkip(font)
                         : std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

const FontLibrary::Run& FontLibrary::RenderRun(FontStyle style, int pixelSize,
                                               const std::string& text) {
  if (text.empty()) return emptyRun_;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  // Normal text "Hi" at size 16 gives "0|16|Hi". The two numbers come first, so a '|' inside the
  // text cannot make two keys collide.
  std::string key = fmt::format("{}|{}|{}", static_cast<int>(style), pixelSize, text);
  if (auto it = runs_.find(key); it != runs_.end()) {
    ++hits_;
    it->second.lastFrame = frame_;
    return it->second.run;
  }
  ++misses_;
  // If no font is available or rendering fails, this run is cached without a texture and with
  // width 0. It adds nothing to bytes_, and later requests for it count as hits.
  Run run;
  if (TTF_Font* font = Font(style, pixelSize)) {
    run.height = TTF_FontHeight(font);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba != nullptr) {
      std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) *
                                       4u);
      const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
      const size_t rowBytes = static_cast<size_t>(rgba->w) * 4u;
      // Copied row by row because a surface's pitch may exceed width * 4, while the texture gets
      // tightly packed rows.
      for (int y = 0; y < rgba->h; ++y) {
        std::copy_n(
            src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), rowBytes,
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
      }
      run.width = rgba->w;
      run.height = rgba->h;
      run.texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
      bytes_ += rowBytes * static_cast<size_t>(rgba->h);
    } else {
      log::Warning("ui", "cannot render a line of text: {}", TTF_GetError());
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(rendered);
  }
  // The new run is already counted in bytes_ but is not yet in runs_, so Evict makes room for it
  // and cannot remove it. The returned reference survives later inserts, since unordered_map nodes
  // do not move; only erasing the run ends it.
  if (bytes_ > budgetBytes_) Evict();
  auto [it, inserted] = runs_.emplace(std::move(key), CachedRun{std::move(run), frame_});
  return it->second.run;
}

void FontLibrary::Evict() {
  // Oldest first, down to three quarters of the budget, sparing what this frame drew.
  std::vector<std::pair<std::uint64_t, const std::string*>> order;
  order.reserve(runs_.size());
  for (const auto& [key, entry] : runs_) {
    if (entry.lastFrame != frame_) order.emplace_back(entry.lastFrame, &key);
  }
  std::sort(order.begin(), order.end());
  // With the default 16 MiB budget the target is 12 MiB. Stopping well below the budget keeps the
  // next few misses from each triggering another eviction. If this frame's runs alone exceed the
  // target, the cache stays above it.
  const size_t target = budgetBytes_ / 4 * 3;
  std::vector<std::string> victims;
  size_t bytes = bytes_;
  for (const auto& [frame, key] : order) {
    if (bytes <= target) break;
    const Run& run = runs_.at(*key).run;
    // Must mirror the amount RenderRun added for the run, or bytes_ drifts away from what the
    // cache holds.
    bytes -= static_cast<size_t>(run.width) * static_cast<size_t>(run.height) * 4u;
    // The key is copied so that erase is not handed a string living inside the node it destroys.
    victims.push_back(*key);
  }
  for (const std::string& key : victims) runs_.erase(key);
  bytes_ = bytes;
}

}  // namespace engine::ui
