// AIStrikerAnimationScript: turns the bot's scored shot list into something that looks like
// a person's turn, then plays it. It keeps a virtual striker position and aim angle and
// streams both as aim updates (the game-server client throttles them), so the others see
// the bot slide the striker, hesitate between candidates and swing the arrow; it decides
// how precise the bot is (after a streak of turns it weakens and bends its shots); and it
// sends the shot as a bot strike, which the game server relays once to every device.
//
// Turn: idle -> pause -> movement pattern (or the opening break) -> aim sweep -> shot wait
// -> strike sent -> idle. Every step waits while the gate (BotSetup::botMayPlay) is shut.
// The draws come from the bot's generator, reseeded every turn with a seed every device
// shares. The pattern lists and the streak persist across turns.
//
// Dependencies: engine (Component, Random, Time), physics, shot (striker, StrikeSender),
// ai (BotSetup, the candidates). Threads: main thread only.
#pragma once

#include <vector>

#include "ai/bot_setup.h"
#include "ai/striker_position_disc_data.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"
#include "physics/fix_vector3.h"

namespace ai {

class AIStrikerAnimationScript : public engine::Component {
 public:
  using Body = physics::DiscPhysicsObjectScript;
  using Candidate = StrikerPositionDiscData;

  /// The long (more than three candidates) and short pattern sets; numbers name the
  /// movement patterns 1 to 7. Entries may repeat.
  static constexpr int kLongSet[12] = {1, 2, 7, 3, 4, 7, 6, 5, 7, 6, 6, 1};
  static constexpr int kShortSet[5] = {1, 7, 2, 6, 7};
  /// The routine that replaces the pattern while the centre circle is unbroken.
  static constexpr int kBreakRoutine = 0;
  /// The collision point of a bent shot, board units on every axis: far enough from the
  /// board (it lies 4.25 below its surface) that the first-contact snap never applies even
  /// at full power (2.16 units), and inside the reach the game server accepts (4.4).
  static constexpr float kFarPoint = -4.25f;

  /// Seconds into a turn after which the bot stops its show and shoots, so that with the
  /// shot's wait (2 s at most) it always strikes well inside its 20-second turn timer.
  static constexpr float kHurrySeconds = 15.0f;

  /// `random` is the bot's generator (reseeded every turn); it must outlive this.
  AIStrikerAnimationScript(BotSetup setup, engine::Random& random);

  /// Starts a bot turn with the scored candidates (best first) and the free spots.
  void SetData(int prevIndex, int currentIndex, std::vector<Candidate> weightedDiscsList,
               std::vector<engine::Vec3> availablePositions, engine::Vec3 strikerMinPosition,
               engine::Vec3 strikerMaxPosition, bool isErrInData);
  /// The streak starts again: no errors until the bot has kept the turn twice.
  void Reset() { streak = -2; }
  /// Ends the running turn: no further step, no strike.
  void Stop();

  /// Sends the virtual striker and angle as an aim update for a bot.
  void SendData();
  void SetStrikerPosition(engine::Vec3 position);
  void SetRotation(float angle);
  /// Ends the aim sweep and starts the shot wait.
  void PlayShot();
  /// After a 0.5-2 s wait, sends the strike for the bot if it may still play.
  void ShotDirect(physics::FixVector3 shotForce, physics::FixVector3 collisionPoint,
                  bool dispatchToServer);

  /// The force of candidate `index` (errors included); sets currentPositionData and
  /// finalRotation.
  void SetForceAndPositionData(int index);
  /// The force factor of the cut straightness `d` (or of an unsound list).
  float ForceFactor(float d) const;

  std::vector<Candidate> WeightedDiscsList;
  std::vector<engine::Vec3> availablePositions;
  int currentWeightedIndex = 0;
  std::optional<Candidate> currentPositionData;
  engine::Vec3 StrikerMinPosition{0}, StrikerMaxPosition{0};
  physics::FixVector3 toSendPosition;  ///< the virtual striker; SetStrikerPosition sends it
  float toSendAngle = 0.0f;            ///< the virtual aim, degrees
  engine::Vec3 targetPosition{0};      ///< where the virtual striker is heading
  float finalRotation = 0.0f, extraRotation = 0.0f, tempAngleValue = 0.0f;  ///< degrees
  engine::Vec3 force{0};
  int streak = -2;  ///< consecutive turns of the bot; -2 after a reset
  bool isSpeedErr = false, isDirectionErr = false;
  float directionErrValue = 0.0f;  ///< degrees added to the aim of a bent shot
  bool isErrInData = false;
  bool isErr = false;  ///< never set
  bool isStrikerMovement = false, isAngleMovement = false;
  int currentStrikerFunction = 1;  ///< 1 to 7, or kBreakRoutine
  std::vector<int> StrikerFunctionsCurrentList, StrikerFunctionsCurrentShortList;
  int strikerRoundIndex = 0, angleRoundIndex = 0, rotationDefaultRoundIndex = 0;
  int rotationAdjusmentLoopCount = 0;
  float waitCount = 0.0f, waitLimit = 0.0f;  ///< seconds
  float timeValue = 0.0f;                    ///< seconds in the current stage
  Body* breakerDisc = nullptr;
  /// Seconds of the last turn from SetData to the strike: how long the others watched.
  float lastTurnSeconds = 0.0f;
  /// Seconds into the last turn when its aim sweep began.
  float sweepStartSeconds = 0.0f;
  /// Seconds of the last turn's first pause (before anything moves).
  float openingPauseSeconds = 0.0f;
  /// The strike has been sent this turn.
  bool strikeSent = false;

 protected:
  void FixedUpdate() override;

 private:
  bool MayPlay() const;
  void Hurry();
  void Pause(float from, float to);
  int DrawPattern(bool longSet);
  // Building blocks.
  bool SlideTo(engine::Vec3 point, float speedMin, float speedMax, float dt);
  void EnableAngleMovement();
  bool RotationDefaultMovement(float startAngle, float dt);
  void TurnToward(float angle, float fraction);
  float AngleToPoint(engine::Vec3 point) const;
  float OffsetAngle(float angle, int from, int to);
  engine::Vec3 Virtual() const;
  // The routines of one step.
  void StrikerMovement(int pattern, float dt);
  void StrikerMovement1(float dt);
  void StrikerMovement2(float dt);
  void StrikerMovement3(float dt);
  void StrikerMovement4(float dt);
  void StrikerMovement5(float dt);
  void StrikerMovement6(float dt);
  void StrikerMovement7(float dt);
  void BreakMovement(float dt);
  void AngleMovement2(float dt);

  BotSetup setup_;
  engine::Random& random_;
  float swingStart_ = 0.0f;  // start angle of the swing of the running stage, degrees
  bool turnRunning_ = false;
};

}  // namespace ai
