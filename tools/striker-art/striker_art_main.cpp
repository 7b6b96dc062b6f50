// striker-art: draws every striker of a catalogue (assets/strikers.json) as two PNG files
// in the folder given: "<id>_top.png", the top face, and "<id>_shop.png", the shop's
// picture, named as the catalogue's "textureUrl" and "imageUrl" name them. Run by the
// build; carrom-server serves the folder as static files.
// Usage: striker-art CATALOGUE OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/file_io.h"
#include "engine/html_color.h"
#include "engine/json_util.h"
#include "engine/sdl/png_io.h"
#include "striker_art.h"

namespace {

constexpr int kTopPixels = 256;
constexpr int kShopPixels = 256;

engine::Color ColorOr(const engine::json::Json& entry, const char* key, engine::Color fallback) {
  std::optional<std::string> text = engine::json::GetString(entry, key);
  if (!text) return fallback;
  return engine::ParseHtmlColor(*text).value_or(fallback);
}

// The file name a catalogue URL field names, or empty when it is not a plain file name
// (a folder or ".." would write outside the output folder).
std::string FileName(const engine::json::Json& entry, const char* key) {
  std::optional<std::string> text = engine::json::GetString(entry, key);
  if (!text || text->empty() || text->find('/') != std::string::npos ||
      text->find('\\') != std::string::npos || *text == "." || *text == "..")
    return {};
  return *text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: striker-art CATALOGUE OUTPUT_FOLDER\n");
    return 2;
  }
  engine::file_io::ReadResult read = engine::file_io::ReadFile(argv[1]);
  std::optional<engine::json::Json> catalogue =
      read.contents ? engine::json::Parse(*read.contents) : std::nullopt;
  const engine::json::Json* categories =
      catalogue ? engine::json::Find(*catalogue, "categories") : nullptr;
  if (categories == nullptr || !categories->is_array()) {
    std::fprintf(stderr, "striker-art: %s is not a striker catalogue\n", argv[1]);
    return 1;
  }
  const std::filesystem::path folder = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "striker-art: cannot create %s: %s\n", folder.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  int failures = 0, written = 0;
  for (const engine::json::Json& category : *categories) {
    const engine::json::Json* strikers = engine::json::Find(category, "strikers");
    if (strikers == nullptr || !strikers->is_array()) continue;
    for (const engine::json::Json& entry : *strikers) {
      striker_art::Look look;
      look.side = ColorOr(entry, "sideColor", engine::Color::White());
      look.face = ColorOr(entry, "faceColor", look.side);
      look.band = ColorOr(entry, "bandColor", engine::Color::Black());
      look.pattern = engine::json::GetString(entry, "pattern").value_or("star");
      const std::string top = FileName(entry, "textureUrl");
      const std::string shop = FileName(entry, "imageUrl");
      if (top.empty() || shop.empty()) {
        std::fprintf(stderr, "striker-art: an entry names no plain picture files; skipped\n");
        ++failures;
        continue;
      }
      // png::Save replaces each file atomically, so a stopped build leaves no half file.
      if (!engine::png::Save(*striker_art::DrawTopFace(look, kTopPixels), (folder / top).string()))
        ++failures;
      if (!engine::png::Save(*striker_art::DrawShopPicture(look, kShopPixels),
                             (folder / shop).string()))
        ++failures;
      written += 2;
    }
  }
  std::printf("striker-art: %d pictures in %s\n", written - failures, folder.string().c_str());
  return failures == 0 ? 0 : 1;
}
