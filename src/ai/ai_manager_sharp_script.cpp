/*
 * Plays a bot turn as one pass of search, score and hand-over. TakeTurn clears the state of the
 * last turn, has PlaceTheStriker draw a spot per slice, and lets GetAngleAndForce append the shots
 * seen from each spot to StrikerPositionDataMainList. AddWeightage then prunes, scores and sorts
 * that list in place, and its front is the shot played. If nothing is left, ErrorData supplies a
 * single fallback shot. The spot draws all come from random_, so the number and order of draws are
 * part of the result: an extra draw on one device would change each later spot there.
 */
#include "ai/ai_manager_sharp_script.h"

#include <algorithm>
#include <utility>

#include "ai/ai_geometry.h"
#include "ai/ai_striker_animation_script.h"
#include "engine/transform.h"
#include "physics/collision_script.h"
#include "physics/fixed.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace ai {

// PocketInDirection can return null, so the distance is measured only when both bodies exist.
StrikerPositionDiscData::StrikerPositionDiscData(Body* disc, Body* pocket, engine::Vec3 target,
                                                 engine::Vec3 base, float dot)
    : Disc(disc),
      Pocket(pocket),
      StrikerTargetPosition(target),
      strikerBasePosition(base),
      Dot(dot) {
  if (disc != nullptr && pocket != nullptr) {
    pocketToDiscDistance =
        glm::length(disc->Position().ToVector3() - pocket->Position().ToVector3());
  }
}

AIManagerSharpScript::AIManagerSharpScript(BotSetup setup, AIStrikerAnimationScript* animation)
    : setup_(std::move(setup)), animation_(animation) {}

// Without a seat callback the bot plays as seat 0.
int AIManagerSharpScript::TurnAngle() const {
  return setup_.turnAngle ? setup_.turnAngle() : 0;
}

float AIManagerSharpScript::StrikerHeight() const {
  return setup_.striker != nullptr ? setup_.striker->defaultPosition.y : 0.0f;
}

float AIManagerSharpScript::HalfWidth() const {
  return setup_.world != nullptr ? setup_.world->boardExtents.x : 0.0f;
}

void AIManagerSharpScript::TakeTurn(int prevTurnIndex, int currentTurnIndex) {
  if (setup_.world == nullptr || setup_.striker == nullptr ||
      setup_.striker->PhysicsObject() == nullptr) {
    return;
  }
  // Every device reseeds from the same room state, so every device draws the same turn.
  if (setup_.turnSeed) random_.InitState(setup_.turnSeed());
  // A turn still being animated is ended before the list and flags are rebuilt for the new one.
  if (animation_ != nullptr) animation_->Stop();
  intersectingDiscsPositions.clear();
  bStrikerPlacement = false;
  bStrikerRotation = false;
  // The search only appends, so candidates left from the last turn would compete with the new
  // ones, and one of them could end up at the front.
  StrikerPositionDataMainList.clear();
  std::vector<engine::Vec3> freeSpots;

  for (int k = kFirstSlice; k <= kLastSlice; ++k) {
    engine::Vec3 spot(0.0f);
    // A slice that fails adds no spot, but its draws have still advanced random_, so the later
    // slices depend on how often this one redrew.
    if (!PlaceTheStriker(k, spot)) continue;
    freeSpots.push_back(spot);
    GetAngleAndForce(spot, spot);
  }

  bool unsound = false;
  // AddWeightage may drop the last candidate, so emptiness is tested again afterwards instead of
  // in an else branch.
  if (!StrikerPositionDataMainList.empty()) AddWeightage();
  if (StrikerPositionDataMainList.empty()) {
    // With every slice failed there is no free spot to start the fallback from: the
    // seat's own default spot stands in, where a person would start too.
    if (freeSpots.empty()) freeSpots.push_back(SeatDefaultSpot());
    std::optional<Candidate> fallback = ErrorData(freeSpots.front(), freeSpots.front());
    if (!fallback) return;  // nothing may be aimed at: the turn runs out on the server
    StrikerPositionDataMainList.push_back(*fallback);
    unsound = true;
  }

  // The front is either the lowest score after sorting or the fallback standing alone.
  const Candidate& chosen = StrikerPositionDataMainList.front();
  setup_.striker->PhysicsObject()->SetPosition(physics::FixVector3(chosen.strikerBasePosition));
  if (animation_ != nullptr) {
    animation_->SetData(prevTurnIndex, currentTurnIndex, StrikerPositionDataMainList, freeSpots,
                        StrikerMinPosition, StrikerMaxPosition, unsound);
  }
}

void AIManagerSharpScript::Reset() {
  if (animation_ != nullptr) animation_->Reset();
}

void AIManagerSharpScript::Stop() {
  StopAllTimers();
  if (animation_ != nullptr) animation_->Stop();
}

