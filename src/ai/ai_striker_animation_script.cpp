/*
 * Plays a bot's turn as a small state machine stepped by FixedUpdate. SetData clears the last
 * turn, picks a candidate and a movement pattern and draws the errors; later steps slide the
 * virtual striker, swing the aim and end in PlayShot, whose timer sends the strike. The flags
 * isStrikerMovement and isAngleMovement say which phase runs, the round indices say which stage of
 * it, and waitCount against waitLimit holds back the next step. Random draws share one generator,
 * so adding, removing or reordering a draw changes those after it.
 */
#include "ai/ai_striker_animation_script.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ai/ai_geometry.h"
#include "engine/time.h"
#include "physics/collision_script.h"
#include "physics/fixed.h"
#include "shot/arrow_script.h"
#include "shot/strike_sender.h"
#include "shot/striker_script.h"

namespace ai {

namespace {

constexpr float kDegToRad = 0.017453292f;  // the bot's own degree-to-radian factor

}  // namespace

AIStrikerAnimationScript::AIStrikerAnimationScript(BotSetup setup, engine::Random& random)
    : setup_(std::move(setup)), random_(random) {}

bool AIStrikerAnimationScript::MayPlay() const {
  return !setup_.botMayPlay || setup_.botMayPlay();
}

// Restarts the one shared pause, replacing whatever was left of the previous one. FixedUpdate
// counts it down, so it holds back movement steps but not the shot timer.
void AIStrikerAnimationScript::Pause(float from, float to) {
  waitCount = 0.0f;
  waitLimit = random_.Range(from, to);
}

engine::Vec3 AIStrikerAnimationScript::Virtual() const {
  return toSendPosition.ToVector3();
}

// Draws without replacement and refills a list only once it is empty, so the repeats in a set act
// as weights: pattern 7 comes up exactly twice in each round of five short draws.
int AIStrikerAnimationScript::DrawPattern(bool longSet) {
  std::vector<int>& list = longSet ? StrikerFunctionsCurrentList : StrikerFunctionsCurrentShortList;
  if (list.empty()) {
    if (longSet) {
      list.assign(std::begin(kLongSet), std::end(kLongSet));
    } else {
      list.assign(std::begin(kShortSet), std::end(kShortSet));
    }
  }
  const int at = random_.Range(0, static_cast<int>(list.size()));
  const int pattern = list[static_cast<std::size_t>(at)];
  list.erase(list.begin() + at);
  return pattern;
}

void AIStrikerAnimationScript::SetData(int prevIndex, int currentIndex,
                                       std::vector<Candidate> weightedDiscsList,
                                       std::vector<engine::Vec3> positions,
                                       engine::Vec3 strikerMinPosition,
                                       engine::Vec3 strikerMaxPosition, bool errInData) {
  // A strike still waiting on the last turn's timer must not fire into this turn, so timers are
  // cancelled before the state is replaced.
  StopAllTimers();
  isSpeedErr = false;
  isDirectionErr = false;
  directionErrValue = 0.0f;
  strikerRoundIndex = 0;
  angleRoundIndex = 0;
  rotationDefaultRoundIndex = 0;
  rotationAdjusmentLoopCount = 0;
  strikeSent = false;
  lastTurnSeconds = 0.0f;
  availablePositions = std::move(positions);
  isErrInData = errInData;
  WeightedDiscsList = std::move(weightedDiscsList);
  StrikerMinPosition = strikerMinPosition;
  StrikerMaxPosition = strikerMaxPosition;
  if (WeightedDiscsList.empty()) return;  // nothing to play: the caller never gets here

  // 1. Streak: the turns the bot has kept in a row.
  streak = prevIndex == currentIndex ? streak + 1 : 0;

  // 2. The candidate: the best, or (3 times in 7) one of those nearly as good.
  currentWeightedIndex = 0;
  // Finds the first candidate whose score differs from the best by more than half of
  // boardExtents.x and draws among those before it. With an extent of 2 and scores 9, 8.5 and 7,
  // the gap at index 2 exceeds 1, so index 0 or 1 is drawn. If no score lies that far off, index 0
  // stays.
  if (random_.Range(0, 7) % 2 == 1) {
    const float x = setup_.world != nullptr ? setup_.world->boardExtents.x : 0.0f;
    const float best = WeightedDiscsList.front().Score();
    for (std::size_t i = 1; i < WeightedDiscsList.size(); ++i) {
      if (std::fabs(WeightedDiscsList[i].Score() - best) > 0.5f * x) {
        currentWeightedIndex = random_.Range(0, static_cast<int>(i));
        break;
      }
    }
  }
  const Candidate& chosen = WeightedDiscsList[static_cast<std::size_t>(currentWeightedIndex)];

  // 3. The movement pattern, without repetition within a round of its set.
  currentStrikerFunction = DrawPattern(WeightedDiscsList.size() > 3);

  // 4. The virtual striker starts in the middle of the baseline.
  const float height = setup_.striker != nullptr ? setup_.striker->defaultPosition.y : 0.0f;
  engine::Vec3 middle = (StrikerMinPosition + StrikerMaxPosition) * 0.5f;
  physics::FixVector3 start(middle);
  start.y = physics::Fixed(height);
  toSendPosition = start;
  // It faces the board's centre, whatever the last turn left, so every device starts
  // the turn alike.
  const engine::Vec3 centre =
      setup_.world != nullptr ? setup_.world->BoardCentre() : engine::Vec3(0.0f);
  toSendAngle = std::atan2(centre.z - middle.z, centre.x - middle.x) * engine::math::kRad2Deg;
  SendData();
  targetPosition = chosen.strikerBasePosition;
  isStrikerMovement = true;
  isAngleMovement = false;

  // 5. Errors: certain after a long streak, sometimes after the first kept turn.
  if (random_.Range(1, 3) < streak) {
    // The draw is 1 or 2, so a streak of 2 lands here half the time and a streak of 3 or more
    // always does.
    isDirectionErr = true;
    isSpeedErr = true;
  } else if (streak >= 0) {
    // The two errors are drawn independently: direction goes wrong on 3 of 7 values, speed on 3 of
    // 5. A streak still negative after Reset skips both draws.
    const int direction = random_.Range(0, 7);
    isDirectionErr = direction >= 2 && direction <= 4;
    const int speed = random_.Range(0, 5);
    isSpeedErr = speed >= 2 && speed <= 4;
  }
  if (isDirectionErr) {
    const engine::Vec3 b = chosen.strikerBasePosition;
    const engine::Vec3 t = chosen.StrikerTargetPosition;
    const engine::Vec3 d = chosen.Disc->Position().ToVector3();
    const float alpha = std::atan2(t.z - b.z, t.x - b.x);
    const float beta = std::atan2(d.z - b.z, d.x - b.x);
    // The bend goes toward the side on which the disc lies, seen from the base position. With a
    // Dot of 0.8 it measures 1.2 to 1.6 degrees.
    const float sign = beta - alpha < 0.0f ? -1.0f : 1.0f;
    directionErrValue = sign * random_.Range(1.5f, 2.0f) * std::fabs(chosen.Dot);
  }

  // 6. A first pause: shorter once the bot is on a roll.
  if (streak > 1) {
    Pause(0.15f, 1.5f);
  } else {
    Pause(0.5f, 5.0f);
  }
  openingPauseSeconds = waitLimit;

  // 7. Until the centre circle is broken the turn is the opening break.
  const bool broken = setup_.world == nullptr || chosen.Disc == nullptr ||
                      setup_.world->IsCircleBroken(chosen.Disc->Type);
  // The force needs the error flags and directionErrValue, so it is computed after step 5. On an
  // opening break the pattern drawn in step 3 is overwritten but stays used up in its list.
  if (broken) {
    SetForceAndPositionData(currentWeightedIndex);
  } else {
    currentStrikerFunction = kBreakRoutine;
  }
  turnRunning_ = true;
}

// Cancelling the timers also drops a strike that ShotDirect has waiting. The streak and the
// pattern lists are left for the next turn.
void AIStrikerAnimationScript::Stop() {
  StopAllTimers();
  turnRunning_ = false;
  isStrikerMovement = false;
  isAngleMovement = false;
}

// Here d is the cosine between the striker's run and the line from its target point to the pocket,
// so values near 1 are almost straight. 0.9 gives 1.1875, 0.5 gives 1.25 and 0.1 gives 2.5, since
// a thin cut passes on less speed; zero and negative values take 1.25.
float AIStrikerAnimationScript::ForceFactor(float d) const {
  if (isErrInData) return 1.4375f;
  if (d > 0.0f && d < 0.2f) return 2.5f;
  if (d > 0.85f) return 1.1875f;
  return 1.25f;
}

// An index out of range leaves the previous force, aim and candidate in place. Each call computes
// the force afresh, so repeated calls do not compound the weakening, though each one draws it
// again.
void AIStrikerAnimationScript::SetForceAndPositionData(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= WeightedDiscsList.size()) return;
  const Candidate& c = WeightedDiscsList[static_cast<std::size_t>(index)];
  currentPositionData = c;
  const engine::Vec3 t = c.StrikerTargetPosition;
  const engine::Vec3 b = c.strikerBasePosition;
  const engine::Vec3 disc = c.Disc->Position().ToVector3();
  // Without a pocket the disc's own position stands in, so cd is 0 and only the striker's run
  // counts.
  const engine::Vec3 pocket = c.Pocket != nullptr ? c.Pocket->Position().ToVector3() : disc;
  const float a = glm::length(t - b);
  const float cd = glm::length(disc - pocket);
  const float d = glm::dot(Unit(pocket - t), Unit(t - b));
  const float halfDepth = setup_.world != nullptr ? setup_.world->boardExtents.z : 0.0f;
  const float scale = 0.5f * halfDepth;
  // Force grows with the whole path, striker run plus disc run. With a = 1, cd = 1.4, a factor of
  // 1.25 and a half depth of 2, scale is 1 and f is 3. A zero depth yields no force instead of a
  // division by zero.
  const float f = scale > 0.0f ? (a + cd) * ForceFactor(d) / scale : 0.0f;
  if (isDirectionErr) {
    const float theta = std::atan2(t.z - b.z, t.x - b.x) + directionErrValue * kDegToRad;
    force = engine::Vec3(std::cos(theta), 0.0f, std::sin(theta)) * f;
  } else {
    force = Unit(t - b) * f;
  }
  // A direction error costs speed too, even when isSpeedErr is false.
  if (isDirectionErr || isSpeedErr) force *= random_.Range(0.65f, 0.85f);
  // No harder than a person can shoot, and no harder than the game server accepts.
  const float fullPower = setup_.arrow != nullptr ? setup_.arrow->maxSpeed : 0.0f;
  const float speed = glm::length(force);
  // Scaling the whole vector caps the speed and keeps the direction. Without an arrow fullPower is
  // 0 and no cap applies.
  if (fullPower > 0.0f && speed > fullPower) force *= fullPower / speed;
  // The bend shows in the aim a second time, as the bot's tell.
  finalRotation = std::atan2(force.z, force.x) * engine::math::kRad2Deg + directionErrValue;
}

