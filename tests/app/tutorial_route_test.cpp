// The tutorial played on the real match board by pointer events alone, from the first
// mode-screen request to the finish, and what the next mode-screen request shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tutorial_route.h"
#include "engine/file_test_support.h"
#include "engine/prefs.h"

namespace app {
namespace {

std::vector<std::string> Steps(const std::vector<std::string>& lines) {
  std::vector<std::string> steps;
  for (const std::string& line : lines) {
    const auto at = line.find("step ");
    if (at != std::string::npos) steps.push_back(line.substr(at + 5));
  }
  return steps;
}

TEST(TutorialRoute, AFirstModeScreenRequestTeachesTheShotThenLeadsToTheLobby) {
  engine::testing::TempDir dir;
  engine::Prefs prefs(dir / "prefs.json");
  std::vector<std::string> lines;
  const TutorialRouteResult result = RunTutorialRoute(1, [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(result.finished) << lines.back();
  EXPECT_TRUE(result.modeScreenAfter) << lines.back();
  EXPECT_EQ(prefs.GetInt("Tutorial"), 1);

  // Each miss goes back to the power step; the run ends on the first pocketing.
  std::vector<std::string> expected{"START_MESSAGE_MODE", "DRAG_MODE", "ROTATION_MODE"};
  for (int shot = 0; shot < result.shots; ++shot) {
    expected.emplace_back("POWER_MODE");
    expected.emplace_back("SHOT_PLAYED");
  }
  expected.emplace_back("TUTORIAL_FINISHED");
  EXPECT_EQ(Steps(lines), expected);
}

}  // namespace
}  // namespace app
