// The arcade status line: queued messages one after another, two seconds each, in the
// colour of their background id, then "-"; a message with clearAll jumps the queue.
#include "screens/status_message_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "screens/player_info_view_test_support.h"

namespace screens {
namespace {

// Puts a StatusMessageScript on a bare object and wires its text and line by hand, so the tests
// can queue messages, let time pass with Run() and read what is shown. Time adds up over the Run()
// calls of a test, so each check depends on the ones before it.
class StatusMessageTest : public testing::DisplayScene {
 protected:
  StatusMessageTest() {
    engine::GameObject& object = engine::GameObject::Create("StatusMessage", &Root());
    object.AddComponent<engine::ui::RectTransform>();
    status = &object.AddComponent<StatusMessageScript>();
    // The text is a child of the script's object, and its own object serves as the line that is
    // switched on and off.
    status->MessageText = &Element<engine::ui::Text>("Line", 0, 0, 600, 60, &object.transform());
    status->Line = &status->MessageText->gameObject();
    // Starts hidden, so a test that finds the line active knows the script turned it on.
    status->Line->SetActive(false);
  }
  const std::string& Shown() const { return status->MessageText->text(); }

  StatusMessageScript* status = nullptr;
};

// With two seconds each, the line changes at about 2, 4 and 6 seconds. The checks sit just before
// and just after each change: 0.05 + 1.85 = 1.9 still shows the first message, and 0.2 more gives
// 2.1 and the second.
TEST_F(StatusMessageTest, ThreeMessagesShowTwoSecondsEachThenADash) {
  status->SetMessage("Good shot!", StatusMessageScript::YELLOW_TEXT_BG, false);
  status->SetMessage("Foul!", StatusMessageScript::RED_TEXT_BG, false);
  status->SetMessage("Queen!", StatusMessageScript::YELLOW_TEXT_BG, false);
  Run(0.05);
  EXPECT_TRUE(status->Line->activeSelf());
  EXPECT_EQ(Shown(), "Good shot!");
  EXPECT_EQ(status->MessageText->color(), status->YellowColor);
  Run(1.85);  // 1.9 s
  EXPECT_EQ(Shown(), "Good shot!");
  Run(0.2);  // 2.1 s
  EXPECT_EQ(Shown(), "Foul!");
  EXPECT_EQ(status->MessageText->color(), status->RedColor);
  Run(1.8);  // 3.9 s
  EXPECT_EQ(Shown(), "Foul!");
  Run(0.2);  // 4.1 s
  EXPECT_EQ(Shown(), "Queen!");
  Run(1.8);  // 5.9 s
  EXPECT_EQ(Shown(), "Queen!");
  Run(0.3);  // 6.2 s
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(status->MessageText->color(), status->YellowColor);
  // The dash is not a queued message, so nothing is left waiting once it shows.
  EXPECT_EQ(status->Pending(), 0u);
}

TEST_F(StatusMessageTest, ClearAllDropsTheWaitingMessagesAndShowsAtOnce) {
  status->SetMessage("first", StatusMessageScript::YELLOW_TEXT_BG, false);
  status->SetMessage("second", StatusMessageScript::YELLOW_TEXT_BG, false);
  Run(0.5);
  // At 0.5 seconds "first" is still on show and "second" is waiting, so this call has both to
  // displace.
  status->SetMessage("newest", StatusMessageScript::RED_TEXT_BG, true);
  Run(0.05);
  EXPECT_EQ(Shown(), "newest");
  // Just past the two seconds of "newest". Had "second" survived the clearing, it would be showing
  // now instead of the dash.
  Run(2.1);
  EXPECT_EQ(Shown(), "-");
}

}  // namespace
}  // namespace screens
