// The generated sounds: every file is there, in the format the mixer expects, short, at a
// modest level, and free of clicks at its ends (a loop joins itself without a seam).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine::audio {
namespace {

struct Pcm {
  std::vector<float> samples;  // -1..1
  SDL_AudioSpec spec{};
};

bool ReadPcm(const std::string& path, Pcm& out) {
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(path.c_str(), &out.spec, &buffer, &bytes) == nullptr) return false;
  out.samples.resize(bytes / 2);
  for (size_t i = 0; i < out.samples.size(); ++i) {
    std::int16_t v;
    std::memcpy(&v, buffer + i * 2, 2);
    out.samples[i] = static_cast<float>(v) / 32768.0f;
  }
  SDL_FreeWAV(buffer);
  return true;
}

TEST(GeneratedSounds, AreShortCleanAndModest) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;
  };
  const Expect sounds[] = {
      {"striker_hit", 0.05f, 0.3f, false},  {"disc_hit", 0.05f, 0.3f, false},
      {"pocket_drop", 0.2f, 0.8f, false},   {"turn_chime", 0.3f, 1.0f, false},
      {"error_buzz", 0.2f, 0.6f, false},    {"queen_fanfare", 0.8f, 2.5f, false},
      {"win_jingle", 1.0f, 3.5f, false},    {"waiting_loop", 2.0f, 12.0f, true},
      {"replay_music", 8.0f, 40.0f, false},
      // The election's party songs.
      {"election_pti_1", 5.0f, 15.0f, false}, {"election_pti_2", 5.0f, 15.0f, false},
      {"election_pti_3", 5.0f, 15.0f, false}, {"election_pml_1", 5.0f, 15.0f, false},
      {"election_pml_2", 5.0f, 15.0f, false}, {"election_ppp_1", 5.0f, 15.0f, false},
      {"election_ppp_2", 5.0f, 15.0f, false}, {"election_ppp_3", 5.0f, 15.0f, false},
      {"election_mqm_1", 5.0f, 15.0f, false}, {"election_mqm_2", 5.0f, 15.0f, false},
  };
  for (const Expect& e : sounds) {
    SCOPED_TRACE(e.name);
    const std::string path = SoundsDirectory() + "/" + e.name + ".wav";
    Pcm pcm;
    ASSERT_TRUE(ReadPcm(path, pcm)) << path << ": " << SDL_GetError();
    EXPECT_EQ(pcm.spec.freq, 44100);
    EXPECT_EQ(pcm.spec.channels, 1);
    EXPECT_EQ(pcm.spec.format, AUDIO_S16LSB);
    const float seconds = static_cast<float>(pcm.samples.size()) / 44100.0f;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);

    float peak = 0;
    double energy = 0;
    for (float s : pcm.samples) {
      peak = std::max(peak, std::abs(s));
      energy += static_cast<double>(s) * static_cast<double>(s);
    }
    const double rmsDb = 10.0 * std::log10(energy / static_cast<double>(pcm.samples.size()));
    // Audible, but with headroom: several sounds at once must not clip.
    EXPECT_GE(peak, 0.15f);
    EXPECT_LE(peak, 0.6f);
    EXPECT_LE(rmsDb, -12.0);

    const float first = pcm.samples.front(), last = pcm.samples.back();
    if (e.loops) {
      // The end flows into the start: the step across the seam is no larger than a
      // step inside the sound.
      float largestStep = 0;
      for (size_t i = 1; i < pcm.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
      }
      EXPECT_LE(std::abs(first - last), largestStep);
    } else {
      // Starts and ends in silence: no click when it starts or is cut off at its end.
      EXPECT_LT(std::abs(first), 0.002f);
      EXPECT_LT(std::abs(last), 0.002f);
    }
  }
}

}  // namespace
}  // namespace engine::audio
