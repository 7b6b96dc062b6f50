#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>

#include "engine/audio/audio_system.h"
#include "engine/log.h"

namespace engine::audio {

namespace {
// Clips in use, by path; expired entries are replaced on the next load.
std::map<std::string, std::weak_ptr<AudioClip>> g_loaded;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (auto it = g_loaded.find(path); it != g_loaded.end()) {
    if (auto clip = it->second.lock()) return clip;
  }
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes) == nullptr) {
    log::Error("audio", "cannot read sound {}: {}", path, SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(buffer);
  const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (spec.freq <= 0 || frameBytes <= 0) {
    log::Error("audio", "sound {} has an unusable format", path);
    return nullptr;
  }
  const double length = static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / spec.freq;
  auto clip = std::make_shared<AudioClip>(path, length, spec.freq, spec.channels);
  g_loaded[path] = clip;
  // With a device, prepare the mixer's copy now: the first collision of a shot must not
  // wait for a file to be read and converted.
  if (IsOpen()) clip->Chunk();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadSound(const std::string& name) {
  return Load((std::filesystem::path(SoundsDirectory()) / (name + ".wav")).string());
}

AudioClip::AudioClip(std::string path, double lengthSeconds, int frequency, int channels)
    : path_(std::move(path)), length_(lengthSeconds), frequency_(frequency), channels_(channels) {}

AudioClip::~AudioClip() {
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

std::string AudioClip::name() const {
  return std::filesystem::path(path_).stem().string();
}

Mix_Chunk* AudioClip::Chunk() {
  if (!IsOpen()) return nullptr;
  if (chunk_ != nullptr && chunkGeneration_ != detail::DeviceGeneration()) {
    Mix_FreeChunk(chunk_);  // made for a device that has closed since
    chunk_ = nullptr;
    chunkFailed_ = false;
  }
  if (chunk_ == nullptr && !chunkFailed_) {
    chunk_ = Mix_LoadWAV(path_.c_str());
    chunkGeneration_ = detail::DeviceGeneration();
    if (chunk_ == nullptr) {
      chunkFailed_ = true;  // reported once
      log::Error("audio", "cannot load sound {} for playback: {}", path_, Mix_GetError());
    }
  }
  return chunk_;
}

}  // namespace engine::audio
