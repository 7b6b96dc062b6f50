/*
 * Creates the elements of the arcade layout at fixed places and hands their pointers to the
 * ArcadeScreenScript that runs them. Two stretched roots are made on the canvas: one carries the
 * script and the visible parts, the other holds the marker rectangles. The script has to exist
 * before the parts, since they are stored in it as they are made, and hiding the layout is the
 * last step.
 */
#include "screens/arcade_screen_builder.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "screens/arcade_instruction_script.h"
#include "screens/classic_screen_builder.h"
#include "screens/match_overlays_builder.h"
#include "screens/player_info_view_builder.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Vec2;

// Where things sit, canvas units from the bottom-left corner.
constexpr Vec2 kBoardCentre{330, 560};
// Centred at x 330, the board spans x 50 to 610, which leaves the right edge free for the slider
// centred at x 674.
constexpr float kBoardSize = 560;
constexpr Vec2 kOpponentBoardCentre{170, 1060};
constexpr float kOpponentBoardSize = 260;
constexpr Vec2 kOpponentPanel{500, 1060};
constexpr Vec2 kOwnPanel{360, 150};
constexpr Vec2 kClock{500, 960};
constexpr Vec2 kStatusLine{360, 880};
constexpr Vec2 kSliderCentre{674, 560};

}  // namespace

ArcadeScreenScript& BuildArcadeScreen(engine::Transform& canvas, ArcadeScreenBuild build) {
  // The build description is taken by value, so the default can be filled in here; both player
  // panels then share one sprite set.
  if (build.sprites == nullptr) build.sprites = MakePanelSprites();
  ui::RectTransform& root = ui::CreateRect("ArcadeScreen", canvas, {0, 0}, {0, 0}, {0, 0});
  root.Stretch();
  engine::Transform& t = root.transform();
  auto& screen = root.gameObject().AddComponent<ArcadeScreenScript>(build.links);

  // The rectangles only mark places; they stay active while the layout is hidden, so the
  // fit can be measured at any time.
  ui::RectTransform& marks = ui::CreateRect("ArcadeScreenRects", canvas, {0, 0}, {0, 0}, {0, 0});
  marks.Stretch();
  engine::Transform& m = marks.transform();
  // Centred on (360, 560), the table covers x 0 to 720 and y 240 to 880, 40 units beyond the board
  // above and below.
  screen.TableRect = &ui::CreateRect("TableRect", m, {0, 0}, {360, kBoardCentre.y}, {720, 640});
  screen.BoardRect = &ui::CreateRect("BoardRect", m, {0, 0}, kBoardCentre, Vec2(kBoardSize));
  // The extra 40 leaves a 20-unit border around the small board: 300 wide against 260, so x 20 to
  // 320 around x 170.
  screen.OpponentTableRect = &ui::CreateRect("OpponentTableRect", m, {0, 0}, kOpponentBoardCentre,
                                             Vec2(kOpponentBoardSize + 40));
  screen.OpponentBoardRect = &ui::CreateRect("OpponentBoardRect", m, {0, 0}, kOpponentBoardCentre,
                                             Vec2(kOpponentBoardSize));
  // Without a touch context the Slider pointer stays null, and GetSliderRef returns null.
  if (build.touch != nullptr) screen.Slider = &BuildPowerSlider(t, *build.touch, kSliderCentre);

  screen.OpponentInfo = &BuildPlayerPanel("OpponentInfo", t, kOpponentPanel, PanelSize::Compact,
                                          build.sprites, build.host);
  screen.PlayerInfo =
      &BuildPlayerPanel("PlayerInfo", t, kOwnPanel, PanelSize::Wide, build.sprites, build.host);
  // The clock starts with the full time, "05:00".
  screen.TimerText =
      &widgets::Label("TimerText", t, {0, 0}, kClock, {200, 56},
                      ArcadeScreenScript::ClockText(0.0f), theme::kHeadingSize, true);
  screen.StatusMessage = &BuildStatusLine(t, kStatusLine);
  ui::Text& help =
      widgets::Label("ArcadeInstructions", t, {0, 0}, {360, 50}, {660, 40}, "", theme::kSmallSize);
  help.SetColor(theme::kMuted);
  screen.ArcadeInstructions = &help.gameObject();
  // Sits on the label's own object, so its Awake can find the text there. No animator is assigned
  // here, so the panel closes right after its last text.
  screen.Instructions = &help.gameObject().AddComponent<ArcadeInstructionScript>();
  // The script starts with bShow true. This call clears it, so the first SetShow(true) counts as a
  // change and binds the seats and starts the clock.
  screen.SetShow(false);
  return screen;
}

}  // namespace screens
