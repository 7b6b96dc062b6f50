// The arcade layout's match clock and its opening instructions.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "screens/arcade_instruction_script.h"
#include "screens/arcade_screen_builder.h"
#include "screens/arcade_screen_script.h"

namespace screens {
namespace {

// The time left is cut down to whole seconds, so 290.5 s played leaves 9.5 s and reads 00:09. At
// 299.9 s the text still has its minutes form, 00:00; from 300 s on it is the single digit 0.
TEST(ArcadeClock, ReadsMinutesAndSecondsLeftAndZeroAtTheEnd) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "05:00"},   {0.5f, "04:59"},   {1.0f, "04:59"}, {59.0f, "04:01"}, {60.0f, "04:00"},
      {290.5f, "00:09"}, {299.9f, "00:00"}, {300.0f, "0"},   {301.0f, "0"}};
  for (const auto& [elapsed, text] : cases) {
    EXPECT_EQ(ArcadeScreenScript::ClockText(elapsed), text) << elapsed;
  }
}

class ArcadeLayout : public ::testing::Test {
 protected:
  // The jammer callback goes into the build's links before the screen is built from them. The
  // frame of zero length lets the components start without using up game time.
  void SetUp() override {
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas("Canvas", 0);
    ArcadeScreenBuild build;
    build.links.SetupJammers = [this] { ++jammerSetups; };
    screen = &BuildArcadeScreen(canvas.transform(), build);
    engine.Frame(0.0);
  }
  void Run(double seconds) {
    // The small slack keeps rounding in the summed 0.02 steps from adding a frame.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.02) engine.Frame(0.02);
  }
  std::string Clock() const { return screen->TimerText->text(); }

  engine::Engine engine;
  ArcadeScreenScript* screen = nullptr;
  int jammerSetups = 0;
};

TEST_F(ArcadeLayout, TheClockWaitsFourSecondsRunsDownAndStopsAtZero) {
  screen->SetShow(true);
  Run(3.9);
  EXPECT_EQ(Clock(), "05:00");
  EXPECT_FALSE(screen->bTimerInitialized);
  EXPECT_EQ(jammerSetups, 0);
  Run(0.2);
  EXPECT_TRUE(screen->bTimerInitialized);
  EXPECT_EQ(jammerSetups, 1);
  // The clock has run about 1.6 s of these 5.6 s, which leaves 298.4 s, shown as 04:58.
  Run(1.5);
  EXPECT_EQ(Clock(), "04:58");
  Run(300.0);
  EXPECT_EQ(Clock(), "0");
  EXPECT_FALSE(screen->bTimerInitialized);

  // Hidden and shown again: the clock restarts from the full time.
  screen->SetShow(false);
  screen->SetShow(true);
  EXPECT_EQ(Clock(), "05:00");
  EXPECT_FLOAT_EQ(screen->timeElapsed, 0.0f);
  // Shown while already shown: nothing restarts.
  Run(6.0);
  // Six seconds take the clock past its four-second wait, so a restart would show as a different
  // text.
  const std::string running = Clock();
  screen->SetShow(true);
  EXPECT_EQ(Clock(), running);
}

// The texts share the clock's four-second wait: the first shows from about 4 s, the second from 9
// s, and at 14 s the index falls to -1 and the panel hides.
TEST_F(ArcadeLayout, TheInstructionsShowEachTextFiveSecondsThenHide) {
  ArcadeInstructionScript& help = *screen->Instructions;
  EXPECT_FALSE(screen->ArcadeInstructions->activeSelf());
  screen->SetShow(true);
  Run(4.1);
  ASSERT_TRUE(screen->ArcadeInstructions->activeSelf());
  EXPECT_EQ(help.CurrentIndex(), 0);
  EXPECT_EQ(help.InstructionText->text(), "You can pot both white and black discs.");
  Run(5.0);
  EXPECT_EQ(help.InstructionText->text(), "Score 20 points before your opponent.");
  Run(5.0);
  EXPECT_EQ(help.CurrentIndex(), -1);
  EXPECT_FALSE(screen->ArcadeInstructions->activeSelf());
}

}  // namespace
}  // namespace screens
