/*
 * Assembles the game screen's widgets in code and stores pointers to them in the components that
 * drive them. BuildClassicScreen settles the sprites, then creates the layout root, a separate
 * root for the place marks, the slider and the two player groups. The screen component exists
 * before its children, so its references start null and are filled in as the parts appear. No seat
 * is bound here: the result shows the two-player group, and SetShow(true) on the returned script
 * connects it to a match.
 */
#include "screens/classic_screen_builder.h"

#include <string>

#include "engine/game_object.h"
#include "engine/render/texture_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/player_info_view_builder.h"
#include "screens/ui_theme.h"
#include "shot/slider_script.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// Where things sit (canvas units from the bottom-left corner) until the game screen is laid
// out for its window (game_screen_layout.h).
constexpr Vec2 kBoardCentre{330, 640};
constexpr float kBoardSize = 600;
constexpr float kOwnRowY = 196;        // this device's side, under the board
constexpr float kOpponentRowY = 1084;  // the opponents, over the board
// Both pairs of heights mirror about the board centre at 640: rows 444 away, chips 338 away. A
// 50-unit chip at 302 spans 277 to 327, clear of the board's lower edge at 340.
constexpr float kOwnChipY = 302;
constexpr float kOpponentChipY = 978;
constexpr Vec2 kSliderCentre{674, 640};
// The slider spans x 632 to 716: two units right of the board's edge at 630 and inside the
// 720-unit canvas. Widening it or the board by more than that makes them overlap.
constexpr Vec2 kSliderSize{84, 600};
constexpr float kTrackLength = 460;

// The power knob: a gold disc with a chevron that says "pull down"; grey while it cannot
// be pulled.
ui::SpritePtr KnobLook(bool enabled) {
  constexpr int px = 160;
  constexpr float size = 80;  // canvas units
  engine::TexturePainter p(px, px);
  const Vec2 c(px * 0.5f, px * 0.5f);
  const Color base = enabled ? theme::kGold : Color::Rgba8(0x8A, 0x90, 0x92);
  // Painted back to front: shadow, dark rim, then the face three pixels higher, so more rim shows
  // below it. The shadow reaches 80 + 6 + 73.6 = 159.6, just inside the 160-pixel texture.
  p.FillCircle(c + Vec2(0, 6), px * 0.46f, Color::Black().WithAlpha(0.4f));
  p.FillCircle(c, px * 0.45f, engine::Shade(base, 0.7f));
  p.FillCircle(c - Vec2(0, 3), px * 0.41f, base);
  const Color mark = engine::Shade(base, 0.55f);
  p.StrokeLine(c + Vec2(-22, -8), c + Vec2(0, 12), 9, mark);
  p.StrokeLine(c + Vec2(22, -8), c + Vec2(0, 12), 9, mark);
  auto sprite = std::make_shared<ui::Sprite>();
  sprite->texture = p.ToTexture();
  sprite->pixelsPerUnit = static_cast<float>(px) / size;
  return sprite;
}

}  // namespace

shot::SliderScript& BuildPowerSlider(engine::Transform& parent, shot::TouchContext& touch, Vec2 centre) {
  ui::RectTransform& root = ui::CreateRect("PowerSlider", parent, {0, 0}, centre, kSliderSize);
  auto& slider = root.gameObject().AddComponent<shot::SliderScript>(touch);
  engine::Transform& t = root.transform();
  ui::Image& back = ui::CreateImage("Backdrop", t, {0.5f, 0.5f}, {0, 0}, kSliderSize, theme::kPanelSolid,
                                    ui::shapes::RoundedRect(40));
  back.SetType(ui::Image::Type::Sliced);
  ui::CreateText("Caption", t, {0.5f, 1.0f}, {0, -26}, {84, 28}, "POWER", 18, theme::kCream.WithAlpha(0.8f))
      .SetFontStyle(ui::FontStyle::Bold);

  constexpr float trackY = -20;  // the track sits a little low, under the caption
  ui::Image& track = ui::CreateImage("BGSlider", t, {0.5f, 0.5f}, {0, trackY}, {22, kTrackLength},
                                     Color::Rgba8(0x04, 0x09, 0x0A, 0xF0), ui::shapes::RoundedRect(11));
  track.SetType(ui::Image::Type::Sliced);
  // The mask hangs from its top edge, which sits at the track's top: -20 + 230 = 210 above the
  // slider's centre. With zero height it starts empty, and added height extends downwards, the way
  // the knob is pulled.
  ui::RectTransform& mask = ui::CreateRect("MaskRect", t, {0.5f, 0.5f}, {0, trackY + kTrackLength * 0.5f},
                                           {22, 0}, {0.5f, 1.0f});
  mask.gameObject().AddComponent<ui::RectMask>();
  ui::Image& lit = ui::CreateImage("HighlightedSlider", t, {0.5f, 0.5f}, {0, 0}, {22, kTrackLength},
                                   theme::kPrimary, ui::shapes::RoundedRect(11));
  lit.SetType(ui::Image::Type::Sliced);
  lit.SetRaycastTarget(false);

  ui::Image& knob = ui::CreateImage("PowerButton", t, {0.5f, 0.5f}, {0, trackY + kTrackLength * 0.5f},
                                    {80, 80}, Color::White());
  auto& press = knob.gameObject().AddComponent<ui::Button>();
  // Scale 1 and white switch off the button's own pressed look, so a held knob keeps its size and
  // painted colours.
  press.SetPressedScale(1.0f);
  press.SetPressedColor(Color::White());

  slider.PowerButton = &knob;
  slider.BGSlider = &track;
  slider.MaskRect = &mask;
  slider.HighlightedSlider = &lit;
  slider.PowerButtonEnabledSprite = KnobLook(true);
  slider.PowerButtonDisabledSprite = KnobLook(false);
  knob.SetSprite(slider.PowerButtonDisabledSprite);
  return slider;
}

