// ReplayManager: records the shots of a match for the replay screen. Once per fixed step
// the shot being recorded takes one frame of every body of the main board (its position
// in the board frame and whether it is shown). Before the striker is struck only the
// latest 21 frames are kept, so a player who takes long to aim costs nothing; after the
// strike every step is kept until the turn is decided. A shot that pocketed something
// (the striker does not count) is kept in Replays with its pocketings and the scores
// before and after it; the steps after the strike in which nothing moved, up to the first
// pocketing, are dropped so the replay gets to the point. Nothing is stored or sent.
//
// The match controller ends and restarts the recording after every decided shot and the
// striker reports its strike (match::ShotRecording); the screen manager resets and starts
// it when the game screen is shown and ends it when the match is left.
// One ReplayManager exists in the scene (ReplayManager::Instance).
// Dependencies: engine (Component, Event), physics (world, bodies), match (controller's
// turn seat, ShotRecording), online (room scores). Threads: main thread only; bodies are
// read through their locked accessors while the board steps on its worker.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "match/match_server_events.h"
#include "physics/collision_script.h"

namespace match {
class CarromManager;
}
namespace online {
class ServerManager;
}

namespace replay {

class ReplayManager : public engine::Component, public match::ShotRecording {
 public:
  using Body = physics::DiscPhysicsObjectScript;

  /// Frames kept per body before the striker is struck.
  static constexpr std::size_t kFramesBeforeStrike = 21;
  /// A body that moved by more than this squared distance (board units²) since the frame
  /// before makes a frame worth keeping.
  static constexpr float kStillDistanceSquared = 0.15f;

  /// One body at one step.
  struct ReplayData {
    engine::Vec3 Position{0.0f};  ///< board frame, board units
    bool Visible = true;
  };

  /// The frames of one body during one shot. Every track of a shot has the same number
  /// of frames; frame k of every track was taken at the same step.
  struct ReplayDisc {
    Body* Disc = nullptr;
    std::vector<ReplayData> PositionData;  ///< oldest first
    int PottedIndex = 0;  ///< the last frame recorded before the body's pocketing was reported
  };

  /// A pocketing: the body's track and the pocket it fell into.
  struct PocketedData {
    ReplayDisc* Disc = nullptr;
    Body* Pocket = nullptr;
  };

  /// The scores of the local player and the opponent.
  struct Scores {
    int score = 0;
    int opponentScore = 0;
  };

  /// One shot.
  class ReplayInstance {
   public:
    std::vector<PocketedData> PocketedDataList;  ///< in reporting order; [0] drives playback
    std::vector<std::unique_ptr<ReplayDisc>> ReplayObjects;  ///< one per body, in body order
    int ForceAppliedIndex = 0;  ///< frames that existed when the striker was struck
    std::string StrikerId = "s001";
    int InitialScore = 0, InitialOpponentScore = 0;
    int FinalScore = 0, FinalOpponentScore = 0;
    bool IsForceApplied = false;
    bool IsRecording = false;

    /// Frames of the first track (every track has as many).
    std::size_t FrameCount() const;
    /// The track of `body`, or nullptr.
    ReplayDisc* TrackOf(const Body* body) const;
    /// Bytes held by the frames and the lists (capacity, not size).
    std::size_t MemoryBytes() const;

    // Recording; ReplayManager drives these.
    void RecordFrame();
    void OnForceApplied();
    void OnDiscPotted(Body& disc, Body& pocket);
    /// Drops the still frames between the strike and the first pocketing; returns false
    /// (frames untouched) when the tracks do not hold what the pocketing says.
    bool RemoveStillFrames();
    /// Ends the pocketing subscription and takes the final scores, if any.
    void Finish(const std::optional<Scores>& scores);

    engine::Subscription potted;
  };

  struct Links {
    physics::CollisionScript* world = nullptr;  ///< the main board
    /// nullptr: the scene's CarromManager and ServerManager, when they exist.
    match::CarromManager* match = nullptr;
    online::ServerManager* server = nullptr;
  };

  ReplayManager() = default;
  explicit ReplayManager(Links links);
  ~ReplayManager() override;

  /// The scene's ReplayManager. Asserts that one exists.
  static ReplayManager& Instance();
  static bool HasInstance();

  /// Kept shots of the current match, oldest first.
  const std::vector<std::unique_ptr<ReplayInstance>>& Replays() const { return replays; }
  /// The last kept shot, or nullptr.
  ReplayInstance* LastReplayInstance() const;
  /// The shot being recorded, or nullptr.
  ReplayInstance* CurrentReplayInstance() const { return currentReplayInstance.get(); }

  /// Begins a new shot (nothing while no seat has the turn); a shot being recorded is
  /// dropped.
  void StartRecording();
  /// Ends the current shot and keeps it when something was pocketed.
  void EndRecording();
  /// Drops every kept shot and the current one.
  void Reset();

  // match::ShotRecording.
  void OnForceApplied() override;
  void RestartRecording() override;

  /// Bytes held by the kept shots.
  std::size_t MemoryBytes() const;

 protected:
  void FixedUpdate() override;

 private:
  physics::CollisionScript* World() const;
  match::CarromManager* Match() const;
  online::ServerManager* Server() const;
  /// The local player's and the opponent's scores, or nothing when the room has no entry
  /// for the local player.
  std::optional<Scores> RoomScores() const;

  Links links_;
  std::vector<std::unique_ptr<ReplayInstance>> replays;
  std::unique_ptr<ReplayInstance> currentReplayInstance;
};

}  // namespace replay
