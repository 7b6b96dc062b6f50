// Chat: a choice in the panel shows in this player's bubble and goes out as the server
// request; what arrives shows in the sender's bubble from the receiving device's own
// pictures, and what is not one of ours is dropped. The bubble's rise, hold and fall run
// on game time; a new message restarts it. The phrase list is read once. Also the list
// view's scrolling, the fading popup and the circular swipe menu.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/chat_message_box_script.h"
#include "screens/chat_message_popup_script.h"
#include "screens/chat_screen_builder.h"
#include "screens/chat_screen_script.h"
#include "screens/chat_test_support.h"
#include "screens/circular_menu_script.h"
#include "screens/emoticon_sprites.h"
#include "screens/list_view_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/player_info_view_test_support.h"
#include "shot/swipe_controller.h"

namespace screens {
namespace {

using engine::Vec2;

using engine::Vec3;
using testing::CentreOfRow;
using testing::ChatDevice;
using testing::ScreenRectOf;

class ChatTest : public testing::DisplayScene {
 protected:
  ChatTest() : sender(Root(), "Sender", 100), receiver(Root(), "Receiver", 260) {
    Run(0.05);  // everything has started
  }

  // The centre of a list's row on the screen, where a finger taps it.
  static Vec2 CentreOf(const ListViewScript& list, int index) { return CentreOfRow(list, index); }
  // Opens the panel on the emoticons or on the phrases.
  void Open(ChatDevice& d, bool emoticons = false) {
    d.screen->SetVisible(true);
    d.parts.emojiPanel->SetActive(emoticons);
    d.parts.chatPanel->SetActive(!emoticons);
    Run(0.05);
  }

  ChatDevice sender;
  ChatDevice receiver;
};

TEST_F(ChatTest, TheFourthEmoticonGoesOutAsThreeAndArrivesAsTheReceiversOwnFourthPicture) {
  Open(sender, true);
  ASSERT_EQ(sender.screen->EmoticonsListView->RowCount(), kEmoticonCount);
  Tap(CentreOf(*sender.screen->EmoticonsListView, 3));

  ASSERT_EQ(sender.requests.sent.size(), 1u);
  EXPECT_EQ(sender.requests.sent[0], std::make_pair(std::string("3"), true));
  EXPECT_EQ(sender.OwnBubble().Emoticon(), sender.screen->EmoticonsSprites[3]);
  EXPECT_FALSE(sender.screen->Visible()) << "a choice closes the panel";

  // The server relays it with "type" 1; the receiver draws from its own list.
  receiver.screen->OnChatMessage("opponent", sender.requests.sent[0].first, kChatEmoticonType);
  EXPECT_EQ(receiver.OtherBubble().Emoticon(), receiver.screen->EmoticonsSprites[3]);
  EXPECT_NE(receiver.OtherBubble().Emoticon(), sender.screen->EmoticonsSprites[3]);
  EXPECT_FALSE(receiver.OtherBubble().IsText());

  // A phrase goes out as its text with "type" 0 and arrives as that text.
  Open(sender);
  Tap(CentreOf(*sender.screen->ChatsListView, 1));
  ASSERT_EQ(sender.requests.sent.size(), 2u);
  EXPECT_EQ(sender.requests.sent[1], std::make_pair(std::string("Nice one"), false));
  EXPECT_EQ(sender.OwnBubble().Text(), "Nice one");
  receiver.screen->OnChatMessage("opponent", "Nice one", kChatTextType);
  EXPECT_EQ(receiver.OtherBubble().Text(), "Nice one");
  EXPECT_TRUE(receiver.OtherBubble().IsText());
  EXPECT_EQ(receiver.OtherBubble().Emoticon(), nullptr);
}

TEST_F(ChatTest, WhatIsNotOneOfOurEmoticonsOrComesFromNoSeatIsDropped) {
  const struct {
    const char* sender;
    const char* message;
    int type;
    int shown;  // the picture shown, or -1 for none
  } cases[] = {
      {"opponent", "10", 1, -1},  // one past the last of the ten
      {"opponent", "-1", 1, -1},
      {"opponent", "3x", 1, -1},
      {"opponent", "", 1, -1},
      {"opponent", " 3", 1, -1},
      {"opponent", "+3", 1, -1},
      {"opponent", "0x3", 1, -1},
      {"opponent", "99999999999999999999", 1, -1},
      {"nobody", "3", 1, -1},   // a player with no seat in this match
      {"opponent", "9", 1, 9},  // the last one
      {"opponent", "0", 2, 0},  // any type but 0 is an emoticon
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sender) + " '" + c.message + "' type " + std::to_string(c.type));
    receiver.OtherBubble().SetText("");  // a known start: a text bubble
    receiver.screen->OnChatMessage(c.sender, c.message, c.type);
    const ChatMessageBoxScript& bubble = receiver.OtherBubble();
    if (c.shown < 0) {
      EXPECT_TRUE(bubble.IsText());
      EXPECT_EQ(bubble.Emoticon(), nullptr);
    } else {
      EXPECT_FALSE(bubble.IsText());
      EXPECT_EQ(bubble.Emoticon(), receiver.screen->EmoticonsSprites[c.shown]);
    }
  }
  EXPECT_EQ(receiver.OwnBubble().Opacity(), 0.0f) << "nothing reached the other seat";
}

