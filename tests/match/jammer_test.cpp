// Jammers: the drag from the button onto the opponent's pocket circles, the drop, the
// limit of two standing, the ten-second life, the stock, and a jammer the opponent placed
// on this device's own board.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "match/jammer_button_script.h"
#include "match/jammer_manager_script.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "screens/jammer_button_builder.h"

namespace match {
namespace {

using engine::Vec2;

// The screen is the canvas's reference size, so canvas units are pixels.
constexpr Vec2 kScreen{720, 1280};
constexpr Vec2 kButtonAt{655, 960};

class Jammers : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    own = physics::BuildBoardScene(*read.board, {}, physics::ThreadMode::Synchronous);
    opponent = physics::BuildBoardScene(*read.board, {}, physics::ThreadMode::Synchronous,
                                        "OpponentBoard");
    engine.input().SetScreenSize(kScreen);
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas("GameCanvas", 0);
    JammerManagerScript::Links links;
    links.opponentBoard = opponent.world;
    links.uiRoot = &canvas.transform();
    links.canvas = &canvas;
    // The opponent's pockets side by side, 50 units wide, well away from the button.
    links.Locate = [](physics::CollisionScript&, int index, Vec2& centre, float& side) {
      centre = CircleAt(index);
      side = 50.0f;
      return true;
    };
    links.SendJammer = [this](int index) { sent.push_back(index); };
    parts = screens::BuildJammers(std::move(links), canvas.transform(), kButtonAt);
    engine.Frame(0.0);
    manager().Setup();
  }

  static Vec2 CircleAt(int index) { return {-270.0f + 180.0f * static_cast<float>(index), 150.0f}; }
  static Vec2 ScreenOf(Vec2 canvasPoint) { return canvasPoint + kScreen * 0.5f; }
  JammerManagerScript& manager() { return *parts.manager; }
  JammerButtonScript& button() { return *parts.button; }

  /// A drag from the button released at `canvasPoint`.
  void DragTo(Vec2 canvasPoint) {
    button().OnDragStarted();
    engine.input().PointerDown(kButtonAt);
    engine.Frame(0.02);
    engine.input().PointerMove(ScreenOf(canvasPoint));
    engine.Frame(0.02);
    engine.input().PointerUp(ScreenOf(canvasPoint));
    engine.Frame(0.02);
  }
  void Run(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.02) engine.Frame(0.02);
  }
  static bool Standing(const physics::BoardScene& board, int index) {
    const auto* body = board.world->Jammers[static_cast<std::size_t>(index)];
    return body->IsEnabled() && body->Visible();
  }

  engine::Engine engine;
  physics::BoardScene own, opponent;
  screens::JammerParts parts;
  std::vector<int> sent;
};

TEST(JammerCircles, GrowAsTheFingerNearsThem) {
  const float width = 720.0f;
  const std::pair<float, float> cases[] = {{0.0f, 1.5f},
                                           {0.1f * width, 1.5f},
                                           {0.15f * width, 1.0f / 0.75f},
                                           {0.2f * width, 1.0f},
                                           {0.5f * width, 1.0f}};
  for (const auto& [distance, scale] : cases)
    EXPECT_FLOAT_EQ(JammerManagerScript::CircleScale(distance, width), scale) << distance;
}

TEST_F(Jammers, AReleaseOnACircleJamsThatPocketAndOneAFifthOfTheScreenAwayDoesNot) {
  ASSERT_EQ(button().Count(), 3);
  DragTo(CircleAt(1) + Vec2(0.0f, -0.2f * kScreen.x));
  EXPECT_FALSE(manager().PocketCirclesVisible());
  EXPECT_EQ(manager().opponentJammersCount, 0);
  EXPECT_EQ(button().Count(), 3);
  EXPECT_TRUE(sent.empty());

  DragTo(CircleAt(1));
  EXPECT_TRUE(Standing(opponent, 1));
  EXPECT_FALSE(Standing(opponent, 0));
  EXPECT_FALSE(Standing(own, 1));
  EXPECT_EQ(manager().opponentJammersCount, 1);
  EXPECT_EQ(button().Count(), 2);
  EXPECT_EQ(sent, std::vector<int>{1});

  // The same pocket again: nothing placed, nothing spent.
  DragTo(CircleAt(1));
  EXPECT_EQ(manager().opponentJammersCount, 1);
  EXPECT_EQ(button().Count(), 2);
  EXPECT_EQ(sent, std::vector<int>{1});
}

TEST_F(Jammers, AThirdCannotBeDraggedWhileTwoStandAndAnExpiryFreesThePocket) {
  DragTo(CircleAt(0));
  Run(5.0);
  DragTo(CircleAt(3));
  ASSERT_EQ(manager().opponentJammersCount, 2);
  EXPECT_FALSE(button().IsEnabled());
  button().OnDragStarted();
  EXPECT_FALSE(manager().PocketCirclesVisible());
  manager().OnDragStarted();  // the manager refuses as well
  EXPECT_FALSE(manager().PocketCirclesVisible());

  // The first expires ten seconds after it was placed; the second still stands.
  Run(5.0);
  EXPECT_FALSE(Standing(opponent, 0));
  EXPECT_TRUE(Standing(opponent, 3));
  EXPECT_EQ(manager().opponentJammersCount, 1);
  EXPECT_TRUE(button().IsEnabled());
  DragTo(CircleAt(2));
  EXPECT_TRUE(Standing(opponent, 2));
  EXPECT_EQ(button().Count(), 0);

  // The stock is spent: no drag starts, until the stock is refilled.
  Run(10.5);
  EXPECT_EQ(manager().opponentJammersCount, 0);
  button().OnDragStarted();
  EXPECT_FALSE(manager().PocketCirclesVisible());
  manager().Reset();
  EXPECT_EQ(button().Count(), 3);
  EXPECT_EQ(sent, (std::vector<int>{0, 3, 2}));
}

TEST_F(Jammers, PressingTheButtonShowsTheCircles) {
  engine.input().PointerDown(kButtonAt);
  engine.Frame(0.02);
  EXPECT_TRUE(manager().PocketCirclesVisible());
  engine.input().PointerUp(kButtonAt);
  engine.Frame(0.02);
  EXPECT_FALSE(manager().PocketCirclesVisible());
  EXPECT_EQ(button().Count(), 3);
}

TEST_F(Jammers, TheOpponentsJammerStandsOnThisBoardForTenSecondsAndCostsNothingHere) {
  manager().DrawJammer(*own.world, 2);
  EXPECT_TRUE(Standing(own, 2));
  EXPECT_EQ(manager().opponentJammersCount, 0);
  EXPECT_EQ(button().Count(), 3);
  EXPECT_TRUE(sent.empty());
  Run(9.9);
  EXPECT_TRUE(Standing(own, 2));
  Run(0.2);
  EXPECT_FALSE(Standing(own, 2));
  EXPECT_TRUE(button().IsEnabled());

  // A pocket that no board has is ignored.
  manager().DrawJammer(*own.world, 4);
  manager().DrawJammer(*own.world, -1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Standing(own, i));
}

}  // namespace
}  // namespace match
