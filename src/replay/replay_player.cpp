/*
 * Plays a kept shot by moving the board's own bodies. Begin picks the shot, prepares striker and
 * camera and sets the start frame; FixedUpdate then advances currentIndex and lerpValue, which
 * together give the point between two recorded frames that ShowFrame draws. EndShot leaves play
 * mode and tells the subscribers. The shot is borrowed from the manager, so it has to stay kept
 * there for as long as it plays.
 */
#include "replay/replay_player.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "match/game_manager.h"
#include "match/root_seams.h"
#include "physics/renderer.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace replay {

namespace {
ReplayPlayer* instance = nullptr;
}  // namespace

ReplayPlayer::ReplayPlayer(Links links) : links_(links) {
  assert(instance == nullptr && "a ReplayPlayer already exists");
  instance = this;
  cameraPlacement_ =
      std::make_unique<ReplayCameraPlacement>(links_.camera, links_.world, links_.random);
}

ReplayPlayer::~ReplayPlayer() {
  if (instance == this) instance = nullptr;
}

ReplayPlayer& ReplayPlayer::Instance() {
  assert(instance != nullptr && "no ReplayPlayer has been created");
  return *instance;
}

bool ReplayPlayer::HasInstance() {
  return instance != nullptr;
}

void ReplayPlayer::Awake() {
  if (cameraPlacement_->random == nullptr)
    cameraPlacement_->random = &gameObject().engine().random();
}

ReplayManager* ReplayPlayer::Manager() const {
  if (links_.manager != nullptr) return links_.manager;
  return ReplayManager::HasInstance() ? &ReplayManager::Instance() : nullptr;
}

void ReplayPlayer::PlayLongShot(int index) {
  Begin(index, true);
}

void ReplayPlayer::PlayLongSingle(int index) {
  Begin(index, false);
}

// A missing manager or an index outside Replays returns false with the previous shot and play mode
// untouched, although the rate and the in-between position are already reset.
bool ReplayPlayer::Begin(int index, bool longShot) {
  isPottedDataDispatched = false;
  lerpSpeed = 1.0f;
  lerpValue = 0.0f;
  const ReplayManager* manager = Manager();
  if (manager == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= manager->Replays().size())
    return false;
  currentReplayInstance = manager->Replays()[static_cast<std::size_t>(index)].get();
  PrepareShot();
  bCloseCircuitCamera = longShot;
  // ForceAppliedIndex is a count, so it is also the index of the first frame after the strike: 21
  // starts playback at 18, and 2 would give -1, which is raised to 0.
  currentIndex = std::max(currentReplayInstance->ForceAppliedIndex - kLeadInFrames, 0);
  cameraPlacement_->CameraPosition(currentReplayInstance);
  if (longShot) {
    cameraPlacement_->CameraPosition4();
  } else {
    cameraPlacement_->RandomCameraPosition();
  }
  isPlayMode = true;
  return true;
}

void ReplayPlayer::PrepareShot() {
  isPottedDataDispatched = false;
  if (links_.arrow != nullptr) links_.arrow->SetShowLinRenderers(false);
  lerpValue = 0.0f;
  match::StrikerCatalogue* catalogue = links_.strikerCatalogue;
  if (catalogue == nullptr && match::GameManager::HasInstance()) {
    catalogue = match::GameManager::Instance().inAppStrikerManager();
  }
  if (catalogue != nullptr) catalogue->ApplyStrikerID(currentReplayInstance->StrikerId);
  if (links_.striker != nullptr) links_.striker->ShowTrail();
}

// One step of playback:
//  1. the rate slows toward kSlowestSpeed; 2. the position between frames advances, at
//  most one frame per step; 3. the camera glides; 4. a long shot cuts to the pocket
//  shortly before the first pocketing; 5. the pocketing moment is announced once;
//  6. past the end the shot stops with the bodies where they are; 7. otherwise every
//  body is placed between its two frames and shown as it was.
void ReplayPlayer::FixedUpdate() {
  if (!isPlayMode || currentReplayInstance == nullptr) return;
  const ReplayManager::ReplayInstance& shot = *currentReplayInstance;
  const float dt = engine::Time::fixedDeltaTime();

  // The test comes before the shrinking, so the rate settles just under the limit, at about 0.447.
  if (lerpSpeed > kSlowestSpeed) lerpSpeed *= kSlowDown;
  lerpValue += lerpSpeed * kFramesPerSecond * dt;
  // The remainder is carried into the next frame: 0.7 plus 0.45 becomes 0.15 of the following one,
  // so the motion has no jump.
  if (lerpValue >= 1.0f) {
    lerpValue -= 1.0f;
    ++currentIndex;
  }
  cameraPlacement_->Update(currentIndex);

  // front() needs at least one pocketing, which holds because EndRecording keeps a shot only when
  // something was pocketed.
  const int pottedIndex = shot.PocketedDataList.front().Disc->PottedIndex;
  // With the pocketing at frame 40 the cut comes at 25 and playback goes on from 23. The flag must
  // be cleared, or reaching 25 again would cut and step back without end.
  if (bCloseCircuitCamera && currentIndex >= pottedIndex - kCloseUpFrames) {
    bCloseCircuitCamera = false;
    currentIndex = std::max(currentIndex - kCloseUpStepBack, 0);
    cameraPlacement_->CameraPositionPocketFocus();
  }
  if (!isPottedDataDispatched && currentIndex >= pottedIndex) {
    isPottedDataDispatched = true;
    OnDiscPottedEvent.Raise();
  }
  const int frames = static_cast<int>(shot.FrameCount());
  // ShowFrame also reads the frame after the current one, so 60 frames play up to index 58. The
  // announcement stands before this test, so a pocketing in the last frame is still reported.
  if (currentIndex > frames - 2 || currentIndex > pottedIndex + kFramesAfterPocketing) {
    EndShot();
    return;
  }
  for (const auto& track : shot.ReplayObjects) ShowFrame(*track);
}

void ReplayPlayer::ShowFrame(const ReplayManager::ReplayDisc& track) {
  const auto i = static_cast<std::size_t>(currentIndex);
  if (track.Disc == nullptr || i + 1 >= track.PositionData.size()) return;
  const ReplayManager::ReplayData& from = track.PositionData[i];
  const ReplayManager::ReplayData& to = track.PositionData[i + 1];
  const engine::Vec3 p = engine::math::Lerp(from.Position, to.Position, lerpValue);
  if (links_.world != nullptr)
    track.Disc->transform().SetPosition(links_.world->ConvertToTransformPosition(p));
  // The renderer is switched directly, leaving the body's own Visible() for EndShot to restore.
  if (auto* renderer = track.Disc->gameObject().GetComponent<physics::Renderer>())
    renderer->SetShown(from.Visible);
  if (track.Disc->Shadow != nullptr) track.Disc->Shadow->SetShown(from.Visible);
}

// Play mode is cleared before the event is raised, so a subscriber that starts another shot from
// its handler is not switched off again.
void ReplayPlayer::EndShot() {
  isPlayMode = false;
  // The bodies' renderers show the bodies' own state again.
  for (const auto& track : currentReplayInstance->ReplayObjects) {
    if (track->Disc != nullptr) track->Disc->SetVisible(track->Disc->Visible());
  }
  OnReplayEndedEvent.Raise();
}

}  // namespace replay