// The direction takes a round trip through fixed point, and the sender and the local display
// receive the same two vectors.
void AIStrikerAnimationScript::SendData() {
  const float a = toSendAngle * kDegToRad;
  const engine::Vec3 position = toSendPosition.ToVector3Raw();
  const engine::Vec3 direction =
      physics::FixVector3(engine::Vec3(std::cos(a), 0.0f, std::sin(a))).ToVector3Raw();
  if (setup_.sender != nullptr) setup_.sender->UpdateAimPosition(position, direction, true);
  if (setup_.showAim) setup_.showAim(position, direction);
}

void AIStrikerAnimationScript::SetStrikerPosition(engine::Vec3 position) {
  toSendPosition = physics::FixVector3(position);
  SendData();
}

void AIStrikerAnimationScript::SetRotation(float angle) {
  toSendAngle = angle;
  SendData();
}

void AIStrikerAnimationScript::FixedUpdate() {
  if (!turnRunning_ || !MayPlay()) return;
  const float dt = engine::Time::deltaTime();
  // Turn time runs on through pauses and the shot wait, but stands still while the gate is shut.
  lastTurnSeconds += dt;
  // PlayShot clears both flags, so this cannot start a second shot during the shot wait. Testing
  // it before the pause keeps a long pause from delaying the hurry.
  if ((isStrikerMovement || isAngleMovement) && lastTurnSeconds >= kHurrySeconds &&
      currentStrikerFunction != kBreakRoutine) {
    Hurry();
    return;
  }
  if (waitCount < waitLimit) {
    waitCount += dt;
    return;
  }
  if (isStrikerMovement) {
    StrikerMovement(currentStrikerFunction, dt);
  } else if (isAngleMovement) {
    AngleMovement2(dt);
  }
}

