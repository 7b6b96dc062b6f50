/*
 * Follows a shot from JSON text to a finished run: the text is parsed into raw fixed-point values,
 * those are put onto a world, and the world is stepped until it rests or a step limit ends the
 * run. The parsing tests need no world, while the others fill a small one and start it before
 * applying a shot. Problems come back as text to compare word for word, and an empty string from
 * ApplyShot means the shot was accepted.
 */
#include "physics/shot_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "physics_test_world.h"

namespace physics {
namespace {

using testing::TestWorld;
using testing::V;

// Raw values count in units of 2^-32, so 4294967296 is 1.0 and 8589934592 is 2.0. The second body
// has no name and the shot no friction, which makes both optional.
const char* kGoodShot = R"({
  "bodies": [ { "name": "Body1", "position": [0, 0, 0], "potted": false },
              { "position": [4294967296, 0, 0], "potted": true } ],
  "force": [8589934592, 5, 0],
  "collisionPoint": [1, 2, 3]
})";

TEST(ShotRunner, ReadsRawValuesExactly) {
  const ShotReadResult r = ParseShotDescription(kGoodShot);
  ASSERT_TRUE(r.shot) << r.error;
  ASSERT_EQ(r.shot->bodies.size(), 2u);
  EXPECT_EQ(r.shot->bodies[0].name, "Body1");
  EXPECT_EQ(r.shot->bodies[1].position, FixVector3::FromRaw(4294967296, 0, 0));
  EXPECT_TRUE(r.shot->bodies[1].potted);
  EXPECT_EQ(r.shot->force, FixVector3::FromRaw(8589934592, 5, 0));
  EXPECT_EQ(r.shot->collisionPoint, FixVector3::FromRaw(1, 2, 3));
  // The text gives no friction, so this is the default.
  EXPECT_EQ(r.shot->friction, Fixed(0.985f));
}

TEST(ShotRunner, MalformedShotsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The unfinished text is 12 characters long, so its end is reported at column 13.
  // 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer, and must be refused
  // rather than wrap to -1.
  const Case cases[] = {
      {"", "not valid JSON (line 1, column 1: unexpected end of text)"},
      {"{\"bodies\": [", "not valid JSON (line 1, column 13: unexpected end of text)"},
      {"[1, 2]", "(top): expected an object"},
      {R"({"force": [0,0,0], "collisionPoint": [0,0,0]})", "bodies: missing"},
      {R"({"bodies": [], "collisionPoint": [0,0,0]})", "force: missing"},
      {R"({"bodies": [], "force": [0,0], "collisionPoint": [0,0,0]})",
       "force: expected an array of 3 64-bit integers"},
      {R"({"bodies": [], "force": [0.5,0,0], "collisionPoint": [0,0,0]})",
       "force: expected an array of 3 64-bit integers"},
      {R"({"bodies": [], "force": [0,0,18446744073709551615], "collisionPoint": [0,0,0]})",
       "force: expected an array of 3 64-bit integers"},
      {R"({"bodies": [{"position": [0,0,0]}], "force": [0,0,0], "collisionPoint": [0,0,0]})",
       "bodies[0].potted: missing"},
      {R"({"bodies": [{"position": [0,0,0], "potted": 1}], "force": [0,0,0], "collisionPoint": [0,0,0]})",
       "bodies[0].potted: expected true or false"},
      {R"({"bodies": [7], "force": [0,0,0], "collisionPoint": [0,0,0]})",
       "bodies[0]: expected an object"},
      {R"({"bodies": [], "force": [0,0,0], "collisionPoint": [0,0,0], "friction": 0})",
       "friction: must lie in (0, 1] (raw 1..4294967296)"},
  };
  for (const Case& c : cases) {
    const ShotReadResult r = ParseShotDescription(c.text);
    EXPECT_FALSE(r.shot) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(ShotRunner, ApplyRefusesShotsThatDoNotFitTheBoard) {
  TestWorld t;
  t.Add(DiscType::White, 0, 0);
  t.Start();
  ShotDescription shot;
  // Each correction uncovers the next refusal, which pins the order of the checks: body count,
  // then names, then the striker. An empty name matches any body.
  shot.bodies.resize(2);
  EXPECT_EQ(ApplyShot(*t.world, shot), "the shot lists 2 bodies, the board has 1");
  shot.bodies.resize(1);
  shot.bodies[0].name = "Queen";
  EXPECT_EQ(ApplyShot(*t.world, shot), "bodies[0] is named 'Queen', the board's is 'Body1'");
  shot.bodies[0].name.clear();
  EXPECT_EQ(ApplyShot(*t.world, shot), "the board has no striker");
}

TEST(ShotRunner, AppliedShotStartsOnlyTheStrikerAndRunsToRest) {
  TestWorld t;
  auto& disc = t.Add(DiscType::White, 1, 0);
  auto& gone = t.Add(DiscType::Black, 2, 2);
  auto& striker = t.Add(DiscType::Striker, -2, 0, 0.27f, 15.0f);
  t.Start();
  disc.SetVelocity(V(1, 1));  // left over from before: a shot starts from rest

  ShotDescription shot;
  // Entries pair with bodies in the order they were added. The striker, added third, has no entry
  // and the shot is still accepted.
  shot.bodies = {{"", V(0.5f, 0.0f), false}, {"", V(3, 3), true}};
  shot.force = FixVector3(Fixed(3), Fixed(1), Fixed::Zero);
  shot.collisionPoint = V(0.03f, 0.0f);
  ASSERT_EQ(ApplyShot(*t.world, shot), "");
  EXPECT_EQ(disc.Position(), V(0.5f, 0.0f));
  EXPECT_EQ(disc.Velocity(), FixVector3());
  EXPECT_TRUE(gone.IsPotted());
  EXPECT_FALSE(gone.Visible());
  EXPECT_EQ(striker.Velocity(), FixVector3(Fixed(3), Fixed::Zero, Fixed::Zero));  // y dropped
  EXPECT_TRUE(t.world->FirstHit());
  EXPECT_EQ(t.world->FrictionValue(), Fixed(0.985f));

  // The limit is generous, so atRest shows that the run ended by settling.
  const ShotOutcome o = RunShotToRest(*t.world, 10000);
  EXPECT_TRUE(o.atRest);
  EXPECT_GT(o.steps, 10);
  EXPECT_NE(disc.Position(), V(0.5f, 0.0f));  // struck
  // Compare before anything steps the world again, since the digest describes its current state.
  EXPECT_EQ(o.digest, StateDigest(*t.world));

  const ShotOutcome capped = RunShotToRest(*t.world, 0);
  EXPECT_EQ(capped.steps, 0);
}

}  // namespace
}  // namespace physics