TEST_F(ChatTest, OpeningThePanelTwiceReadsAndBuildsThePhraseListOnce) {
  Open(sender);
  ASSERT_EQ(sender.chatReads, 1);
  ListViewScript& list = *sender.screen->ChatsListView;
  ASSERT_EQ(list.RowCount(), 8);
  const engine::GameObject* first = list.Row(0, 0);
  sender.phrases = R"({"Messages": ["Changed"]})";  // read each time, the root's JSON would differ

  sender.screen->SetVisible(false);
  Open(sender);
  EXPECT_EQ(sender.chatReads, 1);
  EXPECT_EQ(list.RowCount(), 8);
  EXPECT_EQ(list.Row(0, 0), first) << "the rows were made again";
  EXPECT_EQ(sender.screen->MessagesList().front(), "Good shot!");
}

TEST_F(ChatTest, MalformedPhrasesOfferNoneAndAreReadAgainAtTheNextOpening) {
  const char* broken[] = {"[broken", R"(["Good shot!"])", R"({"Messages": "Good shot!"})"};
  int reads = 0;
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    receiver.phrases = text;
    Open(receiver);
    EXPECT_EQ(receiver.chatReads, ++reads);
    EXPECT_EQ(receiver.screen->ChatsListView->RowCount(), 0);
    EXPECT_EQ(receiver.screen->EmoticonsListView->RowCount(), kEmoticonCount);
    receiver.screen->SetVisible(false);
  }
  // A phrase that is not text is left out; the others keep their places.
  receiver.phrases = R"({"Messages": ["Hi", 7, "Bye"]})";
  Open(receiver);
  EXPECT_EQ(receiver.screen->MessagesList(), (std::vector<std::string>{"Hi", "Bye"}));
}

// The bubble on its own: the rise, the four-second hold and the fall, frame by frame.
class ChatBubbleTest : public testing::DisplayScene {
 protected:
  ChatBubbleTest() {
    panel = &BuildPlayerPanel("Panel", Root(), {360, 200}, PanelSize::Wide, nullptr, &host);
    bubble = panel->ChatMessageBox;
    Run(0.05);
  }
  float Height() const { return engine::ui::RectOf(*bubble).anchoredPosition().y; }
  // Frames of kFrame until the bubble stops rising.
  int FramesToArrive() {
    int frames = 0;
    while (bubble->IsShowing() && frames < 1000) {
      engine.Frame(kFrame);
      ++frames;
    }
    return frames;
  }

  testing::CountingHost host;
  PlayerInfoViewScript* panel = nullptr;
  ChatMessageBoxScript* bubble = nullptr;
};