void AIStrikerAnimationScript::Hurry() {
  // The chosen shot from its own spot, at once: the show is over.
  SetForceAndPositionData(currentWeightedIndex);
  targetPosition =
      WeightedDiscsList[static_cast<std::size_t>(currentWeightedIndex)].strikerBasePosition;
  // Written directly, not through SetStrikerPosition, so that SetRotation sends the new spot and
  // the new angle together in one update.
  toSendPosition = physics::FixVector3(targetPosition);
  SetRotation(finalRotation);
  PlayShot();
}

// Stage 0 jumps 2 to 7 degrees off the final aim, below it one time in five; stage 1 eases to a
// point 2 to 5 degrees above it; the last stage eases back and shoots. A stage ends within 1
// degree of its goal, because easing by fractions only creeps closer.
void AIStrikerAnimationScript::AngleMovement2(float dt) {
  switch (angleRoundIndex) {
    case 0: {
      sweepStartSeconds = lastTurnSeconds;
      const float off = random_.Range(2.0f, 7.0f);
      SetRotation(random_.Range(0, 5) == 2 ? finalRotation - off : finalRotation + off);
      extraRotation = random_.Range(2.0f, 5.0f);
      Pause(0.15f, 0.5f);
      angleRoundIndex = 1;
      break;
    }
    case 1:
      // At a dt of 0.02 a step covers at most 16 percent of the remaining gap, and the random
      // factor makes the swing uneven.
      TurnToward(finalRotation + extraRotation, dt * random_.Range(0.0f, 4.0f) * 2.0f);
      if (std::fabs(toSendAngle - (finalRotation + extraRotation)) < 1.0f) {
        extraRotation = random_.Range(-5.0f, -2.0f);
        Pause(0.15f, 0.5f);
        angleRoundIndex = 2;
      }
      break;
    default:
      TurnToward(finalRotation, dt * random_.Range(0.0f, 4.0f));
      if (std::fabs(toSendAngle - finalRotation) < 1.0f) {
        SetRotation(finalRotation);
        Pause(0.5f, 1.5f);
        angleRoundIndex = 3;
        PlayShot();
      }
      break;
  }
}

