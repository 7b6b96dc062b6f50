/*
 * Checks the authored board file in two ways: as loaded data, whose counts, sizes and rack
 * geometry must match fixed millimetre figures, and as text, edited a fragment at a time to draw
 * out specific error messages. Both tests start from DefaultBoardPath(), so new numbers or even
 * new spacing in that file can fail them. On failure a read result has no board and carries an
 * error, which the second test compares word for word.
 */
#include "physics/board_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace physics {
namespace {

// Returns the file unparsed. If it cannot be opened the result is empty, which the parse assertion
// on the unedited text catches before edits are made.
std::string AuthoredText() {
  std::ifstream file(DefaultBoardPath());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(BoardDefinition, AuthoredBoardHasTheFullRackInRealProportions) {
  const BoardReadResult read = LoadBoardDefinition(DefaultBoardPath());
  ASSERT_TRUE(read.board) << read.error;
  const BoardDefinition& b = *read.board;
  // Board units per millimetre. With the authored 10 units per metre this is 0.01, so the 740 mm
  // surface is 7.4 units wide.
  const float mm = b.unitsPerMetre * 0.001f;

  std::map<DiscType, int> kinds;
  for (const BodyDefinition& body : b.bodies) ++kinds[body.type];
  EXPECT_EQ(kinds[DiscType::White], 9);
  EXPECT_EQ(kinds[DiscType::Black], 9);
  EXPECT_EQ(kinds[DiscType::Queen], 1);
  EXPECT_EQ(kinds[DiscType::Striker], 1);
  EXPECT_EQ(b.pockets.size(), 4u);
  EXPECT_EQ(b.jammers.size(), 4u);
  EXPECT_EQ(b.walls.size(), 4u);
  EXPECT_NEAR(b.surfaceSize, 740.0f * mm, 1e-4f);

  // The rack: the queen in the centre, no two discs overlapping, six touching the queen,
  // every disc inside the outer circle (170 mm across).
  const BodyDefinition* queen = nullptr;
  // Keeps an address rather than a copy, because the loops below recognise the queen by comparing
  // addresses.
  for (const BodyDefinition& body : b.bodies) {
    if (body.type == DiscType::Queen) queen = &body;
  }
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(queen->position, engine::Vec3(0.0f));
  int touchingQueen = 0;
  for (const BodyDefinition& p : b.bodies) {
    if (p.type == DiscType::Striker) continue;
    EXPECT_NEAR(p.diameter, 30.2f * mm, 1e-5f);
    // Measures to the disc's outer edge: with a 15.1 mm radius, a centre may lie up to 69.9 mm
    // out.
    EXPECT_LT(glm::length(p.position) + p.diameter * 0.5f, 85.0f * mm);
    for (const BodyDefinition& q : b.bodies) {
      if (&p == &q || q.type == DiscType::Striker) continue;
      // Touching discs may round to slightly under one diameter apart; the factor forgives about
      // 0.003 mm in 30.2.
      EXPECT_GE(glm::distance(p.position, q.position), p.diameter * 0.9999f) << p.name << q.name;
    }
    if (&p != queen && glm::distance(p.position, queen->position) < p.diameter * 1.001f) {
      ++touchingQueen;
      // The inner ring alternates in colour: no two neighbours share one.
      for (const BodyDefinition& q : b.bodies) {
        if (&q == &p || &q == queen || q.type != p.type) continue;
        if (glm::distance(q.position, queen->position) < q.diameter * 1.001f) {
          EXPECT_GT(glm::distance(q.position, p.position), p.diameter * 1.001f) << p.name << q.name;
        }
      }
    }
  }
  EXPECT_EQ(touchingQueen, 6);
}

TEST(BoardDefinition, MalformedBoardsAreRefusedWithAClearMessage) {
  const std::string good = AuthoredText();
  ASSERT_TRUE(ParseBoardDefinition(good).board);
  // Only the first match changes, which is why the edited position is reported as bodies[0].
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string error;
  };
  // Syntax errors give a line and column: the second text is 21 characters long, so its end is
  // found at column 22. Errors in the content give the path of the offending value instead, with
  // indices counted from zero.
  const Case cases[] = {
      {"", "not valid JSON (line 1, column 1: unexpected end of text)"},
      {"{\"unitsPerMetre\": 10,", "not valid JSON (line 1, column 22: unexpected end of text)"},
      {"[]", "(top): expected an object"},
      {replaced("\"unitsPerMetre\": 10", "\"unitsPerMetre\": 0"),
       "unitsPerMetre: must be greater than 0"},
      {replaced("\"unitsPerMetre\": 10", "\"unitsPerMetre\": \"big\""),
       "unitsPerMetre: expected a number"},
      {replaced("\"mass\": 15.0", "\"mass\": 0"), "kinds.Striker.mass: must be greater than 0"},
      {replaced("\"position\": [0.0, 0.0]", "\"position\": [0.0]"),
       "bodies[0].position: expected an array of 2 numbers"},
      {replaced("\"type\": \"Queen\"", "\"type\": \"Rook\""),
       "bodies[0].type: expected Black, White, Queen or Striker"},
      {replaced("\"type\": \"Queen\"", "\"type\": \"White\""),
       "bodies: expected exactly one Queen"},
      {replaced("{ \"name\": \"Pocket4\", \"position\": [347.75, -347.75] }",
                "{ \"name\": \"Pocket4\" }"),
       "pockets[3].position: missing"},
  };
  for (const Case& c : cases) {
    const BoardReadResult r = ParseBoardDefinition(c.text);
    EXPECT_FALSE(r.board) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
  const BoardReadResult missing = LoadBoardDefinition("/nonexistent/board.json");
  EXPECT_FALSE(missing.board);
  EXPECT_EQ(missing.error, "/nonexistent/board.json: cannot be read (No such file or directory)");
}

}  // namespace
}  // namespace physics
