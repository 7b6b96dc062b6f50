// soundgen: writes the game's sounds as WAV files into the folder given on the command
// line (the build tree's sounds/ folder). Run by the build; deterministic.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sound_recipes.h"
#include "synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", folder.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const soundgen::Sound& sound : soundgen::RenderAll()) {
    // Written under a temporary name and renamed, so a stopped build never leaves a
    // truncated file that looks up to date.
    const std::filesystem::path target = folder / (sound.name + ".wav");
    const std::filesystem::path temporary = folder / (sound.name + ".wav.tmp");
    if (!soundgen::WriteWav(temporary.string(), sound.samples)) {
      ++failures;
      continue;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
      std::fprintf(stderr, "soundgen: cannot rename %s: %s\n", temporary.string().c_str(),
                   ec.message().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
