/*
 * Chains the kept shots into one sequence driven by the player's events. Play starts shot 0; each
 * OnReplayEndedEvent moves currentReplayIndex on and sets a short timer, whose PlayNext starts the
 * following shot, until the index reaches the number of shots. The score events and the music
 * follow the same index. Play holds the physics world and Stop releases it, so the two calls
 * belong together.
 */
#include "replay/replay_scene_organizer.h"

#include <cassert>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"
#include "match/ui_sound_script.h"
#include "physics/collision_script.h"
#include "replay/replay_manager.h"
#include "replay/replay_player.h"

namespace replay {

namespace {
ReplaySceneOrganizer* instance = nullptr;
}  // namespace

ReplaySceneOrganizer::ReplaySceneOrganizer(Links links) : links_(std::move(links)) {
  assert(instance == nullptr && "a ReplaySceneOrganizer already exists");
  instance = this;
}

ReplaySceneOrganizer::~ReplaySceneOrganizer() {
  if (instance == this) instance = nullptr;
}

ReplaySceneOrganizer& ReplaySceneOrganizer::Instance() {
  assert(instance != nullptr && "no ReplaySceneOrganizer has been created");
  return *instance;
}

bool ReplaySceneOrganizer::HasInstance() {
  return instance != nullptr;
}

ReplayManager* ReplaySceneOrganizer::Manager() const {
  if (links_.manager != nullptr) return links_.manager;
  return ReplayManager::HasInstance() ? &ReplayManager::Instance() : nullptr;
}

ReplayPlayer* ReplaySceneOrganizer::Player() const {
  if (links_.player != nullptr) return links_.player;
  return ReplayPlayer::HasInstance() ? &ReplayPlayer::Instance() : nullptr;
}

int ReplaySceneOrganizer::ReplayCount() const {
  const ReplayManager* manager = Manager();
  return manager != nullptr ? static_cast<int>(manager->Replays().size()) : 0;
}

// Runs from the engine and again from Play, so subscribed_ keeps the handlers single; subscribed
// twice, each ended shot would advance the index by two. Without a player nothing is marked, and a
// later call tries again.
void ReplaySceneOrganizer::Start() {
  // The player may be made after the organizer; by the first frame both exist.
  ReplayPlayer* player = Player();
  if (player == nullptr || subscribed_) return;
  subscribed_ = true;
  subscriptions_ += player->OnReplayEndedEvent.Subscribe([this] { OnReplayEnded(); });
  subscriptions_ += player->OnDiscPottedEvent.Subscribe([this] { OnDiscPotted(); });
}

void ReplaySceneOrganizer::Play() {
  Start();  // Play may come before the first frame (tests)
  // An earlier run's music has to stop before replayMusic_ is overwritten below, since that
  // pointer is the only hold on it here.
  StopMusic();
  if (links_.world != nullptr) links_.world->SetIsReplayPause(true);
  currentReplayIndex = 0;
  if (ReplayPlayer* player = Player()) player->PlayLongShot(0);
  // With no kept shots the player has ignored the call above; nothing is announced and no music
  // starts, but the world stays held until Stop.
  if (ReplayCount() == 0) return;
  Announce(0);
  isMusicFadeOut = false;
  if (links_.playMusic) {
    replayMusic_ = links_.playMusic();
  } else if (match::UISoundScript::HasInstance()) {
    replayMusic_ = match::UISoundScript::Instance().PlayReplayMusic();
  }
  musicClip_ = replayMusic_ != nullptr ? replayMusic_->clip() : nullptr;
}

void ReplaySceneOrganizer::Stop() {
  if (links_.world != nullptr) links_.world->SetIsReplayPause(false);
  if (ReplayPlayer* player = Player()) player->SetIsPlayMode(false);
  // A shot waiting out the gap would otherwise start after the stop. Leaving play mode raises no
  // ended event, so the sequence does not advance either.
  StopAllTimers();
  StopMusic();
}

void ReplaySceneOrganizer::Announce(int index) {
  engine::log::Debug("REPLAY", "replay {}/{} at {:.2f} s", index + 1, ReplayCount(),
                     engine::Time::time());
  if (OnReplayStartedEvent.HasSubscribers()) OnReplayStartedEvent.Raise(index);
}

void ReplaySceneOrganizer::OnDiscPotted() {
  const ReplayManager* manager = Manager();
  if (manager == nullptr || currentReplayIndex < 0 || currentReplayIndex >= ReplayCount()) return;
  const ReplayManager::ReplayInstance& shot =
      *manager->Replays()[static_cast<std::size_t>(currentReplayIndex)];
  OnReplayIndexChangeEvent.Raise(shot.FinalScore, shot.FinalOpponentScore);
}

// The index moves on at once, so during the gap it already names the next shot. With three shots
// it goes to 1, then 2, and at 3 the sequence ends.
void ReplaySceneOrganizer::OnReplayEnded() {
  ++currentReplayIndex;
  if (currentReplayIndex >= ReplayCount()) return;  // the board stays as the last shot left it
  const int index = currentReplayIndex;
  StartTimer(kGapSeconds, [this, index] { PlayNext(index); });
}

void ReplaySceneOrganizer::PlayNext(int index) {
  ReplayPlayer* player = Player();
  const ReplayManager* manager = Manager();
  if (player == nullptr || manager == nullptr || index >= ReplayCount()) return;
  // Of four shots, 1 and 2 play as singles and 3 as the long shot with the fade. Shot 0 does not
  // pass through here.
  if (index == ReplayCount() - 1) {
    player->PlayLongShot(index);
    isMusicFadeOut = true;
  } else {
    player->PlayLongSingle(index);
  }
  Announce(index);
  const ReplayManager::ReplayInstance& shot = *manager->Replays()[static_cast<std::size_t>(index)];
  OnReplayIndexChangeEvent.Raise(shot.InitialScore, shot.InitialOpponentScore);
}

engine::audio::AudioSource* ReplaySceneOrganizer::Music() const {
  if (replayMusic_ == nullptr || !replayMusic_->isPlaying() || replayMusic_->clip() != musicClip_)
    return nullptr;
  return replayMusic_;
}

// The pointers are forgotten even when Music() finds nothing, so a source that has since been
// given another clip is left playing.
void ReplaySceneOrganizer::StopMusic() {
  if (engine::audio::AudioSource* music = Music()) music->Stop();
  replayMusic_ = nullptr;
  musicClip_ = nullptr;
}

void ReplaySceneOrganizer::Update() {
  if (!isMusicFadeOut) return;
  if (engine::audio::AudioSource* music = Music()) {
    // Each frame takes a share of what is left: at 60 frames per second that is 1/30, leaving
    // about 13% after one second. The volume only approaches zero; StopMusic ends the sound.
    music->SetVolume(
        engine::math::Lerp(music->volume(), 0.0f, kFadeRate * engine::Time::deltaTime()));
  }
}

}  // namespace replay