// With no world or striker body to test against, a spot counts as free and PlaceTheStriker keeps
// its first draw.
bool AIManagerSharpScript::StrikerHitTest(engine::Vec3 strikerPosition) const {
  if (setup_.world == nullptr || setup_.striker == nullptr) return false;
  const Body* striker = setup_.striker->PhysicsObject();
  return striker != nullptr && SpotOverlapsDisc(*setup_.world, *striker, strikerPosition);
}

// Besides finding the spot, this turns the arrow to the seat's facing and records the baseline
// ends for the animation. strikerPosition is written only when the result is true.
bool AIManagerSharpScript::PlaceTheStriker(int k, engine::Vec3& strikerPosition) {
  if (setup_.striker == nullptr) return false;
  const int seat = TurnAngle();
  const float height = StrikerHeight();
  const shot::StrikerAnchors& a = setup_.anchors;
  const bool alongZ = seat == 0 || seat == 180;
  // Any other seat angle has no baseline: the scene origin at striker height is accepted without a
  // draw or an overlap test, and the recorded baseline ends stay as they were.
  if (!alongZ && seat != 90 && seat != 270) {
    strikerPosition = engine::Vec3(0.0f, height, 0.0f);
    return true;
  }
  const BaselineSpan line = SeatBaseline(*setup_.striker, seat);
  engine::Vec3 spot(0.0f, height, 0.0f);
  if (alongZ) {
    if (setup_.arrow != nullptr) setup_.arrow->SetRotation(seat == 0 ? 90.0f : 270.0f);
    const engine::Vec3 anchor = seat == 0 ? a.StrikerDefaultPosition0 : a.StrikerDefaultPosition180;
    spot.x = anchor.x;
    StrikerMinPosition = engine::Vec3(anchor.x, anchor.y, line.high - line.length);
    StrikerMaxPosition = engine::Vec3(anchor.x, anchor.y, line.high);
  } else {
    if (setup_.arrow != nullptr) setup_.arrow->SetRotation(seat == 270 ? 180.0f : 0.0f);
    // Seat 270 plays at the anchor named 90 and seat 90 at the one named 270.
    spot.z = seat == 270 ? a.StrikerDefaultPosition90.z : a.StrikerDefaultPosition270.z;
    StrikerMinPosition = engine::Vec3(line.high - line.length, height, spot.z);
    StrikerMaxPosition = engine::Vec3(line.high, height, spot.z);
  }
  // Slice k covers the k-th fifth of the baseline.
  const float lowU = static_cast<float>(k - 1) / totalDragPositions;
  // The slices count down from the high end. With 5 slices, slice 2 draws a fraction between 0.2
  // and 0.4, so a baseline with high = 2 and length = 4 gives a coordinate between 1.2 and 0.4.
  const float highU = static_cast<float>(k) / totalDragPositions;
  auto draw = [&] {
    (alongZ ? spot.z : spot.x) = line.high - line.length * random_.Range(lowU, highU);
  };
  draw();
  // The overlap test runs before the count is checked, so the tenth redraw is still tested: at
  // most eleven spots are tried before the slice fails.
  for (int redraw = 0; StrikerHitTest(spot); ++redraw) {
    if (redraw == kMaxSpotRedraws) return false;
    draw();
  }
  strikerPosition = spot;
  return true;
}

void AIManagerSharpScript::GetAngleAndForce(engine::Vec3 strikerCurrentPosition,
                                            engine::Vec3 strikerTargetPosition) {
  (void)strikerTargetPosition;
  // Candidates are added disc by disc, then pocket by pocket. That order decides between equal
  // scores later on.
  for (Body* disc : GetAvailableDiscs())
    CheckTheDiscAgainstAllThePockets(*disc, strikerCurrentPosition);
}

engine::Vec3 AIManagerSharpScript::GetAngleAndPositionValues(
    const Body& disc, const Body& pocket, engine::Vec3 strikerCurrentPosition,
    engine::Vec3& strikerTargetPosition) const {
  strikerTargetPosition = GhostBallPoint(
      disc, pocket, setup_.striker != nullptr ? setup_.striker->PhysicsObject() : nullptr);
  return Unit(strikerTargetPosition - strikerCurrentPosition);
}

// Backwards cuts are added here too and only removed by AddWeightage. The result merely reports
// whether a forward cut was seen; GetAngleAndForce ignores it.
bool AIManagerSharpScript::CheckTheDiscAgainstAllThePockets(Body& disc,
                                                            engine::Vec3 strikerCurrentPosition) {
  if (setup_.world == nullptr || setup_.arrow == nullptr || setup_.striker == nullptr) return false;
  const Body* striker = setup_.striker->PhysicsObject();
  if (striker == nullptr) return false;
  bool straightEnough = false;
  for (Body* pocket : setup_.world->Pockets) {
    engine::Vec3 target(0.0f);
    const engine::Vec3 d = GetAngleAndPositionValues(disc, *pocket, strikerCurrentPosition, target);
    // The sight test replaces the ghost-ball point by the predicted contact when the disc
    // itself is met first.
    if (!setup_.arrow->IsDiscInSight(strikerCurrentPosition, *striker, disc, d, target)) continue;
    // Measured after the sight test because target may have changed there; the cut must describe
    // the contact that is really expected.
    const float dot = Straightness(strikerCurrentPosition, target, pocket->Position().ToVector3());
    StrikerPositionDataMainList.emplace_back(&disc, pocket, target, strikerCurrentPosition, dot);
    straightEnough = straightEnough || dot > 0.0f;
  }
  return straightEnough;
}