void AIStrikerAnimationScript::PlayShot() {
  isAngleMovement = false;
  isStrikerMovement = false;
  const physics::FixVector3 shotForce(force);
  const physics::FixVector3 point =
      (isErr || isDirectionErr)
          ? physics::FixVector3(engine::Vec3(kFarPoint, kFarPoint, kFarPoint))
          : physics::FixVector3(currentPositionData ? currentPositionData->StrikerTargetPosition
                                                    : Virtual());
  ShotDirect(shotForce, point, true);
}

// The force and point are captured by value, so later changes to the fields do not alter a strike
// already waiting. FixedUpdate keeps counting turn time until the callback clears turnRunning_.
void AIStrikerAnimationScript::ShotDirect(physics::FixVector3 shotForce,
                                          physics::FixVector3 collisionPoint,
                                          bool dispatchToServer) {
  const float wait = random_.Range(0.5f, 2.0f);
  StartTimer(wait, [this, shotForce, collisionPoint, dispatchToServer] {
    if (!turnRunning_ || !MayPlay()) return;
    angleRoundIndex = 0;
    turnRunning_ = false;
    if (!dispatchToServer || setup_.striker == nullptr || setup_.world == nullptr) return;
    // The strike leaves from where the others watched the striker stop (the break starts
    // from a spot of its own).
    if (physics::DiscPhysicsObjectScript* body = setup_.striker->PhysicsObject()) {
      body->SetPosition(toSendPosition);
    }
    strikeSent = true;
    setup_.striker->DispatchToServerBD(shotForce, collisionPoint, *setup_.world);
  });
}

