// The standard game screen in windows of many shapes, two and four players: the board as
// the camera draws it, the power slider, the player panels, the side totals and the top
// bar's buttons never overlap and stay inside the window; the top bar hugs the top edge;
// the board is large and the group is centred. A window that changes shape during play
// is laid out again at once.
#include "screens/game_screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "screens/classic_screen_script.h"
#include "screens/game_screen_layout_script.h"
#include "screens/game_screen_test_support.h"
#include "screens/player_info_view_script.h"
#include "shot/slider_script.h"

namespace screens {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

struct Piece {
  std::string name;
  Rect rect;  // screen pixels
};

class GameScreenLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    def = *read.board;
  }

  /// Builds the game screen in a window of `window` pixels, runs the start-up sizing and
  /// shows the game screen of a match of `players`, landed on seat 0's view.
  void Play(Vec2 window, int players) {
    // A fresh scene each time: the last one's objects would keep reaching its rig.
    rig.reset();
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    engine->input().SetScreenSize(window);
    rig = std::make_unique<testing::GameScreenRig>(def);
    playerCount = players;
    GameScreenBuild build;
    build.classicLinks.TurnOrderCount = [this] { return playerCount; };
    build.isChatAvailable = [] { return true; };  // an online match: the chat buttons show
    rig->Build(std::move(build));
    engine->Frame(0.01);
    rig->gameUI->Init();
    for (int i = 0; i < 8; ++i) engine->Frame(0.01);
    rig->seats.PlayerInfo1.SetAngle(0);
    rig->gameUI->SetTargetRotation(GameUIScreenScript::SeatViewRotation(0));
    rig->gameUI->ShowGameScreen();
    for (int i = 0; i < 800; ++i) engine->Frame(0.01);
    ASSERT_FALSE(rig->gameUI->IsAnimating());
  }

  /// The board's outer edge as the camera draws it now.
  Rect DrawnBoard() const {
    const float half = rig->boardSize * 0.5f;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec3 corner :
         {Vec3(-half, 0, -half), Vec3(half, 0, -half), Vec3(-half, 0, half), Vec3(half, 0, half)}) {
      const Vec3 p = rig->camera->WorldToScreenPoint(corner);
      lo = glm::min(lo, Vec2(p));
      hi = glm::max(hi, Vec2(p));
    }
    return Rect::FromMinMax(lo, hi);
  }

  static Rect ScreenRectOf(const engine::Component& c) {
    return engine::ui::RectOf(c).ComputeScreenRect();
  }

  /// The element named `name` under the game screen's canvas.
  Rect Named(const std::string& name) const {
    const engine::GameObject* canvas = rig->parts.layout->transform().parent() != nullptr
                                           ? &rig->parts.layout->transform().parent()->gameObject()
                                           : nullptr;
    if (canvas != nullptr) {
      for (auto* rt : canvas->GetComponentsInChildren<engine::ui::RectTransform>(true))
        if (rt->gameObject().name() == name) return rt->ComputeScreenRect();
    }
    ADD_FAILURE() << "no element " << name;
    return {};
  }

  /// Everything that must keep clear of everything else.
  std::vector<Piece> Pieces() const {
    const ClassicScreenScript& c = *rig->parts.classic;
    std::vector<Piece> pieces{{"board", DrawnBoard()}, {"slider", ScreenRectOf(*c.Slider)}};
    if (playerCount == 2) {
      pieces.push_back({"own panel", ScreenRectOf(*c.Player2Info)});
      pieces.push_back({"opponent panel", ScreenRectOf(*c.Opponent2Info)});
    } else {
      pieces.push_back({"own panel 1", ScreenRectOf(*c.Player4Info1)});
      pieces.push_back({"own panel 2", ScreenRectOf(*c.Player4Info2)});
      pieces.push_back({"opponent panel 1", ScreenRectOf(*c.Opponent4Info1)});
      pieces.push_back({"opponent panel 2", ScreenRectOf(*c.Opponent4Info2)});
      pieces.push_back({"own total", c.PlayerTotalChip->ComputeScreenRect()});
      pieces.push_back({"opponent total", c.OpponentTotalChip->ComputeScreenRect()});
    }
    for (const char* name : {"BackButton", "Purse", "ChatButton", "EmoticonButton"})
      pieces.push_back({name, Named(name)});
    return pieces;
  }

  void ExpectLaidOutFor(Vec2 window) const {
    const std::vector<Piece> pieces = Pieces();
    constexpr float kTolerance = 0.5f;
    for (const Piece& p : pieces) {
      SCOPED_TRACE(p.name);
      EXPECT_GT(p.rect.width, 0);
      EXPECT_GE(p.rect.x, -kTolerance);
      EXPECT_GE(p.rect.y, -kTolerance);
      EXPECT_LE(p.rect.x + p.rect.width, window.x + kTolerance);
      EXPECT_LE(p.rect.y + p.rect.height, window.y + kTolerance);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        const Rect overlap = Rect::Intersect(pieces[i].rect, pieces[j].rect);
        EXPECT_TRUE(overlap.width <= kTolerance || overlap.height <= kTolerance)
            << pieces[i].name << " overlaps " << pieces[j].name << " by " << overlap.width << " x "
            << overlap.height;
      }
    }
    // Pixels per canvas unit: the top bar's buttons sit 24 units under the top edge.
    const float scale = std::min(window.x / engine::ui::Canvas::kReferenceResolution.x,
                                 window.y / engine::ui::Canvas::kReferenceResolution.y);
    const Rect back = Named("BackButton");
    EXPECT_LE(window.y - (back.y + back.height), 30 * scale)
        << "the top bar is away from the top edge";
    // The board takes most of the window's smaller side, and the board, slider and
    // panels sit in the middle of the window, not against one side.
    const Rect board = DrawnBoard();
    EXPECT_GE(std::min(board.width, board.height), 0.6f * std::min(window.x, window.y));
    Vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i + 4 < pieces.size(); ++i) {  // the top bar's four come last
      lo = glm::min(lo, pieces[i].rect.min());
      hi = glm::max(hi, pieces[i].rect.max());
    }
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, window.x * 0.5f, 0.05f * window.x)
        << "the group is off centre";
  }

  physics::BoardDefinition def;
  std::unique_ptr<engine::Engine> engine;  // declared first, so it goes last
  std::unique_ptr<testing::GameScreenRig> rig;
  int playerCount = 2;
};

