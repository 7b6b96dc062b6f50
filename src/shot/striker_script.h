// StrikerScript: the striker's scene component, on the same object as the striker's
// physics body. It keeps the striker on the current seat's baseline while the player
// drags it and flags a spot that overlaps a disc; it puts the striker back on its seat's
// spot after every turn; it starts a shot, first rounding every value the shot depends on
// (the striker's start, the force, the first-contact point and, when the shot is sent,
// every body's position) through the float transport form, so the shooting device plays
// exactly what the other devices will receive; and it replays shots received from the
// game server or sends a bot's shot.
//
// Dependencies: engine (Component, GameObject, Event, DiscRenderer's materials), physics (bodies,
// world), shot (ShotContext, StrikeSender, DragSource, TrailEffect, ArrowScript). Threads: main
// thread only. Body writes go through the bodies' locked accessors; the world is paused while a
// shot's positions are written so no step sees half of them.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/render/material.h"
#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "physics/fix_vector3.h"
#include "shot/drag_source.h"
#include "shot/shot_context.h"
#include "shot/shot_presentation.h"
#include "shot/strike_sender.h"

namespace engine {
class GameObject;
}

namespace physics {
struct BoardScene;
}

namespace shot {

class ArrowScript;

class StrikerScript : public engine::Component, public physics::WorldStriker {
 public:
  explicit StrikerScript(ShotContext& context);
  ~StrikerScript() override;

  // Scene references, set before the first frame.
  DragSource* HitRegion = nullptr;  ///< the touch region whose drags move the striker
  engine::GameObject* StrikerRangePoint1 = nullptr;  ///< baseline ends of seats 0 and 180 (z)
  engine::GameObject* StrikerRangePoint2 = nullptr;
  engine::GameObject* StrikerVerticalRangePoint1 = nullptr;  ///< seats 90 and 270 (x)
  engine::GameObject* StrikerVerticalRangePoint2 = nullptr;
  /// Takes the four baseline end points of `board`.
  void SetRangePoints(const physics::BoardScene& board);
  engine::GameObject* Wave = nullptr;                ///< tutorial wave effect; may be null
  engine::GameObject* StrikerErrorSymbol = nullptr;  ///< shown while overlapping; may be null
  ArrowScript* Arrow = nullptr;                      ///< the aim arrow that follows this striker
  TrailEffect* particleSystem = nullptr;             ///< the trail; may be null
  /// The striker's looks, which the striker catalogue rewrites: by default the top and
  /// side materials of the DiscRenderer on the striker's object (null without one).
  engine::Material* TopMaterial = nullptr;
  engine::Material* SideMaterial = nullptr;
  bool IsTrail = false;            ///< the chosen striker has a trail
  bool isOpponentStriker = false;  ///< the arcade opponent's striker: no overlap check

  // Baseline ends, scene coordinates, read once at start.
  engine::Vec3 StrikerRange1Vector3() const { return StrikerRange1Vec3; }
  engine::Vec3 StrikerRange2Vector3() const { return StrikerRange2Vec3; }
  engine::Vec3 StrikerVerticalRange1Vector3() const { return StrikerVerticalRange1Vec3; }
  engine::Vec3 StrikerVerticalRange2Vector3() const { return StrikerVerticalRange2Vec3; }

  /// The aim preview may be drawn and the striker placed. Setting raises
  /// OnLineDrawingEnableChangedEvent.
  bool IsLineDrawingEnabled() const { return isLineDrawingEnabled; }
  void SetIsLineDrawingEnabled(bool value);

  physics::DiscPhysicsObjectScript* PhysicsObject() const { return physicsObject; }
  /// The striker's scene position as last reported by its body.
  engine::Vec3 TransformPosition() const { return transformPosition; }
  /// The striker overlaps a disc at its current spot.
  bool IsCollisionWithDisc() const { return isCollisionWithDisc; }

  const std::vector<engine::Color>& TrailColors() const { return trailColors; }
  /// Stores the list and copies its colours, in order, into the trail's colour keys (as
  /// many as both have).
  void SetTrailColors(std::vector<engine::Color> colors);
  /// Plays the trail if IsTrail, else stops it.
  void ShowTrail();

  /// A drag of the HitRegion to the scene point `position`.
  void OnDragEvent(engine::Vec3 position);
  /// Places the striker on the baseline of the seat with angle `seatAngle` (the current
  /// player's seat when empty), then runs the overlap check.
  void ApplyDrag(engine::Vec3 position, std::optional<int> seatAngle = std::nullopt);
  /// Flags (error marker, the display's striker-position error, hidden aim lines) a spot
  /// closer to any body than the sum of their starting radii; clears the flag otherwise.
  void CheckCollisionWithDiscsWhileDragging();
  /// Back to the current seat's spot with line drawing on, the arrow facing across.
  void Reset() override;

  /// Starts a shot on the main board (AddForceApply).
  void AddForce(const physics::FixVector3& force, const physics::FixVector3& collisionPoint,
                bool dispatchToServer);
  /// Starts a shot on `world`.
  void AddForce(const physics::FixVector3& force, const physics::FixVector3& collisionPoint,
                physics::CollisionScript& world, bool dispatchToServer);
  /// Rounds every value through the transport form, optionally sends the strike message
  /// with every body's position, arms the world's first-contact snap and gives the
  /// striker its velocity (y always 0).
  void AddForceApply(physics::FixVector3 force, physics::FixVector3 collisionPoint,
                     physics::CollisionScript& world, bool dispatchToServer);
  /// Replays a shot received from the game server: raw values carried as floats. The
  /// striker is placed by its own entry in `positions`; bodies past the end of the list
  /// keep their state.
  void OnStrike(engine::Vec3 position, engine::Vec3 collisionPoint, engine::Vec3 force,
                const std::vector<DiscPositionAndPotStatus>& positions,
                physics::CollisionScript& world);
  /// Sends a bot's shot with every body's rounded position; plays nothing (the shot is
  /// played when the server sends it back).
  void DispatchToServerBD(const physics::FixVector3& force,
                          const physics::FixVector3& collisionPoint,
                          physics::CollisionScript& world);

  engine::Event<> OnStrikeEvent;                        ///< a shot starts
  engine::Event<> OnStrikerResetEvent;                  ///< after every Reset
  engine::Event<bool> OnLineDrawingEnableChangedEvent;  ///< IsLineDrawingEnabled changed

  engine::Vec3 defaultPosition{0};        ///< scene position at start: seat 0's spot
  engine::Vec3 angledDefaultPosition{0};  ///< the current seat's spot, scene coordinates
  physics::FixVector3 collisionPoint;     ///< first contact of the last received shot

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnBodyPositionUpdated(engine::Vec3 boardPosition);
  // The board this striker plays on: its body's world, else the match's main board.
  physics::CollisionScript* World() const;
  // Every body of `world` at rest and on its rounded position, as the strike message's list.
  std::vector<DiscPositionAndPotStatus> RoundBodiesForMessage(physics::CollisionScript& world);
  void SetErrorSymbolShown(bool shown);

  ShotContext& context_;
  engine::Vec3 StrikerRange1Vec3{0}, StrikerRange2Vec3{0};
  engine::Vec3 StrikerVerticalRange1Vec3{0}, StrikerVerticalRange2Vec3{0};
  bool isLineDrawingEnabled = true;
  physics::DiscPhysicsObjectScript* physicsObject = nullptr;
  engine::Vec3 transformPosition{0};
  bool isCollisionWithDisc = false;
  std::vector<engine::Color> trailColors;
  engine::SubscriptionBag subscriptions_;
};

}  // namespace shot