namespace {

struct SideChip {
  ui::RectTransform* pill = nullptr;
  ui::Image* disc = nullptr;
  ui::Text* total = nullptr;
};

// A pill with the side's colour and its total.
SideChip BuildSideChip(const std::string& name, engine::Transform& parent, float y, const PanelSprites& sprites) {
  ui::Image& pill = ui::CreateImage(name, parent, {0, 0}, {360, y}, {196, 50}, theme::kPanelSolid,
                                    ui::shapes::RoundedRect(25));
  pill.SetType(ui::Image::Type::Sliced);
  SideChip chip;
  chip.pill = &ui::RectOf(pill);
  chip.disc = &ui::CreateImage("Disc", pill.transform(), {0.5f, 0.5f}, {-54, 0}, {36, 36}, Color::White(),
                               sprites.WhiteDiscSprite);
  // Same form as ShowSideTotal writes, so the chip reads as a zero score until the first update.
  chip.total = &ui::CreateText("Total", pill.transform(), {0.5f, 0.5f}, {34, 0}, {96, 44}, " X 0", theme::kSmallSize + 4,
                               theme::kGold, ui::TextAnchor::MiddleLeft);
  chip.total->SetFontStyle(ui::FontStyle::Bold);
  return chip;
}

// Gives each panel the shared sprites, host and board. build.sprites must already be set, which
// BuildClassicScreen does first.
PlayerInfoViewScript& Panel(const std::string& name, engine::Transform& parent, Vec2 at, PanelSize size,
                            const ClassicScreenBuild& build) {
  PlayerInfoViewScript& panel = BuildPlayerPanel(name, parent, at, size, build.sprites, build.host);
  panel.CollisionBoard = build.board;
  return panel;
}

}  // namespace

ClassicScreenScript& BuildClassicScreen(engine::Transform& canvas, ClassicScreenBuild build) {
  // Must come before the panels and chips, which use the sprites; the chips dereference the
  // pointer. The build argument is a by-value copy, so the caller's struct stays untouched.
  if (build.sprites == nullptr) build.sprites = MakePanelSprites();
  ui::RectTransform& root = ui::CreateRect("ClassicScreen", canvas, {0, 0}, {0, 0}, {0, 0});
  root.Stretch();
  engine::Transform& t = root.transform();
  auto& screen = root.gameObject().AddComponent<ClassicScreenScript>(build.links);

  // The rectangles only mark places; they stay active while the layout is hidden, so the
  // fits can be measured at any time.
  ui::RectTransform& marks = ui::CreateRect("ClassicScreenRects", canvas, {0, 0}, {0, 0}, {0, 0});
  marks.Stretch();
  // The table is centred on the canvas at x 360, while the board sits 30 units left of that, which
  // leaves room for the slider.
  screen.TableRect = &ui::CreateRect("TableRect", marks.transform(), {0, 0}, {360, kBoardCentre.y}, {720, 720});
  screen.BoardRect = &ui::CreateRect("BoardRect", marks.transform(), {0, 0}, kBoardCentre, Vec2(kBoardSize));
  // Without a touch context no slider is made and GetSliderRef() returns null.
  if (build.touch != nullptr) screen.Slider = &BuildPowerSlider(t, *build.touch, kSliderCentre);

  // Two players: one wide card for each side.
  ui::RectTransform& two = ui::CreateRect("Players_2_Panel", t, {0, 0}, {0, 0}, {0, 0});
  two.Stretch();
  screen.Players_2_Panel = &two.gameObject();
  screen.Player2Info = &Panel("Player2Info", two.transform(), {360, kOwnRowY}, PanelSize::Wide, build);
  screen.Opponent2Info = &Panel("Opponent2Info", two.transform(), {360, kOpponentRowY}, PanelSize::Wide, build);

  // Four players: partners side by side, a chip with the side's total towards the board.
  ui::RectTransform& four = ui::CreateRect("Players_4_Panel", t, {0, 0}, {0, 0}, {0, 0});
  four.Stretch();
  engine::Transform& f = four.transform();
  screen.Players_4_Panel = &four.gameObject();
  screen.Player4Info1 = &Panel("Player4Info1", f, {194, kOwnRowY}, PanelSize::Compact, build);
  screen.Player4Info2 = &Panel("Player4Info2", f, {526, kOwnRowY}, PanelSize::Compact, build);
  screen.Opponent4Info1 = &Panel("Opponent4Info1", f, {194, kOpponentRowY}, PanelSize::Compact, build);
  screen.Opponent4Info2 = &Panel("Opponent4Info2", f, {526, kOpponentRowY}, PanelSize::Compact, build);
  // Parented to the four-player group, so the chips are hidden along with it.
  const SideChip own = BuildSideChip("PlayerTotal", f, kOwnChipY, *build.sprites);
  const SideChip other = BuildSideChip("OpponentTotal", f, kOpponentChipY, *build.sprites);
  screen.Player_4PlayerDiscImage = own.disc;
  screen.PlayerScoreTotal_4Players = own.total;
  screen.Opponent_4PlayerDiscImage = other.disc;
  screen.OpponentScoreTotal_4Players = other.total;
  screen.PlayerTotalChip = own.pill;
  screen.OpponentTotalChip = other.pill;
  // Leaves one group visible before the first SetShow, which picks the group by player count.
  four.gameObject().SetActive(false);
  return screen;
}

}  // namespace screens