const Vec2 kWindows[] = {{540, 960},  {540, 740},  {720, 600},  {360, 1280},
                         {540, 1170}, {768, 1024}, {1280, 720}, {1080, 2340}};

TEST_F(GameScreenLayoutTest, NothingOverlapsAndAllStaysInsideTheWindowOfAnyShape) {
  for (const int players : {2, 4}) {
    for (const Vec2 window : kWindows) {
      SCOPED_TRACE(::testing::Message() << players << " players, " << window.x << "x" << window.y);
      Play(window, players);
      ExpectLaidOutFor(window);
    }
  }
}

// A window manager may hand the game another size after it started (a 540x960 window
// shrunk to 540x740 on a laptop screen), or the player resizes it mid-match: the screen
// and the board's fit follow at the next frame.
TEST_F(GameScreenLayoutTest, AWindowThatChangesShapeDuringPlayIsLaidOutAgain) {
  for (const auto& [from, to] :
       {std::pair{Vec2(540, 960), Vec2(540, 740)}, std::pair{Vec2(540, 960), Vec2(1280, 720)},
        std::pair{Vec2(1280, 720), Vec2(360, 1280)}}) {
    SCOPED_TRACE(::testing::Message() << from.x << "x" << from.y << " to " << to.x << "x" << to.y);
    Play(from, 4);
    engine->input().SetScreenSize(to);
    engine->Frame(0.01);
    ExpectLaidOutFor(to);
  }
}

// The pure geometry: the arrangement follows the shape, and the slider shrinks with a
// board shorter than itself instead of reaching past it.
TEST(GameScreenLayoutGeometry, StacksOnPhonesAndGoesSideBySideOnWideWindows) {
  // Side by side, two players take a column as wide as their card; four players stack
  // partners in a narrow column, so a less wide window already gives them a larger board.
  struct Case {
    Vec2 canvas;
    bool sideBySideTwo, sideBySideFour;
  };
  for (const Case c : {Case{{720, 1280}, false, false}, Case{{934, 1280}, false, false},
                       Case{{960, 1280}, false, false}, Case{{1536, 1280}, false, true},
                       Case{{2276, 1280}, true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.canvas.x << "x" << c.canvas.y);
    for (const int players : {2, 4}) {
      const GameScreenLayout l = LayOutGameScreen(c.canvas, players);
      EXPECT_EQ(l.sideBySide, players == 2 ? c.sideBySideTwo : c.sideBySideFour) << players;
      EXPECT_EQ(l.ownPanels.size(), players == 2 ? 1u : 2u);
      EXPECT_LE(l.slider.height, l.board.height + 0.01f);
      EXPECT_NEAR(l.slider.center().y, l.board.center().y, 0.01f);
      EXPECT_LE(l.board.y + l.board.height, l.topBar.y);
    }
  }
}

}  // namespace
}  // namespace screens
