/*
 * Plays a party's song when the same player is named shooter twice in a row. Start subscribes to
 * the match controller's turn event; the handler compares the id with prevPlayerId and, on a
 * streak, PlaySong draws a clip and starts it silent. From then on Update drives the volume each
 * frame until the song counts as over. The party lists must be filled before a bag can be drawn
 * from them.
 */
#include "match/election_sound_script.h"

#include <cassert>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/time.h"
#include "match/carrom_manager.h"
#include "match/election_parties.h"
#include "match/game_manager.h"
#include "online/player_object.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"

namespace match {

namespace {

ElectionSoundScript* instance = nullptr;

// The fade: its speed (a linear step towards the target of this times the frame's
// duration), where it starts and where the song counts as over, as parts of its length.
constexpr float kFadeRate = 5.0f;
constexpr float kFadeOutFrom = 0.85f;
constexpr float kOverAt = 0.975f;

}  // namespace

ElectionSoundScript::ElectionSoundScript(Links links) : links_(links) {
  assert(instance == nullptr && "an ElectionSoundScript already exists");
  instance = this;
}

ElectionSoundScript::~ElectionSoundScript() {
  // Without asserts a second object would take over the pointer, and the first one's destruction
  // must not clear it.
  if (instance == this) instance = nullptr;
}

ElectionSoundScript& ElectionSoundScript::Instance() {
  assert(instance != nullptr && "no ElectionSoundScript has been created");
  return *instance;
}

bool ElectionSoundScript::HasInstance() {
  return instance != nullptr;
}

void ElectionSoundScript::LoadGeneratedSongs() {
  // Same order as the rows of kParties, since one index walks both; SongsOf relies on it too.
  std::array<std::vector<engine::audio::AudioClipPtr>*, 4> songs = {&PTISongs, &PMLSongs, &PPPSongs,
                                                                    &MQMSongs};
  for (std::size_t i = 0; i < election::kParties.size(); ++i) {
    // Clearing first keeps a second call from doubling the songs. A clip that fails to load is
    // left out.
    songs[i]->clear();
    for (int n = 1; n <= election::kParties[i].songs; ++n)
      if (auto clip =
              engine::audio::AudioClip::LoadSound(election::SongName(election::kParties[i], n)))
        songs[i]->push_back(std::move(clip));
  }
}

void ElectionSoundScript::Awake() {
  if (ElectionAudioSource == nullptr)
    ElectionAudioSource = &gameObject().AddComponent<engine::audio::AudioSource>();
}

void ElectionSoundScript::Start() {
  for (auto& list : songLists) list.clear();
  CarromManager* carrom =
      links_.carrom != nullptr
          ? links_.carrom
          : (CarromManager::HasInstance() ? &CarromManager::Instance() : nullptr);
  if (carrom != nullptr)
    turnEnded_ = carrom->OnTurnEndedEvent.Subscribe(
        [this](const online::PlayerObject& player) { OnTurnEndedEvent(player); });
}

GameManager* ElectionSoundScript::Root() const {
  if (links_.root != nullptr) return links_.root;
  return GameManager::HasInstance() ? &GameManager::Instance() : nullptr;
}

bool ElectionSoundScript::SoundOn() const {
  return !profile::PlayerStats::HasInstance() || profile::PlayerStats::Instance().IsSoundOn();
}

void ElectionSoundScript::OnTurnEndedEvent(const online::PlayerObject& player) {
  // From an empty prevPlayerId, shooters A, A, A, B give streaks 0, 1, 2, 0, so PlaySong runs on
  // the second and third event. The count goes on in every game mode; PlaySong does the filtering.
  if (player.id == prevPlayerId) {
    streak += 1;
    if (streak > 0) PlaySong(player);
  } else {
    streak = 0;
  }
  prevPlayerId = player.id;
}

std::vector<engine::audio::AudioClipPtr>* ElectionSoundScript::SongsOf(const std::string& code,
                                                                       std::size_t& index) {
  std::array<std::vector<engine::audio::AudioClipPtr>*, 4> songs = {&PTISongs, &PMLSongs, &PPPSongs,
                                                                    &MQMSongs};
  for (std::size_t i = 0; i < election::kParties.size(); ++i) {
    if (election::kParties[i].code == code) {
      index = i;
      return songs[i];
    }
  }
  return nullptr;
}

void ElectionSoundScript::PlaySong(const online::PlayerObject& player) {
  const GameManager* root = Root();
  if (root == nullptr || !root->IsElectionMode || ElectionAudioSource == nullptr || !SoundOn())
    return;
  std::size_t index = 0;
  if (std::vector<engine::audio::AudioClipPtr>* songs =
          SongsOf(election::CodeOf(player.Party()), index)) {
    // The bag is a copy, so erasing from it leaves the party's list whole. With three songs the
    // fourth draw refills it and may repeat the song just heard.
    std::vector<engine::audio::AudioClipPtr>& bag = songLists[index];
    if (bag.empty()) bag = *songs;
    if (!bag.empty()) {
      const int pick = engine::Engine::Instance().random().Range(0, static_cast<int>(bag.size()));
      ElectionAudioSource->SetClip(bag[static_cast<std::size_t>(pick)]);
      bag.erase(bag.begin() + pick);
    }
  }
  // A party of no song list plays the clip it had again.
  ElectionAudioSource->SetVolume(0.0f);
  ElectionAudioSource->Play();
  isPlaying = true;
}

void ElectionSoundScript::Update() {
  if (!isPlaying || ElectionAudioSource == nullptr) return;
  const float length = ElectionAudioSource->clipLength();
  const float time = ElectionAudioSource->time();
  const float step = kFadeRate * engine::Time::deltaTime();
  float volume = ElectionAudioSource->volume();
  // On a 20 s clip the fade-out starts past 17 s. Lerp begins at the current volume, so each frame
  // closes a share of the remaining gap: at 0.02 s a frame the step is 0.1, and a rise from 0
  // reaches 0.1, then 0.19.
  if (time > kFadeOutFrom * length) {
    volume = engine::math::Lerp(volume, 0.0f, step);
  } else if (volume < 1.0f) {
    volume = engine::math::Lerp(volume, 1.0f, step);
  }
  ElectionAudioSource->SetVolume(volume);
  // The source is not stopped here; only the volume control ends.
  if (time > kOverAt * length) isPlaying = false;
}

void ElectionSoundScript::Reset() {
  streak = 0;
  online::ServerManager* server =
      links_.server != nullptr
          ? links_.server
          : (online::ServerManager::HasInstance() ? &online::ServerManager::Instance() : nullptr);
  const online::ServerManager::PlayerRef turn = server != nullptr ? server->TurnPlayer() : nullptr;
  // If the next event names this holder again, the streak reaches 1 and a song is due at once.
  prevPlayerId = turn ? turn->id : std::string();
}

}  // namespace match
