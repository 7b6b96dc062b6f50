// UISoundScript: the game's sound effects (turn, error, queen, win, waiting loop, replay
// music), each played at full volume through the match controller's pool of audio
// sources, so the player's sound setting and the pool apply to every one. The clips are
// the generated sounds; a missing one plays nothing.
// One UISoundScript exists in the scene (UISoundScript::Instance).
// Dependencies: engine (Component, audio), carrom_manager.h. Threads: main thread only.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace engine::audio {
class AudioSource;
}

namespace match {

class CarromManager;

class UISoundScript : public engine::Component {
 public:
  /// Sounds played through `manager` (nullptr: the scene's CarromManager when it plays).
  explicit UISoundScript(CarromManager* manager = nullptr);
  ~UISoundScript() override;

  static UISoundScript& Instance();
  static bool HasInstance();

  /// Loads the generated clips by name: turn_chime, error_buzz, queen_fanfare,
  /// win_jingle, waiting_loop and replay_music.
  void LoadGeneratedSounds();

  engine::audio::AudioClipPtr TurnSound, ErrorSound, QueenSound, WinSound, WaitSound, ReplayMusic;

  // Each returns the source that plays the sound, or nullptr when nothing plays.
  engine::audio::AudioSource* PlayTurnSound();
  engine::audio::AudioSource* PlayErrorSound();
  engine::audio::AudioSource* PlayQueenSound();
  engine::audio::AudioSource* PlayWinSound();
  engine::audio::AudioSource* PlayWaitSound();  ///< loops until stopped
  engine::audio::AudioSource* PlayReplayMusic();
  /// Buttons make no sound of their own.
  void PlayClickSound() {}

 private:
  engine::audio::AudioSource* Play(const engine::audio::AudioClipPtr& clip, bool loop);

  CarromManager* manager_;
};

}  // namespace match
