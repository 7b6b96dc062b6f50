// Unattended matches: a seed plays the same match line for line, and two- and
// four-player matches run headless to their result with the computer on every seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"

namespace app {
namespace {

std::vector<std::string> Play(std::uint64_t seed, int players, AutoplayMatch* result = nullptr) {
  std::vector<std::string> lines;
  AutoplayMatch match = PlayAutoplayMatch(seed, players, [&](const std::string& l) { lines.push_back(l); });
  if (result != nullptr) *result = match;
  return lines;
}

TEST(Autoplay, ASeedPlaysTheSameMatchLineForLineToItsResult) {
  AutoplayMatch match;
  const std::vector<std::string> first = Play(1, 2, &match);
  EXPECT_EQ(Play(1, 2), first);
  ASSERT_TRUE(match.finished);
  ASSERT_EQ(first.size(), static_cast<std::size_t>(match.turns) + 1);
  EXPECT_EQ(first.back().rfind("result: ", 0), 0u) << first.back();
  EXPECT_EQ(first.front().rfind("turn   1  ", 0), 0u) << first.front();
  EXPECT_EQ(match.ownPots.size(), static_cast<std::size_t>(match.turns));
  EXPECT_GT(match.simulatedSeconds, 0.0);
}

TEST(Autoplay, AFourPlayerMatchEndsWithAResultAndTheSummaryCountsIt) {
  AutoplayMatch four;
  Play(3, 4, &four);
  EXPECT_TRUE(four.finished);
  AutoplayMatch two;
  Play(3, 2, &two);
  const std::string summary = AutoplaySummary({four, two});
  EXPECT_NE(summary.find("summary: 2 matches"), std::string::npos) << summary;
  EXPECT_NE(summary.find("unfinished 0"), std::string::npos) << summary;
  EXPECT_NE(summary.find("ended with the queen on the board: 0"), std::string::npos) << summary;
}

// A finished match that left the queen on the board is counted, so a rule hole that lets
// a side clear its colour first shows in every balancing run.
TEST(Autoplay, TheSummaryCountsMatchesThatEndedWithTheQueenOnTheBoard) {
  AutoplayMatch won;
  won.finished = true;
  won.turns = 30;
  AutoplayMatch queenLeft = won;
  queenLeft.queenOnBoard = true;
  AutoplayMatch unfinished;
  unfinished.queenOnBoard = true;  // no result: nothing to count
  const std::string summary = AutoplaySummary({won, queenLeft, queenLeft, unfinished});
  EXPECT_NE(summary.find("ended with the queen on the board: 2"), std::string::npos) << summary;
}

}  // namespace
}  // namespace app
