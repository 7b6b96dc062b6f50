#include "physics/disc_physics_object_script.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "physics/collision_script.h"
#include "physics/disc_highlight_animation_script.h"
#include "physics/renderer.h"

namespace physics {

DiscPhysicsObjectScript::DiscPhysicsObjectScript(const Authored& authored)
    : Type(authored.type),
      Shadow(authored.shadow),
      IsJammer(authored.isJammer),
      MassValue(authored.massValue),
      isEnabled(authored.isEnabled) {}

DiscPhysicsObjectScript::~DiscPhysicsObjectScript() {
  if (world_ != nullptr) world_->ForgetBody(*this);
}

void DiscPhysicsObjectScript::Awake() {
  _renderer = gameObject().GetComponent<Renderer>();
  HighlightSprite = gameObject().GetComponentInChildren<DiscHighlightAnimationScript>(true);
  UpdatePositionValues();
  originalRadius = radius;
  originalScaleX = Fixed(transform().localScale().x);
  Mass = Fixed(MassValue);
}

void DiscPhysicsObjectScript::OnDestroy() {
  if (world_ != nullptr) world_->ForgetBody(*this);
}

void DiscPhysicsObjectScript::AttachToWorld(CollisionScript* world, std::recursive_mutex* lock) {
  world_ = world;
  lock_ = lock;
}

void DiscPhysicsObjectScript::DetachFromWorld(const CollisionScript* world) {
  if (world_ != world) return;
  world_ = nullptr;
  lock_ = nullptr;
}

std::unique_lock<std::recursive_mutex> DiscPhysicsObjectScript::Lock() const {
  return lock_ != nullptr ? std::unique_lock(*lock_) : std::unique_lock<std::recursive_mutex>();
}

FixVector3 DiscPhysicsObjectScript::Position() const {
  auto lock = Lock();
  return position;
}

void DiscPhysicsObjectScript::SetPosition(const FixVector3& p) {
  bool dispatch = false;
  {
    auto lock = Lock();
    position = p;
    dispatch = dispatchingEnabled;
  }
  // Raised outside the lock: listeners may place other bodies or read the world.
  if (dispatch && OnPositionUpdatedEvent.HasSubscribers())
    OnPositionUpdatedEvent.Raise(p.ToVector3());
}

void DiscPhysicsObjectScript::SetPositionWithoutDispatch(const FixVector3& p) {
  auto lock = Lock();
  position = p;
}

bool DiscPhysicsObjectScript::DispatchingEnabled() const {
  auto lock = Lock();
  return dispatchingEnabled;
}

void DiscPhysicsObjectScript::SetDispatchingEnabled(bool enabled) {
  auto lock = Lock();
  dispatchingEnabled = enabled;
}

FixVector3 DiscPhysicsObjectScript::Velocity() const {
  auto lock = Lock();
  return velocity;
}

void DiscPhysicsObjectScript::SetVelocity(const FixVector3& v) {
  auto lock = Lock();
  StoreVelocity(v);
}

void DiscPhysicsObjectScript::StoreVelocity(const FixVector3& v) {
  velocity = v;
  const Fixed previous = speedSquared;
  speedSquared = v.magnitudeFast();
  // Declining means magnitude() fell: the rounded roots of the squared speeds compare.
  // Roots are monotonic, so a square that did not fall cannot decline, and a positive
  // square has a positive root. When the square fell by more than 2^17 raw units the
  // roots differ by more than one raw unit (the squares stay below 2^31, so their roots
  // below 2^16), and rounding cannot make them equal; only closer squares need the roots.
  // This keeps the flag exact while the step, which assigns velocities all the time,
  // rarely takes a square root for it.
  if (speedSquared <= Fixed::Zero || speedSquared >= previous) {
    isVelocityDeclining = false;
  } else if ((previous - speedSquared) > Fixed::FromRaw(int64_t{1} << 17)) {
    isVelocityDeclining = true;
  } else {
    isVelocityDeclining = Fixed::Sqrt(speedSquared) < Fixed::Sqrt(previous);
  }
  prevVelocity = v;
}

bool DiscPhysicsObjectScript::IsVelocityDeclining() const {
  auto lock = Lock();
  return isVelocityDeclining;
}

Fixed DiscPhysicsObjectScript::Radius() const {
  auto lock = Lock();
  return radius;
}

void DiscPhysicsObjectScript::SetRadius(Fixed r) {
  auto lock = Lock();
  radius = r;
}

bool DiscPhysicsObjectScript::IsPotted() const {
  auto lock = Lock();
  return isPotted;
}

void DiscPhysicsObjectScript::SetIsPotted(bool potted) {
  auto lock = Lock();
  isPotted = potted;
}

bool DiscPhysicsObjectScript::IsEnabled() const {
  auto lock = Lock();
  return isEnabled;
}

void DiscPhysicsObjectScript::SetIsEnabled(bool enabled) {
  auto lock = Lock();
  isEnabled = enabled;
}

void DiscPhysicsObjectScript::SetVisible(bool value) {
  visible = value;
  if (value) visibleWaitCount = 0.0f;
  // A jammer's place in the simulation belongs to the jammer logic, not to its looks.
  if (Type == DiscType::Jammer) {
    ShowRenderers(value);
    return;
  }
  SetIsEnabled(value);
  if (Type == DiscType::Striker) return;  // a hidden striker stays drawn on its baseline
  ShowRenderers(value);
}

void DiscPhysicsObjectScript::ShowRenderers(bool shown) {
  if (_renderer == nullptr) return;
  _renderer->SetShown(shown);
  if (Shadow != nullptr) Shadow->SetShown(shown);
}

void DiscPhysicsObjectScript::Reset() {
  auto lock = Lock();
  StoreVelocity(FixVector3());
  if (!IsJammer) SetVisible(true);
  isPotted = false;
  position = originalPosition;
}

void DiscPhysicsObjectScript::ResetYPosition() {
  auto lock = Lock();
  if (IsJammer || isPotted || !visible) return;
  position.y = originalPosition.y;
}

void DiscPhysicsObjectScript::PlayHighLightAnimation() {
  if (HighlightSprite != nullptr) HighlightSprite->Play();
  ResetYPosition();
}

void DiscPhysicsObjectScript::UpdatePositionValues() {
  auto lock = Lock();
  originalPosition = FixVector3(transform().position());
  position = originalPosition;
  radius = _renderer != nullptr ? Fixed(_renderer->WorldBounds().extents.x) : Fixed::Zero;
}

}  // namespace physics
