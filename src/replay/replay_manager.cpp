/*
 * Records the bodies' positions during a shot and keeps the shots that pocketed something.
 * StartRecording creates one track per body and subscribes to pocketings, FixedUpdate appends a
 * frame to each track, and OnForceApplied marks where the strike falls among the frames.
 * EndRecording takes the shot out of currentReplayInstance, trims it and moves it to replays, or
 * drops it if nothing was pocketed. Frame indices are shared by all tracks of a shot, so frames
 * must be added and removed in all of them together.
 */
#include "replay/replay_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"
#include "match/carrom_manager.h"
#include "online/server_manager.h"

namespace replay {

namespace {

ReplayManager* instance = nullptr;

constexpr std::string_view kTag = "REPLAY";

// Left squared to spare the root; compare it only with squared limits.
float SquaredDistance(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

// ReplayInstance.

std::size_t ReplayManager::ReplayInstance::FrameCount() const {
  // The first track speaks for all of them, as RecordFrame extends every track by one.
  return ReplayObjects.empty() ? 0 : ReplayObjects.front()->PositionData.size();
}

ReplayManager::ReplayDisc* ReplayManager::ReplayInstance::TrackOf(const Body* body) const {
  for (const auto& track : ReplayObjects) {
    if (track->Disc == body) return track.get();
  }
  return nullptr;
}

std::size_t ReplayManager::ReplayInstance::MemoryBytes() const {
  // Capacities, not sizes, are counted, so memory reserved but not yet used is included.
  std::size_t bytes = sizeof(ReplayInstance) + StrikerId.capacity() +
                      PocketedDataList.capacity() * sizeof(PocketedData) +
                      ReplayObjects.capacity() * sizeof(std::unique_ptr<ReplayDisc>);
  for (const auto& track : ReplayObjects) {
    bytes += sizeof(ReplayDisc) + track->PositionData.capacity() * sizeof(ReplayData);
  }
  return bytes;
}

void ReplayManager::ReplayInstance::RecordFrame() {
  // While the player aims, only the latest frames matter: the replay starts just before
  // the strike.
  if (!IsForceApplied && FrameCount() >= kFramesBeforeStrike) {
    // Dropping the oldest frame before appending keeps a sliding window: with a limit of 3, frames
    // 1 2 3 become 2 3 4.
    for (auto& track : ReplayObjects) track->PositionData.erase(track->PositionData.begin());
  }
  for (auto& track : ReplayObjects) {
    track->PositionData.push_back({track->Disc->Position().ToVector3(), track->Disc->Visible()});
  }
}

void ReplayManager::ReplayInstance::OnForceApplied() {
  IsForceApplied = true;
  // This is the index the next recorded frame will get: with 10 frames stored it is 10, and frame
  // 9 is the last one before the strike.
  ForceAppliedIndex = static_cast<int>(FrameCount());
}

void ReplayManager::ReplayInstance::OnDiscPotted(Body& disc, Body& pocket) {
  if (disc.Type == physics::DiscType::Striker) return;  // a foul, not a moment to replay
  if (!IsRecording) {
    potted.Reset();
    return;
  }
  ReplayDisc* track = TrackOf(&disc);
  if (track == nullptr) return;
  // The latest recorded frame: 39 when 40 are stored, and -1 when there is none yet.
  track->PottedIndex = static_cast<int>(track->PositionData.size()) - 1;
  PocketedDataList.push_back({track, &pocket});
}

// Drops, from the strike up to the first pocketing, every frame in which no body moved by
// more than kStillDistanceSquared since the frame before (the striker waiting for the
// physics to take it, a slow roll with nothing happening). Each removal moves the first
// pocketing one frame earlier; later pocketings keep their recorded index. A frame before
// the first one examined is needed, so a shot struck before any frame keeps all of them.
bool ReplayManager::ReplayInstance::RemoveStillFrames() {
  if (PocketedDataList.empty() || PocketedDataList.front().Disc == nullptr) return false;
  ReplayDisc& first = *PocketedDataList.front().Disc;
  const int frames = static_cast<int>(FrameCount());
  // Tracks of unequal length would make a shared index invalid in some of them, so nothing is
  // erased unless all match.
  for (const auto& track : ReplayObjects) {
    if (static_cast<int>(track->PositionData.size()) != frames) return false;
  }
  if (ForceAppliedIndex <= 0 || first.PottedIndex >= frames) return false;

  std::size_t i = static_cast<std::size_t>(ForceAppliedIndex);
  // Each pass either raises i or lowers PottedIndex, so the loop ends. With the strike at 2, the
  // pocketing at 5 and frames 2 and 3 still, both are erased and PottedIndex becomes 3.
  while (static_cast<int>(i) < first.PottedIndex) {
    const bool moved =
        std::any_of(ReplayObjects.begin(), ReplayObjects.end(), [i](const auto& track) {
          // Frame i - 1 is the last one kept, so a slow roll adds up over erased frames until it
          // passes the limit and a frame is kept.
          return SquaredDistance(track->PositionData[i].Position,
                                 track->PositionData[i - 1].Position) > kStillDistanceSquared;
        });
    if (moved) {
      ++i;
      continue;
    }
    // i stays put because the following frame slides into its place and must be examined too.
    for (auto& track : ReplayObjects) {
      track->PositionData.erase(track->PositionData.begin() + static_cast<std::ptrdiff_t>(i));
    }
    --first.PottedIndex;
  }
  return true;
}

void ReplayManager::ReplayInstance::Finish(const std::optional<Scores>& scores) {
  // Ends the subscription whose handler holds a raw pointer to this shot. Without scores the final
  // ones keep their present values.
  potted.Reset();
  if (scores) {
    FinalScore = scores->score;
    FinalOpponentScore = scores->opponentScore;
  }
}

// ReplayManager.

ReplayManager::ReplayManager(Links links) : links_(links) {
  assert(instance == nullptr && "a ReplayManager already exists");
  instance = this;
}

ReplayManager::~ReplayManager() {
  if (instance == this) instance = nullptr;
}

ReplayManager& ReplayManager::Instance() {
  assert(instance != nullptr && "no ReplayManager has been created");
  return *instance;
}

bool ReplayManager::HasInstance() {
  return instance != nullptr;
}

physics::CollisionScript* ReplayManager::World() const {
  // An explicit link wins; otherwise the world is looked up through the match on each call, so it
  // may be null at one time and present at another.
  if (links_.world != nullptr) return links_.world;
  const match::CarromManager* m = Match();
  return m != nullptr ? m->refs.CollisionsController : nullptr;
}

match::CarromManager* ReplayManager::Match() const {
  if (links_.match != nullptr) return links_.match;
  return match::CarromManager::HasInstance() ? &match::CarromManager::Instance() : nullptr;
}

online::ServerManager* ReplayManager::Server() const {
  if (links_.server != nullptr) return links_.server;
  return online::ServerManager::HasInstance() ? &online::ServerManager::Instance() : nullptr;
}

// Empty without a server or a local player in the room. A missing opponent does not void the
// result: only the local score is filled in. Extra score is added in, so 20 and 5 give 25.
std::optional<ReplayManager::Scores> ReplayManager::RoomScores() const {
  const online::ServerManager* server = Server();
  if (server == nullptr) return std::nullopt;
  const auto local = server->Room().playersDictionary.Find(server->PlayerID());
  if (!local) return std::nullopt;
  Scores s;
  s.score = local->Score() + local->ExtraScore();
  if (const auto opponent = server->OpponentPlayer()) {
    s.opponentScore = opponent->Score() + opponent->ExtraScore();
  }
  return s;
}

ReplayManager::ReplayInstance* ReplayManager::LastReplayInstance() const {
  return replays.empty() ? nullptr : replays.back().get();
}

void ReplayManager::StartRecording() {
  match::CarromManager* m = Match();
  const match::PlayerInfoScript* turnSeat = m != nullptr ? m->TurnPlayerSeat() : nullptr;
  // With no seat in turn, nothing is started and a recording in progress carries on.
  if (turnSeat == nullptr) return;
  // A shot still being recorded is discarded here, even if it has pocketings; RestartRecording
  // calls EndRecording first to keep it.
  if (currentReplayInstance) {
    currentReplayInstance->Finish(RoomScores());
    currentReplayInstance.reset();
  }

  auto shot = std::make_unique<ReplayInstance>();
  if (physics::CollisionScript* world = World()) {
    const auto lock = world->LockBodies();
    shot->ReplayObjects.reserve(world->Discs.size());
    for (Body* body : world->Discs) {
      auto track = std::make_unique<ReplayDisc>();
      track->Disc = body;
      track->PositionData.reserve(kFramesBeforeStrike);
      shot->ReplayObjects.push_back(std::move(track));
    }
    // The pointer stays valid when the unique_ptr is moved, since the shot itself does not change
    // address. The shot also owns the subscription.
    ReplayInstance* raw = shot.get();
    shot->potted = world->OnDiscPottedEvent.Subscribe(
        [raw](Body& disc, Body& pocket) { raw->OnDiscPotted(disc, pocket); });
  }
  const Scores initial = RoomScores().value_or(Scores{});
  shot->InitialScore = initial.score;
  shot->InitialOpponentScore = initial.opponentScore;
  if (!turnSeat->StrikerId().empty()) shot->StrikerId = turnSeat->StrikerId();
  shot->IsRecording = true;
  currentReplayInstance = std::move(shot);
}

void ReplayManager::EndRecording() {
  if (!currentReplayInstance) return;
  // Emptying the member first means FixedUpdate and OnForceApplied no longer reach this shot.
  std::unique_ptr<ReplayInstance> shot = std::move(currentReplayInstance);
  shot->IsRecording = false;
  shot->Finish(RoomScores());
  if (shot->PocketedDataList.empty()) return;
  // A failed trim does not lose the shot. An index of 0 or less leaves no earlier frame to compare
  // with, so that case is not logged.
  if (!shot->RemoveStillFrames() && shot->ForceAppliedIndex > 0) {
    engine::log::Warning(kTag, "a kept shot's frames do not match its pocketing; kept untrimmed");
  }
  // The shot is not changed again: give back what its growth reserved.
  for (auto& track : shot->ReplayObjects) track->PositionData.shrink_to_fit();
  replays.push_back(std::move(shot));
}

void ReplayManager::Reset() {
  if (currentReplayInstance) currentReplayInstance->Finish(RoomScores());
  currentReplayInstance.reset();
  // Swapping with an empty vector also releases the storage, which clear() need not do. Pointers
  // obtained from LastReplayInstance dangle afterwards.
  std::vector<std::unique_ptr<ReplayInstance>>().swap(replays);
}

void ReplayManager::OnForceApplied() {
  if (currentReplayInstance && currentReplayInstance->IsRecording)
    currentReplayInstance->OnForceApplied();
}

void ReplayManager::RestartRecording() {
  // The order matters: the finished shot must be stored before StartRecording replaces it.
  EndRecording();
  StartRecording();
}

// Covers the kept shots only, not the one being recorded.
std::size_t ReplayManager::MemoryBytes() const {
  std::size_t bytes = replays.capacity() * sizeof(std::unique_ptr<ReplayInstance>);
  for (const auto& shot : replays) bytes += shot->MemoryBytes();
  return bytes;
}

void ReplayManager::FixedUpdate() {
  if (currentReplayInstance && currentReplayInstance->IsRecording)
    currentReplayInstance->RecordFrame();
}

}  // namespace replay