TEST_F(ChatBubbleTest, RisesFadingInHoldsFourSecondsThenSinksFadingOut) {
  const float top = bubble->DefaultPosition().y;
  EXPECT_FLOAT_EQ(bubble->InitialPosition().y, top - ChatMessageBoxScript::kRise);
  EXPECT_EQ(bubble->Opacity(), 0.0f);

  panel->ShowMessage("Good shot!");
  EXPECT_FLOAT_EQ(Height(), top - 50.0f);
  EXPECT_EQ(bubble->Opacity(), 0.0f);
  Run(0.05);
  EXPECT_GT(Height(), top - 50.0f);
  EXPECT_LT(Height(), top - 2.0f);
  EXPECT_GT(bubble->Opacity(), 0.2f);
  EXPECT_LT(bubble->Opacity(), 1.0f);
  // Lerp factor 10 x 0.01 s: 50 x 0.9^k <= 2 after 31 steps (5 already ran).
  EXPECT_EQ(FramesToArrive(), 27);
  EXPECT_NEAR(Height(), top, 2.0f);
  EXPECT_EQ(bubble->Opacity(), 1.0f);
  EXPECT_EQ(bubble->ChatTextField->color().a, 1.0f);
  EXPECT_TRUE(bubble->IsHolding());

  Run(3.95);
  EXPECT_TRUE(bubble->IsHolding());
  EXPECT_EQ(bubble->Opacity(), 1.0f);
  Run(0.1);
  EXPECT_TRUE(bubble->IsHiding());
  EXPECT_LT(Height(), top);
  Run(0.5);
  EXPECT_FALSE(bubble->IsHiding());
  EXPECT_EQ(bubble->Opacity(), 0.0f);
  EXPECT_NEAR(Height(), top - 50.0f, 2.0f);

  // Longer frames give the same rise in game time, within a frame.
  engine::ui::Image* emoticon = bubble->EmoticonImage;
  panel->ShowEmoticon(MakeEmoticonSprites(32).front());
  int frames = 0;
  while (bubble->IsShowing() && frames < 1000) {
    engine.Frame(0.03);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.03, 0.32, 0.06);
  EXPECT_EQ(emoticon->color().a, 1.0f) << "the picture shows with its background";
}

TEST_F(ChatBubbleTest, ASecondMessageRestartsTheBubbleFromTheBottomWithTheNewContent) {
  const float top = bubble->DefaultPosition().y;
  const engine::ui::SpritePtr face = MakeEmoticonSprites(32)[4];
  panel->ShowMessage("Good shot!");
  Run(1.0);
  ASSERT_TRUE(bubble->IsHolding());

  panel->ShowEmoticon(face);
  EXPECT_TRUE(bubble->IsShowing());
  EXPECT_FALSE(bubble->IsHolding());
  EXPECT_FLOAT_EQ(Height(), top - 50.0f);
  EXPECT_EQ(bubble->Opacity(), 0.0f);
  EXPECT_EQ(bubble->ChatTextField->color().a, 0.0f);
  EXPECT_EQ(bubble->Text(), "");
  EXPECT_EQ(bubble->Emoticon(), face);
  EXPECT_EQ(bubble->TextBG->color().a, 0.0f) << "only the emoticon's background shows";

  // The first message's hold would end 4.3 s after it; the second holds until about 5.3 s.
  Run(3.6);
  EXPECT_TRUE(bubble->IsHolding());
  EXPECT_EQ(bubble->EmoticonBG->color().a, 1.0f);
  EXPECT_EQ(bubble->TextBG->color().a, 0.0f);
  Run(1.0);
  EXPECT_TRUE(bubble->IsHiding() || bubble->Opacity() == 0.0f);
}

TEST_F(ChatBubbleTest, ABubbleHiddenWithItsPanelComesBackEmpty) {
  panel->ShowMessage("Hurry up!");
  Run(1.0);
  panel->gameObject().SetActive(false);
  Run(5.0);
  panel->gameObject().SetActive(true);
  Run(0.1);
  EXPECT_EQ(bubble->Opacity(), 0.0f);
  EXPECT_FALSE(bubble->IsHolding() || bubble->IsShowing() || bubble->IsHiding());
}

// The list view: rows from a template, laid out downward or in a grid, scrolled by drags.
class ListViewTest : public testing::DisplayScene {
 protected:
  ListViewTest() {
    list = &Element<ListViewScript>("List", 100, 400, 500, 300);
    Run(0.02);
  }
  static ListViewScript::RowTemplate Rows(Vec2 size) {
    return [size](engine::Transform& parent) -> engine::GameObject& {
      engine::GameObject& row = engine::GameObject::Create("Row", &parent);
      row.AddComponent<engine::ui::RectTransform>().SetSizeDelta(size);
      row.AddComponent<engine::ui::Image>();
      return row;
    };
  }
  Vec2 TopLeftOf(int index) const {
    const engine::ui::Rect r = ScreenRectOf(list->Row(0, index));
    return {r.x, r.y + r.height};
  }
  void DragBy(Vec2 from, Vec2 by) {
    Down(from);
    for (int i = 1; i <= 10; ++i) MoveTo(from + by * (static_cast<float>(i) / 10.0f));
    Up(from + by);
  }

