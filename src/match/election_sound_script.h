// ElectionSoundScript: the party songs of the election mode. After every shot of an online
// standard match the match controller names the next shooter; a player who keeps the turn
// (a streak) hears one of his party's songs, drawn as from a shuffle bag so that every
// song of the party plays once before any repeats (the bags last for the whole run). A
// song fades in, fades out from 85 % of its length and counts as over at 97.5 %. Outside
// the election mode nothing plays, and nothing plays with the player's sound switched off.
// One ElectionSoundScript exists in the scene (ElectionSoundScript::Instance).
// Dependencies: engine (Component, audio, random), carrom_manager.h, game_manager.h,
// election_parties.h, online (PlayerObject, ServerManager), profile (PlayerStats).
// Threads: main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/event.h"

namespace engine::audio {
class AudioSource;
}
namespace online {
class PlayerObject;
class ServerManager;
}  // namespace online

namespace match {

class CarromManager;
class GameManager;

class ElectionSoundScript : public engine::Component {
 public:
  /// Each may be nullptr: the scene's instance is used when there is one.
  struct Links {
    CarromManager* carrom = nullptr;
    GameManager* root = nullptr;
    online::ServerManager* server = nullptr;
  };
  ElectionSoundScript() : ElectionSoundScript(Links{}) {}
  explicit ElectionSoundScript(Links links);
  ~ElectionSoundScript() override;

  static ElectionSoundScript& Instance();
  static bool HasInstance();

  /// Each party's songs, in the order of its code's table row (PTI, PML, PPP, MQM).
  std::vector<engine::audio::AudioClipPtr> PTISongs, PMLSongs, PPPSongs, MQMSongs;
  /// The songs still to play of each party before the bag is refilled.
  std::array<std::vector<engine::audio::AudioClipPtr>, 4> songLists;
  engine::audio::AudioSource* ElectionAudioSource = nullptr;
  std::string prevPlayerId;
  int streak = 0;
  bool isPlaying = false;

  /// Loads every party's generated songs ("election_pti_1", ...).
  void LoadGeneratedSongs();

  /// The shooter of the next turn is `player`: a streak goes on or ends.
  void OnTurnEndedEvent(const online::PlayerObject& player);
  /// A new streak count from the room's current turn holder (the waiting screen, a turn
  /// time-out).
  void Reset();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PlaySong(const online::PlayerObject& player);
  std::vector<engine::audio::AudioClipPtr>* SongsOf(const std::string& code, std::size_t& index);
  GameManager* Root() const;
  bool SoundOn() const;

  Links links_{};
  engine::Subscription turnEnded_;
};

}  // namespace match
