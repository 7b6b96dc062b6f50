// ArrowScript: the aim arrow behind the striker. It holds the aim direction, follows the
// striker, draws the predicted path of the shot up to the first disc or wall the striker
// would touch, and, when a disc comes first, the directions in which striker and disc
// leave that contact, computed with the physics world's own collision response. When the
// power control is released it turns the power into a force and starts the shot. It also
// hands the local player's aim to the game-server client, and offers the line-of-sight
// test the computer opponents aim with.
//
// Aim angle: a rotation r (degrees) is the shot direction (cos r, 0, sin r) in the board's
// x-z plane; the arrow's yaw is 180 - r and it stands 0.75 units behind the striker.
//
// Dependencies: engine (Component, Event, math), physics (bodies, world, BoundaryScript),
// shot (StrikerScript, ShotContext, trajectory sweeps, presentation data).
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "physics/fix_vector3.h"
#include "physics/shot_strength.h"
#include "shot/shot_context.h"
#include "shot/shot_presentation.h"
#include "shot/trajectory_sweep.h"

namespace shot {

class StrikerScript;

class ArrowScript : public engine::Component {
 public:
  using DiscCollisionTrajectoryData = shot::DiscCollisionTrajectoryData;
  using Body = physics::DiscPhysicsObjectScript;

  /// Distance from the striker's centre to the arrow, scene units.
  static constexpr float kArrowDistance = 0.75f;
  /// Turning speed factors of RotationIncrement: finer while a disc is in the path.
  static constexpr float kFineTurn = 0.75f;
  static constexpr float kCoarseTurn = 2.0f;

  explicit ArrowScript(ShotContext& context);
  ~ArrowScript() override;

  StrikerScript* striker = nullptr;  ///< the main striker (set before the first frame)

  // What the presentation draws (scene coordinates).
  ShotLine lineRenderer;                ///< the arrow's own line, arrow to striker
  ShotLine StrikerLineRenderer;         ///< preview path, striker to predicted contact
  ShotMarker SphereProjectionRenderer;  ///< ghost striker at the predicted contact
  ShotLine StrikerAngleLineRenderer;    ///< striker's direction after the contact
  ShotLine DiscAngleLineRenderer;       ///< disc's direction after the contact

  physics::FixVector3 collisionPoint;  ///< predicted striker centre at first contact, board frame
  int CollidedDiscsCount() const { return collidedDiscsCount; }
  float DefaultYPosition() const { return defaultYPosition; }

  /// The aim angle in degrees.
  float Rotation() const { return rotation; }
  /// Applies `value` only while a striker exists and its line drawing is enabled.
  void SetRotation(float value);
  void ApplyRotation(float value);
  /// The aim after a reset at the seat spot `spot` of seat `seatAngle`: the seat angle
  /// + 180, turned half round when that would aim at the shooter's own frame rather than
  /// across the board (which depends on where the board puts seat 0).
  float FacingAcross(engine::Vec3 spot, int seatAngle) const;
  /// One step of swipe aiming: turns by k x value x dragSpeed x 10 degrees, k = 0.75
  /// while the preview meets a disc and 2 otherwise. Ignored while the striker is dragged.
  void RotationIncrement(float value, float dragSpeed);

  /// The striker's HitRegion moved: the arrow follows with its direction unchanged.
  void OnStrikerDragEvent(engine::Vec3 position);
  void OnDragFunc(engine::Vec3 position, bool recalculateDir);
  void ApplyDrag(engine::Vec3 position, bool recalculateDir);
  /// Beside the striker (0.4 units to its right), unturned; with `drawLines` the aim is
  /// recomputed from there.
  void ResetToDefaultPosition(bool drawLines);

  /// Shows the path, the own line and the ghost (and, after a disc hit, the two
  /// after-contact lines) when `value`, the screen allows it and the striker's spot is
  /// valid; the getter tells whether the own line is shown.
  bool ShowLinRenderers() const { return lineRenderer.shown; }
  void SetShowLinRenderers(bool value);

  bool Enabled() const { return enabled; }
  /// Stores the flag and shows or hides the arrow's scene object.
  void SetEnabled(bool value);

  /// Draws the preview and returns the body the striker would touch first (null for a
  /// wall or nothing). `fromServer` is not used.
  Body* LineDrawing(bool fromServer = false);
  /// Turns `power` (0..1) into a force of up to maxSpeed along the aim, starts the shot on
  /// the main striker and puts the arrow back beside it.
  void AddForceAndSetToDefault(float power);

  /// Whether `target` can be struck along `dir` from the striker: no other body within
  /// 60 degrees of the target's direction is met sooner. `collisionPoint` receives the
  /// striker's centre at contact when the target itself is met along `dir`.
  bool IsDiscInSight(const Body& target, engine::Vec3 dir, engine::Vec3& collisionPoint) const;
  /// The same from `basePosition` for a body `baseDisc` (its radius and height are used).
  bool IsDiscInSight(engine::Vec3 basePosition, const Body& baseDisc, const Body& target,
                     engine::Vec3 dir, engine::Vec3& collisionPoint) const;

  engine::Vec3 dir{0};  ///< unit vector from the arrow towards the striker: the shot direction
  float maxSpeed = physics::kFullPowerSpeed;  ///< striker speed at full power, units per step
  bool isStrikerDragged = false;
  engine::Vec3 origPosition{0};  ///< the arrow's position after the last reset

 protected:
  void Start() override;
  void Update() override;

 private:
  // Shows or hides the lines per the striker's IsLineDrawingEnabled.
  void UpdateLineVisibility();
  void PlaceBehindStriker();
  void HideResultantLines();
  void DrawResultantLines(Body& disc, engine::Vec3 contact, engine::Vec3 shotDirection);
  bool ScreenShowsLines() const;
  physics::CollisionScript* MainWorld() const { return context_.MainWorld(); }
  engine::Vec3 BoardCentre() const;

  ShotContext& context_;
  int collidedDiscsCount = 0;
  float defaultYPosition = 0.0f;
  float rotation = 0.0f;
  bool enabled = true;
  bool showResultantAnglesLineRenderers = false;
  std::vector<DiscCollisionTrajectoryData> hits_;  // reused by every preview
  engine::SubscriptionBag subscriptions_;
};

}  // namespace shot