  ListViewScript* list = nullptr;
};

TEST_F(ListViewTest, RowsRunDownwardOrInAGridAsWideAsTheViewport) {
  int calls = 0;
  list->PopulateTheList(Rows({250, 50}), 3, [&](engine::GameObject&, int category, int index) {
    EXPECT_EQ(category, 0);
    EXPECT_EQ(index, calls++);
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(list->DragAreaHeight(), 300.0f);  // 500 wide keeps the 5:1 shape: 100 tall
  EXPECT_EQ(TopLeftOf(0), Vec2(100, 700));
  EXPECT_EQ(TopLeftOf(2), Vec2(100, 500));

  list->columns = 4;
  list->PopulateTheList(Rows({10, 10}), 10, nullptr);
  EXPECT_EQ(list->RowCount(), 10);
  EXPECT_EQ(list->DragAreaHeight(), 375.0f);  // three lines of 125
  EXPECT_EQ(TopLeftOf(5), Vec2(225, 575));
}

TEST_F(ListViewTest, ADragScrollsWithinTheEndsAndAShortListStaysAtItsStart) {
  list->PopulateTheList(Rows({500, 50}), 12, nullptr);  // 600 long in a 300 viewport
  DragBy({300, 450}, {0, 200});
  EXPECT_NEAR(list->ScrollOffset(), 200.0f, 25.0f);
  DragBy({300, 450}, {0, 900});
  Run(1.0);
  EXPECT_EQ(list->ScrollOffset(), 300.0f) << "the last row stops at the bottom";
  DragBy({300, 600}, {0, -900});
  Run(1.0);
  EXPECT_EQ(list->ScrollOffset(), 0.0f);

  list->PopulateTheList(Rows({500, 50}), 3, nullptr);
  DragBy({300, 450}, {0, 200});
  Run(1.0);
  EXPECT_EQ(list->ScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, EachHeadingLeadsItsCategoryAndClearingTakesHeadingsToo) {
  std::vector<int> headings;
  list->PopulateTheListWithCategories(
      Rows({500, 25}), Rows({250, 50}), {2, 0, 1},
      [&](engine::GameObject&, int category) { headings.push_back(category); }, nullptr);
  EXPECT_EQ(headings, (std::vector<int>{0, 1, 2}));
  // Headings 25 tall, rows 100: 25 + 200, 25, 25 + 100.
  EXPECT_EQ(list->DragAreaHeight(), 375.0f);
  EXPECT_EQ(list->RowCount(0), 2);
  EXPECT_EQ(list->RowCount(1), 0);  // a category with nothing left keeps its heading
  // From the viewport's top at 700: heading 0, two rows, heading 1 (450..475), heading 2,
  // then category 2's row with its top at 425.
  EXPECT_EQ(ScreenRectOf(list->Heading(1)).y, 450.0f);
  EXPECT_EQ(ScreenRectOf(list->Row(2, 0)).y + 100.0f, 425.0f);
  list->ClearAll();
  EXPECT_EQ(list->Heading(0), nullptr);
  EXPECT_EQ(list->DragAreaHeight(), 0.0f);
}

TEST_F(ListViewTest, ReleasedItGlidesOnAndStops) {
  list->PopulateTheList(Rows({500, 50}), 40, nullptr);
  DragBy({300, 450}, {0, 150});
  const float released = list->ScrollOffset();
  Run(0.1);
  EXPECT_GT(list->ScrollOffset(), released);
  Run(2.0);
  const float settled = list->ScrollOffset();
  Run(0.5);
  EXPECT_EQ(list->ScrollOffset(), settled);
}

class ChatPopupTest : public testing::DisplayScene {
 protected:
  ChatPopupTest() {
    engine::GameObject& object = engine::GameObject::Create("Popup", &Root());
    object.AddComponent<engine::ui::RectTransform>();
    popup = &object.AddComponent<ChatMessagbePopupScript>();
    popup->bgImage = &Element<engine::ui::Image>("BG", 0, 0, 400, 80, &object.transform());
    popup->MessageText = &Element<engine::ui::Text>("Text", 0, 0, 400, 80, &object.transform());
    popup->bgImage->SetColor(engine::Color::Black().WithAlpha(0.0f));
    popup->MessageText->SetColor(engine::Color::White().WithAlpha(0.0f));
  }
  float Alpha() const { return popup->bgImage->color().a; }

  ChatMessagbePopupScript* popup = nullptr;
};

TEST_F(ChatPopupTest, FadesInStaysFourSecondsFromItsLastTextAndFadesOut) {
  popup->SetText("Connection lost");
  Run(0.3);
  EXPECT_GT(Alpha(), 0.6f);
  EXPECT_LT(popup->MessageText->color().a, Alpha()) << "the text follows a frame behind";
  Run(1.7);
  popup->SetText("Reconnected");
  EXPECT_EQ(popup->MessageText->text(), "Reconnected");
  Run(3.9);  // 5.9 s after the first text, 3.9 s after the second
  EXPECT_TRUE(popup->IsShown());
  EXPECT_GT(Alpha(), 0.99f);
  Run(0.2);
  EXPECT_FALSE(popup->IsShown());
  Run(2.0);
  EXPECT_LT(Alpha(), 0.01f);
  EXPECT_LT(popup->MessageText->color().a, 0.01f);
}

// The circular menu on the real swipe detector.
class CircularMenuTest : public testing::DisplayScene {
 protected:
  CircularMenuTest() {
    swipe = &engine::GameObject::Create("Swipe").AddComponent<shot::SwipeController>();
    engine::GameObject& object = engine::GameObject::Create("Menu");
    object.transform().SetPosition(Vec3(1, 2, 3));
    menu = &object.AddComponent<CircularMenuScript>();
    menu->swipeController = swipe;
    for (int i = 0; i < 7; ++i)
      menu->MenuItems.push_back(&engine::GameObject::Create("Item").transform());
    child = &engine::GameObject::Create("Child").transform();
    menu->ChildObjects.push_back(child);
    Run(0.02);
  }
  float Yaw(const engine::Transform& t) const {
    const float y = t.eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
  void Swipe(float dx) {
    Down({360, 640});
    MoveTo({360 + dx * 0.5f, 640});
    MoveTo({360 + dx, 640});
    Up({360 + dx, 640});
  }

  shot::SwipeController* swipe = nullptr;
  CircularMenuScript* menu = nullptr;
  engine::Transform* child = nullptr;
};

TEST_F(CircularMenuTest, ItemsStandOnTheCircleAndASwipeTurnsTheMenuByOneItem) {
  ASSERT_EQ(menu->AngleStep(), 51);  // 360 / 7 in whole degrees
  const Vec3 centre(1, 2, 3);
  for (int i : {0, 1, 4}) {
    SCOPED_TRACE(i);
    const float a = static_cast<float>(51 * i) * engine::math::kDeg2Rad;
    const Vec3 at = menu->MenuItems[i]->position();
    EXPECT_NEAR(at.x, centre.x + 10.0f * std::sin(a), 1e-4f);
    EXPECT_NEAR(at.y, centre.y, 1e-4f);
    EXPECT_NEAR(at.z, centre.z - 10.0f * std::cos(a), 1e-4f);
    EXPECT_NEAR(std::fmod(Yaw(*menu->MenuItems[i]) + 360.0f * 2, 360.0f),
                std::fmod(-51.0f * static_cast<float>(i) + 720.0f, 360.0f), 1e-2f);
  }

  Swipe(-400);  // to the left: the next item
  EXPECT_EQ(menu->AngleIndex(), 1);
  EXPECT_EQ(menu->RotationY(), 51.0f);
  Run(3.0);
  EXPECT_NEAR(menu->CurrentRotationY(), 51.0f, 0.5f);
  EXPECT_NEAR(Yaw(menu->transform()), 51.0f, 0.5f);
  EXPECT_NEAR(Yaw(*child), 51.0f, 0.5f);

  Swipe(400);
  Swipe(400);
  EXPECT_EQ(menu->AngleIndex(), -1);
  Run(3.0);
  EXPECT_NEAR(menu->CurrentRotationY(), -51.0f, 0.5f);
}

}  // namespace
}  // namespace screens
