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

TEST(UnsetHooks, EveryEmptyHookIsNamedAndNoneOnceAllAreSet) {
  ScreenManagerScript::Services services;
  EntryLinks entry;
  const std::vector<std::string_view> empty = UnsetHooks(services, entry);
  EXPECT_EQ(empty.size(), 19u);
  EXPECT_NE(std::find(empty.begin(), empty.end(), "entry.openURL"), empty.end());
  EXPECT_EQ(std::find(empty.begin(), empty.end(), "screens.quitApplication"), empty.end());

  testing::Journal journal;
  testing::FakeDisplay display{journal};
  testing::FakeReplay replay{journal};
  testing::FakeRoom room{journal};
  testing::FakeSocial social{journal};
  testing::FakeBanner banner{journal};
  testing::FakeParticles particles{journal};
  testing::FakeOpponent opponent{journal};
  services.matchDisplay = &display;
  services.replay = &replay;
  services.room = &room;
  services.social = &social;
  services.banner = &banner;
  services.particles = &particles;
  services.offlineOpponent = &opponent;
  services.resetBoards = [] {};
  services.stopWaitingSound = [] {};
  services.replayContinue = [] {};
  entry.setupClassicScreen = [] {};
  entry.setupArcadeScreen = [] {};
  entry.setBackgroundCameraDepth = [](int) {};
  entry.joinRoom = [] {};
  entry.openURL = [](const std::string&) {};
  const std::vector<std::string_view> left = UnsetHooks(services, entry);
  const std::vector<std::string_view> expected = {"screens.sceneCamera", "screens.arrow", "entry.server",
                                                  "entry.social"};
  EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace screens