// --- building blocks -----------------------------------------------------------------

bool AIStrikerAnimationScript::SlideTo(engine::Vec3 point, float speedMin, float speedMax,
                                       float dt) {
  const physics::DiscPhysicsObjectScript* body =
      setup_.striker != nullptr ? setup_.striker->PhysicsObject() : nullptr;
  // Taking the body's height for the goal keeps the caller's y out of the slide.
  point.y = body != nullptr ? body->Position().y.ToFloat() : Virtual().y;
  engine::Vec3 at = Virtual();
  const engine::Vec3 gap = point - at;
  const float distance = glm::length(gap);
  // Counts as arrived within half a unit, which also keeps the division below away from zero. The
  // striker is not moved onto the point here.
  if (distance <= 0.5f) return true;
  // The drawn speed is halved: 4 to 6 at a dt of 0.02 gives steps of 0.04 to 0.06. The minimum
  // prevents overshooting.
  const float step = std::min(distance, random_.Range(speedMin, speedMax) * 0.5f * dt);
  at += gap / distance * step;
  SetStrikerPosition(at);
  return glm::length(point - at) <= 0.5f;
}

void AIStrikerAnimationScript::EnableAngleMovement() {
  // SlideTo may stop up to half a unit short, and the force was computed from the exact spot, so
  // the striker is put there before aiming.
  SetStrikerPosition(targetPosition);
  Pause(1.0f, 2.0f);
  isStrikerMovement = false;
  isAngleMovement = true;
  angleRoundIndex = 0;
}

// Moves by a share of the remaining gap, so the turn slows as it closes in: with a fraction of
// 0.1, a gap of 40 degrees shrinks to 36, then 32.4.
void AIStrikerAnimationScript::TurnToward(float angle, float fraction) {
  SetRotation(engine::math::Lerp(toSendAngle, angle, fraction));
}

// Call it once per step until it returns true, which happens on the step that lands on
// finalRotation. The stage is then back at 0, ready for another swing; startAngle is read only in
// stage 0.
bool AIStrikerAnimationScript::RotationDefaultMovement(float startAngle, float dt) {
  switch (rotationDefaultRoundIndex) {
    case 0:
      extraRotation = random_.Range(5.0f, 10.0f);
      SetRotation(startAngle);
      Pause(0.15f, 0.75f);
      rotationDefaultRoundIndex = 1;
      return false;
    case 1:
      TurnToward(finalRotation + extraRotation, dt * random_.Range(0.0f, 5.0f) * 5.0f);
      if (std::fabs(toSendAngle - (finalRotation + extraRotation)) < 1.0f) {
        // The first swing goes above the final aim and later ones below it, each closer: 10 may
        // become -6, then -3.6.
        extraRotation = -random_.Range(0.45f, 0.75f) * std::fabs(extraRotation);
        ++rotationAdjusmentLoopCount;
        Pause(0.15f, 1.0f);
        // The draw is 1 to 3, so the swings never end after the first, may end after the second or
        // third, and always end after the fourth.
        if (random_.Range(1, 4) < rotationAdjusmentLoopCount) {
          rotationAdjusmentLoopCount = 0;
          rotationDefaultRoundIndex = 2;
        }
      }
      return false;
    default:
      TurnToward(finalRotation, dt * random_.Range(0.0f, 5.0f) * 2.0f);
      if (std::fabs(toSendAngle - finalRotation) < 1.0f) {
        SetRotation(finalRotation);
        rotationDefaultRoundIndex = 0;
        return true;
      }
      return false;
  }
}

