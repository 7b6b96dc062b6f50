// The hooks the screens count as unwired: every empty one by name, none once all are set,
// and never the hooks with a documented fallback (the root, the profile, the quit).
#include "screens/unset_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens_test_support.h"

namespace screens {
namespace {

TEST(UnsetHooks, EveryEmptyHookIsNamed) {
  const std::vector<std::string_view> empty = UnsetHooks({}, {});
  EXPECT_EQ(empty.size(), 19u);
  EXPECT_NE(std::find(empty.begin(), empty.end(), "entry.openURL"), empty.end());
  EXPECT_EQ(std::find(empty.begin(), empty.end(), "screens.quitApplication"), empty.end());
}

// The test scene wires every service the screens have fakes for; what is left is named.
using UnsetHooksScene = testing::ScreensScene;

TEST_F(UnsetHooksScene, OnlyTheHooksLeftEmptyAreNamed) {
  EntryLinks entry;
  entry.setupClassicScreen = [] {};
  entry.setupArcadeScreen = [] {};
  entry.setBackgroundCameraDepth = [](int) {};
  entry.joinRoom = [] {};
  entry.openURL = [](const std::string&) {};
  const std::vector<std::string_view> expected = {"screens.sceneCamera", "screens.arrow", "entry.server",
                                                  "entry.social"};
  EXPECT_EQ(UnsetHooks(services, entry), expected);
}

}  // namespace
}  // namespace screens