// Lower scores are better. Distances are taken as fractions of the board's half-width, then the
// cut and a blocked path add to them.
void AIManagerSharpScript::AddWeightage() {
  std::vector<Candidate>& list = StrikerPositionDataMainList;
  list.erase(
      std::remove_if(list.begin(), list.end(), [](const Candidate& c) { return c.Dot < 0.0f; }),
      list.end());
  const float x = HalfWidth();
  // Without a positive half-width the divisions below make no sense, so the forward cuts stay
  // unscored and in search order.
  if (!(x > 0.0f)) return;
  for (Candidate& c : list) {
    const engine::Vec3 disc = c.Disc->Position().ToVector3();
    const engine::Vec3 pocket = c.Pocket->Position().ToVector3();
    const float p = glm::length(disc - pocket) / x;
    const float q = glm::length(disc - c.strikerBasePosition) / x;
    // The striker's own run counts double. With p = 0.5 and q = 1, s is 2.5: a cut of 0.9 scores 5
    // + 1 = 6, while a cut of 0.2 takes the factor 5 and scores 12.5 + 8 = 20.5.
    const float s = p + 2.0f * q;
    // Thin cuts to far pockets are the hardest shots of all.
    float score = (c.Dot < 0.25f && p > 0.45f) ? s * 5.0f : s * 2.0f;
    score += (1.0f - c.Dot) * 10.0f;
    // The contact point of this second test, from the disc to its pocket, is not used; only the
    // yes or no matters.
    engine::Vec3 contact(0.0f);
    if (setup_.arrow != nullptr &&
        !setup_.arrow->IsDiscInSight(disc, *c.Disc, *c.Pocket, Unit(pocket - disc), contact)) {
      // A blocked shot is made worse but not removed, so it can still be chosen when the others
      // score higher.
      score += kBlockedPenalty * x;
      c.IsDiscInsight = false;
      // Added once per blocked candidate, so a disc can appear several times.
      intersectingDiscsPositions.push_back(disc);
    }
    c.score = score;
  }
  // Stability keeps equal scores in search order. An unstable sort could order them differently
  // between standard libraries, and devices would then pick different shots.
  std::stable_sort(list.begin(), list.end(),
                   [](const Candidate& a, const Candidate& b) { return a.Score() < b.Score(); });
}

std::optional<AIManagerSharpScript::Candidate> AIManagerSharpScript::ErrorData(
    engine::Vec3 strikerCurrentPosition, engine::Vec3 strikerTargetPosition) const {
  (void)strikerTargetPosition;
  const std::vector<Body*> discs = GetAvailableDiscs();
  if (discs.empty() || setup_.striker == nullptr) return std::nullopt;
  Body& disc = *discs.front();
  const Body* striker = setup_.striker->PhysicsObject();
  const physics::Fixed reach =
      disc.Radius() + (striker != nullptr ? striker->Radius() : physics::Fixed());
  const engine::Vec3 target =
      strikerCurrentPosition +
      Unit(disc.Position().ToVector3() - strikerCurrentPosition) * reach.ToFloat();
  // This candidate does not pass through AddWeightage: its Dot of 1 is assigned, not measured, and
  // its pocket may be null.
  return Candidate(&disc, PocketInDirection(strikerCurrentPosition, disc), target,
                   strikerCurrentPosition, 1.0f);
}

AIManagerSharpScript::Body* AIManagerSharpScript::PocketInDirection(engine::Vec3 strikerPosition,
                                                                    const Body& disc) const {
  return setup_.world != nullptr ? PocketMostInLine(*setup_.world, strikerPosition, disc) : nullptr;
}

std::vector<AIManagerSharpScript::Body*> AIManagerSharpScript::GetAvailableDiscs() const {
  return EligibleDiscs(setup_.format, setup_.world, true);
}

// This spot is neither drawn nor tested for overlap, so a disc may already lie on it.
engine::Vec3 AIManagerSharpScript::SeatDefaultSpot() const {
  if (setup_.striker == nullptr || setup_.world == nullptr) return engine::Vec3(0.0f);
  const engine::Vec3 seatSpot =
      physics::GetAngledPosition2(setup_.striker->defaultPosition, setup_.world->BoardCentre(),
                                  static_cast<float>(TurnAngle()));
  return setup_.world->getTransformPosition(seatSpot);
}

}  // namespace ai
