// AudioClip: one sound, read from a WAV file. Its length is known without a device (so
// headless game logic can wait for a clip to end); the mixer's copy is made when the clip
// is loaded with a device open (or on its first play after the device opens) and dropped
// when that device closes.
// Clips are shared: loading the same file twice gives the same clip while it is in use.
// Dependencies: SDL2 (WAV parsing), SDL2_mixer. Threads: main thread only.
#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine::audio {

class AudioClip {
 public:
  /// Reads `path`; nullptr (with an error line) when it is missing or not a WAV file.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  /// One of the game's generated sounds by name ("turn_chime"), from SoundsDirectory().
  static std::shared_ptr<AudioClip> LoadSound(const std::string& name);

  AudioClip(std::string path, double lengthSeconds, int frequency, int channels);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  /// File name without folder and extension.
  std::string name() const;
  /// Seconds.
  float length() const { return static_cast<float>(length_); }
  double lengthSeconds() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  /// The mixer's data, loaded on first use; nullptr without a device or on failure.
  Mix_Chunk* Chunk();

 private:
  std::string path_;
  double length_;
  int frequency_;
  int channels_;
  Mix_Chunk* chunk_ = nullptr;
  int chunkGeneration_ = 0;
  bool chunkFailed_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine::audio