float AIStrikerAnimationScript::AngleToPoint(engine::Vec3 point) const {
  const engine::Vec3 at = Virtual();
  return std::atan2(point.z - at.z, point.x - at.x) * engine::math::kRad2Deg + directionErrValue;
}

// The upper bound is exclusive, so a range of 10 to 40 gives whole offsets of 10 to 39 degrees.
float AIStrikerAnimationScript::OffsetAngle(float angle, int from, int to) {
  const int offset = random_.Range(from, to);
  const bool minus = random_.Range(0, 5) == 0;  // one time in five
  return angle + static_cast<float>(minus ? -offset : offset);
}

// Relies on a world being present, which SetData ensures by choosing this routine only when there
// is one. Stage 0 picks a body and a spot, stage 1 swings the aim, and the last stage builds the
// shot.
void AIStrikerAnimationScript::BreakMovement(float dt) {
  switch (strikerRoundIndex) {
    case 0: {
      const std::vector<Body*>& discs = setup_.world->Discs;
      const int drawn = random_.Range(0, 10);
      const Body* striker = setup_.striker != nullptr ? setup_.striker->PhysicsObject() : nullptr;
      breakerDisc = nullptr;
      // The striker itself, or a body already off the board, cannot be broken at: the
      // next body of the board in order stands in.
      for (std::size_t i = 0; i < discs.size() && breakerDisc == nullptr; ++i) {
        // The index wraps round the list: a draw of 7 among 5 bodies starts at index 2. An empty
        // list never enters the loop, so there is no modulo by zero.
        Body* body = discs[(static_cast<std::size_t>(drawn) + i) % discs.size()];
        if (body != striker && !body->IsPotted()) breakerDisc = body;
      }
      if (breakerDisc == nullptr) {
        currentStrikerFunction = 7;  // nothing to break at: an ordinary turn
        // SetData skipped this call for a break, so the ordinary turn needs its force and final
        // aim computed now.
        if (!WeightedDiscsList.empty()) SetForceAndPositionData(currentWeightedIndex);
        return;
      }
      const int count = static_cast<int>(availablePositions.size());
      const engine::Vec3 spot = count > 0 ? availablePositions[static_cast<std::size_t>(
                                                random_.Range(0, std::max(1, count - 1)))]
                                          : targetPosition;
      SetStrikerPosition(spot);
      // AngleToPoint measures from the virtual striker, so the striker must already be on its
      // spot.
      finalRotation = AngleToPoint(breakerDisc->Position().ToVector3());
      swingStart_ = OffsetAngle(finalRotation, 10, 40);
      strikerRoundIndex = 1;
      break;
    }
    case 1:
      if (RotationDefaultMovement(swingStart_, dt)) strikerRoundIndex = 2;
      break;
    default: {
      const engine::Vec3 at = Virtual();
      const engine::Vec3 u = Unit(breakerDisc->Position().ToVector3() - at);
      // PlayShot takes its collision point from this candidate, here 2 units from the striker
      // along the line to the body.
      currentPositionData = Candidate(
          breakerDisc, PocketMostInLine(*setup_.world, at, *breakerDisc), at + u * 2.0f, at, 1.0f);
      force = u * random_.Range(4.0f, 7.0f);
      const float fullPower = setup_.arrow != nullptr ? setup_.arrow->maxSpeed : 0.0f;
      if (fullPower > 0.0f && glm::length(force) > fullPower) force = u * fullPower;
      isStrikerMovement = false;
      PlayShot();
      break;
    }
  }
}

}  // namespace ai
