// AIManagerSharpScript: the bot player of online standard matches. When a bot's seat
// becomes the active seat, every device of the room runs TakeTurn: it tries a striker spot
// in each of four slices of the bot's baseline, lists every (disc, pocket) shot it can see
// from each spot, scores them (short, straight, unblocked shots first), puts the striker
// on the spot of the best one and hands the scored list to the striker animation, which
// plays the turn for the others to watch and sends the strike to the game server.
//
// Every random draw of a turn comes from a generator reseeded with the turn's seed
// (BotSetup::turnSeed), which every device derives from the same room state, so every
// device reaches the same choices. The geometry is single precision on the bodies'
// fixed-point positions.
//
// Dependencies: engine (Component, Random), physics, shot (striker, arrow), match
// (CarromFormat), ai (geometry, AIStrikerAnimationScript). Threads: main thread only.
#pragma once

#include <optional>
#include <vector>

#include "ai/bot_setup.h"
#include "ai/striker_position_disc_data.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"

namespace ai {

class AIStrikerAnimationScript;

class AIManagerSharpScript : public engine::Component {
 public:
  using Body = physics::DiscPhysicsObjectScript;
  using Candidate = StrikerPositionDiscData;

  static constexpr int kFirstSlice = 2;           ///< the first baseline slice tried
  static constexpr int kLastSlice = 5;            ///< the last one
  static constexpr int kMaxSpotRedraws = 10;      ///< redraws of an overlapping spot per slice
  static constexpr float kBlockedPenalty = 4.0f;  ///< times X added to a blocked disc's score

  AIManagerSharpScript(BotSetup setup, AIStrikerAnimationScript* animation);

  /// One bot turn; the two indices go to the animation, which counts consecutive turns.
  void TakeTurn(int prevTurnIndex, int currentTurnIndex);
  /// The animation's streak starts again (a new turn index from the server).
  void Reset();
  /// Stops the bot's timer routines and its animation.
  void Stop();

  /// The spot search of slice `k` (1 to 5): a free spot on the turn seat's baseline, drawn
  /// again while it overlaps a disc; false after the tenth redraw still overlaps.
  bool PlaceTheStriker(int k, engine::Vec3& strikerPosition);
  /// Adds the candidates of one spot. The second argument is not used.
  void GetAngleAndForce(engine::Vec3 strikerCurrentPosition, engine::Vec3 strikerTargetPosition);
  /// Adds the candidates of `disc` from one spot: one per pocket the disc can be struck
  /// towards from it. True when some candidate's cut is better than square.
  bool CheckTheDiscAgainstAllThePockets(Body& disc, engine::Vec3 strikerCurrentPosition);
  /// The ghost-ball point for (disc, pocket) and the unit direction from the spot to it.
  engine::Vec3 GetAngleAndPositionValues(const Body& disc, const Body& pocket,
                                         engine::Vec3 strikerCurrentPosition,
                                         engine::Vec3& strikerTargetPosition) const;
  /// Scores and sorts the candidates, best first; backwards cuts are dropped.
  void AddWeightage();
  /// The fallback candidate from `strikerCurrentPosition`: the first eligible disc struck
  /// straight, into the pocket most in line. None without an eligible disc.
  std::optional<Candidate> ErrorData(engine::Vec3 strikerCurrentPosition,
                                     engine::Vec3 strikerTargetPosition) const;
  /// The pocket most in line with a shot from `strikerPosition` through `disc`.
  Body* PocketInDirection(engine::Vec3 strikerPosition, const Body& disc) const;
  /// The unpotted, visible bodies whose kind the rule allows, in the board's order.
  std::vector<Body*> GetAvailableDiscs() const;
  /// As the offline opponent's: a body within the two starting radii of the spot.
  bool StrikerHitTest(engine::Vec3 strikerPosition) const;
  /// The turn seat's own default spot, used when every slice fails.
  engine::Vec3 SeatDefaultSpot() const;

  /// The animation that plays the chosen shot (may be set after creation).
  void SetAnimation(AIStrikerAnimationScript* animation) { animation_ = animation; }
  /// The generator of the bot's draws (the animation shares it).
  engine::Random& random() { return random_; }

  std::vector<Candidate> StrikerPositionDataMainList;  ///< the candidates of this turn
  engine::Vec3 StrikerMinPosition{0};  ///< baseline ends, as the last spot search left them
  engine::Vec3 StrikerMaxPosition{0};
  float totalDragPositions = 5.0f;                       ///< number of baseline slices
  int dragPositionIndex = 1;                             ///< not used by the search
  std::vector<engine::Vec3> intersectingDiscsPositions;  ///< discs whose path is blocked
  bool bStrikerPlacement = false;
  bool bStrikerRotation = false;

 private:
  int TurnAngle() const;
  float StrikerHeight() const;
  float HalfWidth() const;  // X: the half-size along x of the board's bounds

  BotSetup setup_;
  AIStrikerAnimationScript* animation_;
  engine::Random random_;
};

}  // namespace ai
