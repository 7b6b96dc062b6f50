#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace engine::audio {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;  // about 23 ms: short enough that hits feel immediate
constexpr int kMixChannels = 32;

struct State {
  bool open = false;
  bool initedSdl = false;
  float masterVolume = 1.0f;
  int generation = 0;
  std::vector<const void*> owners;  // per mixing channel
};
State g_state;

bool OpenMixer() {
  return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) == 0;
}

// Starts SDL audio and the mixer on the configured driver, else on the silent one: without
// a sound card SDL's ALSA driver starts but the device does not open, and a driver named
// in the environment may not exist at all. The game then runs with sound switched off in
// effect, rather than failing.
bool StartAudio() {
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (started && OpenMixer()) return true;
  log::Warning("audio", "cannot open the sound device ({}); the game runs silent",
               started ? Mix_GetError() : SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Override, so that an SDL_AUDIODRIVER in the environment does not win over the fallback.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning("audio", "no silent audio driver either: {}", SDL_GetError());
    return false;
  }
  if (!OpenMixer()) {
    log::Warning("audio", "cannot open the silent driver: {}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool Open(bool withDevice) {
  if (g_state.open) return true;
  if (!withDevice) {
    log::Info("audio", "no audio device (headless); sounds keep time silently");
    return false;
  }
  if (!StartAudio()) return false;
  g_state.initedSdl = true;
  Mix_AllocateChannels(kMixChannels);
  g_state.owners.assign(kMixChannels, nullptr);
  g_state.open = true;
  ++g_state.generation;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::string_view(driver) == "dummy") {
    log::Info("audio", "silent audio driver: sounds keep time but are not heard");
  } else {
    log::Info("audio", "sound on: {} Hz, {} channels, driver {}", freq, channels,
              driver ? driver : "?");
  }
  return true;
}

void Close() {
  if (g_state.open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    g_state.open = false;
    g_state.owners.clear();
    ++g_state.generation;  // clips made for this device drop their mixer data
  }
  if (g_state.initedSdl) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_state.initedSdl = false;
  }
}

bool IsOpen() {
  return g_state.open;
}

void SetMasterVolume(float volume) {
  // Playing sources pick the new value up on their next update.
  g_state.masterVolume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

float MasterVolume() {
  return g_state.masterVolume;
}

std::string SoundsDirectory() {
  namespace fs = std::filesystem;
  if (const char* dir = std::getenv("CARROM_SOUNDS_DIR"); dir != nullptr && *dir != '\0')
    return dir;
  std::error_code ec;
  if (char* base = SDL_GetBasePath()) {
    fs::path beside = fs::path(base) / "sounds";
    SDL_free(base);
    if (fs::is_directory(beside, ec)) return beside.string();
  }
#ifdef CARROM_SOUNDS_DIR
  return CARROM_SOUNDS_DIR;
#else
  return "sounds";
#endif
}

namespace detail {

int AcquireChannel(const void* owner) {
  if (!g_state.open) return -1;
  for (int ch = 0; ch < static_cast<int>(g_state.owners.size()); ++ch) {
    auto& slot = g_state.owners[static_cast<size_t>(ch)];
    // A channel is free when no source holds it and the mixer is done with it.
    if (slot == nullptr && Mix_Playing(ch) == 0) {
      slot = owner;
      return ch;
    }
  }
  // Every channel is held: reclaim one whose sound has finished but whose source has not
  // noticed yet (it releases on its next update).
  for (int ch = 0; ch < static_cast<int>(g_state.owners.size()); ++ch) {
    if (Mix_Playing(ch) == 0) {
      g_state.owners[static_cast<size_t>(ch)] = owner;
      return ch;
    }
  }
  log::Debug("audio", "all {} channels busy; a sound is skipped", g_state.owners.size());
  return -1;
}

void ReleaseChannel(int channel, const void* owner) {
  if (!g_state.open || channel < 0 || channel >= static_cast<int>(g_state.owners.size())) return;
  auto& slot = g_state.owners[static_cast<size_t>(channel)];
  if (slot != owner) return;  // reclaimed by another source: leave its sound alone
  Mix_HaltChannel(channel);
  slot = nullptr;
}

int MixerVolume(float volume) {
  const float v =
      std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f) * g_state.masterVolume;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

int DeviceGeneration() {
  return g_state.generation;
}

}  // namespace detail
}  // namespace engine::audio
