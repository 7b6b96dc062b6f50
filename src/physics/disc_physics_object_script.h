// DiscPhysicsObjectScript: the physics body of every round object on the board (white and
// black discs, the queen, the striker, the pockets and the arcade jammers). At creation it
// measures its radius from its drawn bounds and takes its place from its scene object;
// from then on it keeps its own fixed-point position and velocity, which only the
// simulation step and a few placement operations change.
//
// Dependencies: engine (Component, Event), physics (FixVector3, Renderer,
// DiscHighlightAnimationScript).
// Threads: the public accessors may be called from the main thread while the world's
// worker steps; each takes the world's body lock once the body belongs to a world. The
// simulation step (CollisionScript, a friend) uses the unlocked Store* forms under the
// lock it already holds.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "physics/fix_vector3.h"
#include "physics/fixed.h"

namespace physics {

class CollisionScript;
class DiscHighlightAnimationScript;
class Renderer;

class DiscPhysicsObjectScript : public engine::Component {
 public:
  /// Kinds of body; the values are part of the rules and of stored and sent data.
  enum class DiscType : std::int32_t { Black = 0, White = 1, Queen = 2, Striker = 3, Jammer = 4 };

  /// Values the scene's author sets on a body.
  struct Authored {
    DiscType type = DiscType::Black;
    float massValue = 1.0f;      ///< mass, in the board's mass unit (grams in the authored board)
    bool isJammer = false;       ///< never moved by its own velocity, never pocketed
    bool isEnabled = true;       ///< takes part in the simulation from the start
    Renderer* shadow = nullptr;  ///< shown and hidden with the body; may be null
  };

  explicit DiscPhysicsObjectScript(const Authored& authored);
  ~DiscPhysicsObjectScript() override;

  /// Raised with the new board-frame position when Position is assigned while
  /// dispatching is on (main thread only).
  engine::Event<engine::Vec3> OnPositionUpdatedEvent;

  DiscType Type;
  DiscHighlightAnimationScript* HighlightSprite = nullptr;  ///< found among the children
  Renderer* Shadow = nullptr;
  bool IsJammer = false;
  float MassValue = 1.0f;  ///< as authored
  Fixed Mass;              ///< MassValue converted at creation; used by the collision response
  /// Where the body fell in: a float copy of that pocket's position. Main thread.
  engine::Vec3 PocketPosition{0};

  static constexpr float visibleWaitDuration = 0.15f;  ///< seconds at the bottom of a pocket

  // Position in the board frame, board units.
  FixVector3 Position() const;
  void SetPosition(const FixVector3& p);
  void SetPositionWithoutDispatch(const FixVector3& p);
  bool DispatchingEnabled() const;
  void SetDispatchingEnabled(bool enabled);

  /// Board units per simulation step (scaled by 0.1 when moving).
  FixVector3 Velocity() const;
  /// Stores `v`; IsVelocityDeclining becomes true when the new speed is above zero and
  /// strictly below the speed held before.
  void SetVelocity(const FixVector3& v);
  bool IsVelocityDeclining() const;

  Fixed Radius() const;  ///< collision radius, board units
  void SetRadius(Fixed r);
  Fixed OriginalRadius() const { return originalRadius; }
  FixVector3 OriginalPosition() const { return originalPosition; }
  Fixed OriginalScaleX() const { return originalScaleX; }

  bool IsPotted() const;
  void SetIsPotted(bool potted);
  bool IsEnabled() const;
  void SetIsEnabled(bool enabled);

  bool Visible() const { return visible; }
  /// Shows or hides the body. Every kind but Jammer also enters or leaves the simulation
  /// (IsEnabled); the striker stays drawn.
  void SetVisible(bool value);
  float VisibleWaitCount() const { return visibleWaitCount; }
  void SetVisibleWaitCount(float seconds) { visibleWaitCount = seconds; }

  /// Back to the starting place at rest; shown again unless a jammer.
  void Reset();
  /// Puts an unpotted, visible body that is not a jammer back at its starting height.
  void ResetYPosition();
  /// Starts the highlight effect and restores the starting height.
  void PlayHighLightAnimation();
  /// Re-reads the scene object's position into the starting and current position, and
  /// the radius from the drawn bounds.
  void UpdatePositionValues();
  void ResetToBoardUpdatedPosition() {}

  /// The world whose simulation owns this body, or null.
  CollisionScript* World() const { return world_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class CollisionScript;

  // The world calls these when it takes the body in or lets it go.
  void AttachToWorld(CollisionScript* world, std::recursive_mutex* lock);
  void DetachFromWorld(const CollisionScript* world);
  std::unique_lock<std::recursive_mutex> Lock() const;

  // Unlocked forms for code that already holds the world's body lock.
  void StorePosition(const FixVector3& p) { position = p; }
  void StoreVelocity(const FixVector3& v);
  // The squared speed of `velocity`, kept with every assignment: the step reads it for
  // every pair of bodies, and each Fixed product is costly.
  Fixed SpeedSquared() const { return speedSquared; }
  void ShowRenderers(bool shown);

  Renderer* _renderer = nullptr;
  Fixed radius;
  Fixed originalRadius;
  Fixed originalScaleX;
  FixVector3 originalPosition;
  FixVector3 position;
  FixVector3 velocity;
  FixVector3 prevVelocity;
  Fixed speedSquared;  // magnitudeFast of velocity (and so of prevVelocity)
  bool isVelocityDeclining = false;
  bool isPotted = false;
  bool isEnabled = true;
  bool visible = true;
  bool dispatchingEnabled = true;
  float visibleWaitCount = 0.0f;

  CollisionScript* world_ = nullptr;
  std::recursive_mutex* lock_ = nullptr;
};

using DiscType = DiscPhysicsObjectScript::DiscType;

}  // namespace physics
