// UISoundScript: named sound effects over the controller's pool.
#include "match/ui_sound_script.h"

#include <cassert>

#include "match/carrom_manager.h"

namespace match {

namespace {
// Set by the constructor and cleared by the destructor. It owns nothing and has no lock, so it
// relies on use from the main thread.
UISoundScript* instance = nullptr;
}

UISoundScript::UISoundScript(CarromManager* manager) : manager_(manager) {
  assert(instance == nullptr && "a UISoundScript already exists");
  instance = this;
}

UISoundScript::~UISoundScript() {
  // The check keeps an object that is not the registered one from clearing another's registration
  // when it goes.
  if (instance == this) instance = nullptr;
}

UISoundScript& UISoundScript::Instance() {
  assert(instance != nullptr && "no UISoundScript has been created");
  return *instance;
}

bool UISoundScript::HasInstance() {
  return instance != nullptr;
}

void UISoundScript::LoadGeneratedSounds() {
  using engine::audio::AudioClip;
  TurnSound = AudioClip::LoadSound("turn_chime");
  ErrorSound = AudioClip::LoadSound("error_buzz");
  QueenSound = AudioClip::LoadSound("queen_fanfare");
  WinSound = AudioClip::LoadSound("win_jingle");
  WaitSound = AudioClip::LoadSound("waiting_loop");
  ReplayMusic = AudioClip::LoadSound("replay_music");
}

engine::audio::AudioSource* UISoundScript::Play(const engine::audio::AudioClipPtr& clip,
                                                bool loop) {
  // The manager is looked up at each play, so an object built without one starts to sound once a
  // CarromManager exists. A manager given to the constructor wins over the scene's; it is not
  // owned and must outlive its use here.
  CarromManager* manager =
      manager_ != nullptr ? manager_
                          : (CarromManager::HasInstance() ? &CarromManager::Instance() : nullptr);
  if (manager == nullptr) return nullptr;
  return manager->PlayAudio(clip, 1.0f, loop);
}

engine::audio::AudioSource* UISoundScript::PlayTurnSound() {
  return Play(TurnSound, false);
}
engine::audio::AudioSource* UISoundScript::PlayErrorSound() {
  return Play(ErrorSound, false);
}
engine::audio::AudioSource* UISoundScript::PlayQueenSound() {
  return Play(QueenSound, false);
}
engine::audio::AudioSource* UISoundScript::PlayWinSound() {
  return Play(WinSound, false);
}
engine::audio::AudioSource* UISoundScript::PlayWaitSound() {
  // The one sound that loops: the caller needs the returned source to end it.
  return Play(WaitSound, true);
}
engine::audio::AudioSource* UISoundScript::PlayReplayMusic() {
  return Play(ReplayMusic, false);
}

}  // namespace match
