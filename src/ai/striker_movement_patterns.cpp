// The seven movement patterns of the bot's striker animation: each runs in stages
// (strikerRoundIndex), one stage step per engine fixed step, and ends by arriving on the
// chosen spot, after which the aim sweep begins. Speeds are drawn again at every step.
// See ai_striker_animation_script.h.
#include <cmath>

#include "ai/ai_striker_animation_script.h"

namespace ai {

namespace {

// Stage numbers shared by the patterns that end the same way.
constexpr int kSlideHome = 90;  // slide to the chosen spot, then arrive

}  // namespace

void AIStrikerAnimationScript::StrikerMovement(int pattern, float dt) {
  switch (pattern) {
    case kBreakRoutine:
      BreakMovement(dt);
      break;
    case 1:
      StrikerMovement1(dt);
      break;
    case 2:
      StrikerMovement2(dt);
      break;
    case 3:
      StrikerMovement3(dt);
      break;
    case 4:
      StrikerMovement4(dt);
      break;
    case 5:
      StrikerMovement5(dt);
      break;
    case 6:
      StrikerMovement6(dt);
      break;
    default:
      StrikerMovement7(dt);
      break;
  }
}

// A random look around, then a slow slide to the spot.
void AIStrikerAnimationScript::StrikerMovement1(float dt) {
  if (strikerRoundIndex == 0) {
    SetRotation(static_cast<float>(random_.Range(-180, 180)));
    strikerRoundIndex = 1;
  } else if (SlideTo(targetPosition, 0.0f, 3.0f, dt)) {
    EnableAngleMovement();
  }
}

// A wide look past the aim for 1.5 s, then a quick slide.
void AIStrikerAnimationScript::StrikerMovement2(float dt) {
  switch (strikerRoundIndex) {
    case 0:
      tempAngleValue = random_.Range(45.0f, 90.0f);
      Pause(0.75f, 1.5f);
      timeValue = 0.0f;
      strikerRoundIndex = 1;
      break;
    case 1:
      TurnToward(finalRotation + tempAngleValue, dt * random_.Range(0.0f, 5.0f) * 2.0f);
      timeValue += dt;
      if (timeValue >= 1.5f) strikerRoundIndex = 2;
      break;
    default:
      if (SlideTo(targetPosition, 5.0f, 10.0f, dt)) EnableAngleMovement();
      break;
  }
}

// Considers another candidate first: slides to the last one's spot with the middle one's
// aim, then turns back to its own shot and slides home.
void AIStrikerAnimationScript::StrikerMovement3(float dt) {
  const int count = static_cast<int>(WeightedDiscsList.size());
  switch (strikerRoundIndex) {
    case 0:
      if (count >= 2) {
        SetForceAndPositionData(count / 2);
        strikerRoundIndex = 1;
      } else {
        strikerRoundIndex = kSlideHome;
      }
      break;
    case 1:
      if (SlideTo(WeightedDiscsList.back().strikerBasePosition, 5.0f, 10.0f, dt)) {
        Pause(0.5f, 1.5f);
        SetForceAndPositionData(currentWeightedIndex);
        timeValue = 0.0f;
        strikerRoundIndex = 2;
      }
      break;
    case 2:
      TurnToward(finalRotation + tempAngleValue, dt * random_.Range(0.0f, 5.0f) * 2.0f);
      timeValue += dt;
      if (timeValue >= 1.5f) {
        targetPosition =
            WeightedDiscsList[static_cast<std::size_t>(currentWeightedIndex)].strikerBasePosition;
        Pause(0.5f, 1.5f);
        strikerRoundIndex = kSlideHome;
      }
      break;
    default:
      if (SlideTo(targetPosition, 5.0f, 10.0f, dt)) EnableAngleMovement();
      break;
  }
}

// Hesitates: the last candidate, then candidate 1, then the one two after the chosen,
// each shown for a moment, before its own shot.
void AIStrikerAnimationScript::StrikerMovement4(float dt) {
  const int count = static_cast<int>(WeightedDiscsList.size());
  switch (strikerRoundIndex) {
    case 0:
      tempAngleValue = random_.Range(3.0f, 7.0f);
      if (count >= 2) {
        SetForceAndPositionData(count - 1);
        strikerRoundIndex = 1;
      } else {
        strikerRoundIndex = kSlideHome;
      }
      break;
    case 1:
      if (SlideTo(WeightedDiscsList.back().strikerBasePosition, 5.0f, 10.0f, dt)) {
        Pause(0.5f, 1.5f);
        SetForceAndPositionData(1);
        timeValue = 0.0f;
        strikerRoundIndex = 2;
      }
      break;
    case 2:
    case 3:
      TurnToward(finalRotation + 5.0f, dt * random_.Range(0.0f, 5.0f) * 2.0f);
      timeValue += dt;
      if (timeValue >= 0.5f) {
        timeValue = 0.0f;
        const int next = currentWeightedIndex + 2;
        if (strikerRoundIndex == 2 && next < count) {
          SetForceAndPositionData(next);
          strikerRoundIndex = 3;
        } else {
          SetForceAndPositionData(currentWeightedIndex);
          strikerRoundIndex = kSlideHome;
        }
      }
      break;
    default:
      if (SlideTo(targetPosition, 5.0f, 10.0f, dt)) EnableAngleMovement();
      break;
  }
}

// Visits the next one or two candidates' spots, swinging the arrow at each, then swings
// once more and slides home slowly. Every swing ends on the chosen aim.
void AIStrikerAnimationScript::StrikerMovement5(float dt) {
  const auto count = WeightedDiscsList.size();
  const auto next = static_cast<std::size_t>(currentWeightedIndex) + 1;
  switch (strikerRoundIndex) {
    case 0:
      strikerRoundIndex = next < count ? 1 : 5;
      break;
    case 1:
      if (SlideTo(WeightedDiscsList[next].strikerBasePosition, 0.0f, 5.0f, dt)) {
        swingStart_ =
            OffsetAngle(AngleToPoint(WeightedDiscsList[next].StrikerTargetPosition), 5, 10);
        strikerRoundIndex = 2;
      }
      break;
    case 2:
      if (RotationDefaultMovement(swingStart_, dt)) strikerRoundIndex = next + 1 < count ? 3 : 4;
      break;
    case 3:
      if (SlideTo(WeightedDiscsList[next + 1].strikerBasePosition, 0.0f, 5.0f, dt)) {
        swingStart_ = toSendAngle;
        strikerRoundIndex = 31;
      }
      break;
    case 31:
      if (RotationDefaultMovement(swingStart_, dt)) strikerRoundIndex = 4;
      break;
    case 4:
      swingStart_ = toSendAngle;
      strikerRoundIndex = 41;
      break;
    case 41:
      if (RotationDefaultMovement(swingStart_, dt)) strikerRoundIndex = 5;
      break;
    default:
      if (SlideTo(targetPosition, 0.0f, 3.0f, dt)) EnableAngleMovement();
      break;
  }
}

// A swing from near the chosen aim, then a slow slide.
void AIStrikerAnimationScript::StrikerMovement6(float dt) {
  switch (strikerRoundIndex) {
    case 0:
      swingStart_ =
          OffsetAngle(AngleToPoint(WeightedDiscsList[static_cast<std::size_t>(currentWeightedIndex)]
                                       .StrikerTargetPosition),
                      5, 10);
      strikerRoundIndex = 1;
      break;
    case 1:
      if (RotationDefaultMovement(swingStart_, dt)) strikerRoundIndex = 2;
      break;
    default:
      if (SlideTo(targetPosition, 0.0f, 3.0f, dt)) EnableAngleMovement();
      break;
  }
}

// Straight at the chosen target from the start, then a slow slide.
void AIStrikerAnimationScript::StrikerMovement7(float dt) {
  if (strikerRoundIndex == 0) {
    SetRotation(AngleToPoint(
        WeightedDiscsList[static_cast<std::size_t>(currentWeightedIndex)].StrikerTargetPosition));
    strikerRoundIndex = 1;
  } else if (SlideTo(targetPosition, 0.0f, 3.0f, dt)) {
    EnableAngleMovement();
  }
}

}  // namespace ai
