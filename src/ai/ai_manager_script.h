// AIManagerScript: the computer opponent of offline standard matches. Handed a turn, it
// waits, glides the striker to a random free spot on its seat's baseline, chooses a disc
// and a pocket by the ghost-ball rule (aim the striker at the point from which the disc
// would run straight into the pocket), sweeps the aim arrow visibly onto that aim and
// shoots through the striker's own entry, as a person would, sending nothing to a server.
// The geometry is single precision on the bodies' fixed-point positions; only the final
// force becomes Fixed, and the shot itself is then the physics world's.
//
// Turn: idle -> placing (0.5 s wait, then the glide) -> aiming (0.5 s wait, then the
// arrow sweep) -> shooting (0.5 s wait, then the shot) -> idle. Stop() ends any stage.
//
// Dependencies: engine (Component, timer routines, Random, Time), physics (bodies, world),
// shot (StrikerScript, ArrowScript), match (OfflineOpponent, CarromFormat, IAIRule).
// Threads: main thread only. The waits are timer routines of this component (game time);
// the glide and the sweep advance in FixedUpdate.
#pragma once

#include <functional>
#include <vector>

#include "ai/ai_manager_setup.h"
#include "engine/component.h"
#include "engine/math.h"
#include "match/offline_opponent.h"
#include "physics/disc_physics_object_script.h"
#include "physics/fix_vector3.h"

namespace ai {

/// The force factor of a cut whose straightness (the cosine between the striker's path
/// and the disc's path to the pocket) is `c`: thin cuts need more pace, nearly straight
/// shots less.
float CutForceFactor(float c);

class AIManagerScript : public engine::Component, public match::OfflineOpponent {
 public:
  using Body = physics::DiscPhysicsObjectScript;

  /// One disc and one pocket it might go into.
  struct DiscPocketDistanceData {
    DiscPocketDistanceData(Body& disc, Body& pocket);
    float Distance;  ///< between the disc's and the pocket's centres, board units
    Body* Disc;
    Body* Pocket;
  };

  static constexpr float kStageWait = 0.5f;         ///< seconds before each stage
  static constexpr float kGlideRate = 5.0f;         ///< fraction of the gap closed per second
  static constexpr float kArrivalDistance = 0.01f;  ///< the glide ends closer than this
  static constexpr float kAimTolerance = 2.0f;      ///< degrees; the sweep ends closer than this
  static constexpr int kMaxSpotRedraws = 20;        ///< redraws of an overlapping spot
  static constexpr float kSpotFractionMin = 0.15f;  ///< spots keep off the baseline's ends
  static constexpr float kSpotFractionMax = 0.85f;
  static constexpr int kArrowOffsetMin = 30;  ///< degrees; the sweep starts this far off,
  static constexpr int kArrowOffsetMax = 70;  ///< up to (not including) this

  explicit AIManagerScript(AIManagerSetup setup);

  // match::OfflineOpponent. The turn indices are not used.
  void TakeTurn(int prevTurnIndex, int currentTurnIndex) override;
  void Stop() override;

  /// True when an unpotted body of the board other than the striker lies, in the board
  /// plane, within its starting radius plus the striker's of `strikerPosition`.
  bool StrikerHitTest(engine::Vec3 strikerPosition) const;
  /// Draws a spot on the turn seat's baseline, redrawing while it overlaps a disc (at most
  /// kMaxSpotRedraws times, then the last draw stands), and turns the arrow across the
  /// board from it. The height is the striker object's.
  engine::Vec3 ChooseStrikerPosition();

  /// The unpotted bodies whose kind the rule format allows, in the board's order; empty
  /// without a format or a rule.
  std::vector<Body*> GetAvailableDiscs() const;
  /// Every (available disc, pocket) pair, disc by disc and pocket by pocket, sorted by
  /// Distance, nearest first; equal distances keep that order.
  std::vector<DiscPocketDistanceData> GetClosestDiscs() const;
  /// The ghost-ball aim: `target` receives the striker centre that sends the disc straight
  /// at the pocket; the result is the unit direction from the striker to it.
  engine::Vec3 GetAngleAndPositionValues(const DiscPocketDistanceData& pair,
                                         engine::Vec3& target) const;
  engine::Vec3 GetAngleAndPositionValues(const Body& disc, const Body& pocket,
                                         engine::Vec3& target) const;
  /// The shot: its force (the striker's initial velocity, at most the aim arrow's
  /// full-power speed), and in `target` the striker centre at first contact. (0, 1, 0)
  /// when no disc may be aimed at.
  engine::Vec3 GetAngleAndForce(engine::Vec3& target);
  /// The straightest pocket that `disc` can be struck into from the striker's spot. True
  /// when some visible cut is not backwards; `angle` and `strikerPosition` then hold its
  /// direction and target. Otherwise they hold the first visible candidate's, if any.
  bool CheckTheDiscAgainstAllThePockets(const Body& disc, engine::Vec3& angle,
                                        engine::Vec3& strikerPosition) const;

  bool bStrikerPlacement = false;         ///< the striker is gliding to its spot
  bool bStrikerRotation = false;          ///< the arrow is turning onto the aim
  engine::Vec3 strikerFinalPosition{0};   ///< the chosen spot, scene coordinates
  engine::Vec3 collisionPoint{0};         ///< the striker's aim point, handed to the shot
  physics::FixVector3 finalForce;         ///< the shot's force
  float finalRotation = 0.0f;             ///< the aim angle of finalForce, degrees
  engine::Vec3 StrikerTargetPosition{0};  ///< scratch contact point of the sight tests
  /// How the chosen shot (force, contact point) is played. Unset, it goes through the
  /// striker on this board and nowhere else (offline); an online seat sends it on too.
  std::function<void(const physics::FixVector3& force, const physics::FixVector3& point)>
      shotDelivery;

 protected:
  void FixedUpdate() override;

 private:
  // The three stages that follow a wait.
  void PlaceStriker();
  void Aim();
  void Shoot();
  // Per fixed step while the matching flag is set.
  void GlideStriker(float dt);
  void SweepArrow(float dt);

  engine::Random& Rng() const;
  int TurnAngle() const;
  engine::Vec3 StrikerPosition() const;

  AIManagerSetup setup_;
  float sweepRotation_ = 0.0f;  // the arrow's angle during the sweep, degrees
};

}  // namespace ai
