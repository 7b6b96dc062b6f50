/*
 * Assembles the striker shop from code: two tabs, a clipped viewport carrying the list, and two
 * functions that make a row or a heading on demand. BuildStrikerShopScreen creates the panel and
 * stores the tabs, the list and the two functions in it; no row exists until the screen fills its
 * list. Each row function builds its widgets first and then links them into the row's script,
 * which later writes the striker's data into them. Sizes are in canvas units, and the list
 * rescales rows and headings to its own width, keeping their proportions.
 */
#include "screens/in_app_striker_screen_builder.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/in_app_striker_bar_script.h"
#include "screens/in_app_striker_category_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/toggle_button_script.h"
#include "screens/ui_theme.h"
#include "shot/strength_bars_script.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// Canvas units, from the top of the screen (720 x 1280).
constexpr Vec2 kTabSize{300, 76};
// The tabs' centre line: 76 high, they end at 272 + 38 = 310, which leaves 14 units before the
// list at 324.
constexpr float kTabsFromTop = 272;
constexpr float kViewportFromTop = 324;
// With 324 above and 232 below, the list is 1280 - 324 - 232 = 724 units high.
constexpr float kViewportBottom = 232;  ///< room for the Back button
constexpr float kListWidth = 680;
// As wide as the list, so the list keeps a row at its designed 196 height; another width would
// scale the row's box but not the fixed sizes inside it.
constexpr Vec2 kRowSize{kListWidth, 196};
constexpr Vec2 kHeadingSize{kListWidth, 88};
constexpr float kPicture = 156;
constexpr Vec2 kRowButton{156, 66};
constexpr float kGaugeWidth = 150;

const Color kRowCard = Color::Rgba8(0x1B, 0x33, 0x36);
const Color kPictureWell = Color::Rgba8(0x10, 0x24, 0x27);
const Color kTab = Color::Rgba8(0x22, 0x3B, 0x3E);
const Color kGaugeOff = Color::Rgba8(0x33, 0x4B, 0x4D);
const Color kUsing = Color::Rgba8(0x3A, 0x8F, 0x3E);

// The text starts empty, to be filled by the row's script or the caller. Raycasts are off so that
// the text does not catch presses and drags meant for what lies behind it.
ui::Text& RowText(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 at, Vec2 size,
                  float fontSize, Color color, ui::TextAnchor align, bool bold) {
  ui::Text& text = ui::CreateText(name, parent, anchor, at, size, "", fontSize, color, align);
  if (bold) text.SetFontStyle(ui::FontStyle::Bold);
  text.SetRaycastTarget(false);
  return text;
}

// One rating: its name and a gauge of ten bars.
shot::StrengthBarsScript& Gauge(const std::string& name, engine::Transform& row, float fromTop) {
  // Positions are centres: the label covers 250 to 334 from the row's left edge, and the gauge 342
  // to 492, leaving 8 units between them.
  RowText(name + "Label", row, {0, 1}, {250 + 42, -fromTop}, {84, 30}, theme::kSmallSize, theme::kMuted,
          ui::TextAnchor::MiddleLeft, false)
      .SetText(name);
  ui::RectTransform& rect = ui::CreateRect(name + "Bar", row, {0, 1}, {342 + kGaugeWidth * 0.5f, -fromTop},
                                           {kGaugeWidth, 14});
  auto& gauge = rect.gameObject().AddComponent<shot::StrengthBarsScript>(10);
  gauge.SelectedColor = theme::kGold;
  gauge.DefaultColor = kGaugeOff;
  return gauge;
}

// Serves as the list's row template, so it places the root at zero and leaves its position to the
// list. The clear root image gives the whole 680 x 196 row a rectangle, while the visible card is
// 16 narrower and 14 lower, which makes the gaps between rows.
engine::GameObject& StrikerRow(engine::Transform& parent) {
  ui::Image& root = ui::CreateImage("StrikerBar", parent, {0, 1}, {0, 0}, kRowSize, Color::Clear());
  engine::Transform& t = root.transform();
  ui::Image& card = ui::CreateImage("Card", t, {0.5f, 0.5f}, {0, 0}, kRowSize - Vec2(16, 14), kRowCard,
                                    ui::shapes::RoundedRect(24));
  card.SetType(ui::Image::Type::Sliced);
  card.SetRaycastTarget(false);
  // The well shares the picture's centre, 28 + 78 = 106 from the left, and is 8 units wider, so a
  // ring of 4 shows around the picture.
  ui::Image& well = ui::CreateImage("PictureWell", t, {0, 0.5f}, {28 + kPicture * 0.5f, 0},
                                    Vec2(kPicture + 8), kPictureWell, ui::shapes::Circle(kPicture + 8));
  well.SetRaycastTarget(false);
  ui::Image& picture = ui::CreateImage("DisplayImage", t, {0, 0.5f}, {28 + kPicture * 0.5f, 0},
                                       Vec2(kPicture), Color::White());
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);

  // The script is added before the widgets below exist and is linked to each as it is made. All
  // links must be in place before the row is returned, since the list fills it right after.
  auto& bar = root.gameObject().AddComponent<InAppStrikerBarScript>();
  bar.DisplayImage = &picture;
  bar.TitleText = &RowText("TitleText", t, {0, 1}, {250 + 130, -40}, {260, 46}, theme::kBodySize + 4,
                           theme::kCream, ui::TextAnchor::MiddleLeft, true);
  // The gauges sit 32 units apart, at 86, 118 and 150 from the top, below the title centred at 40.
  bar.ForceBar = &Gauge("Force", t, 86);
  bar.MassBar = &Gauge("Mass", t, 118);
  bar.AimBar = &Gauge("Aim", t, 150);

  // The price, with a coin in front, over the button.
  bar.CurrencyImage = &ui::CreateImage("CurrencyImage", t, {1, 1}, {-158, -44}, Vec2(30), theme::kGold,
                                       ui::shapes::Circle(30));
  bar.CurrencyImage->SetRaycastTarget(false);
  // Measured from the right edge, the text covers 142 to 22 and the coin 173 to 143, so the number
  // starts one unit after the coin.
  bar.PriceText = &RowText("PriceText", t, {1, 1}, {-82, -44}, {120, 40}, theme::kBodySize, theme::kGold,
                           ui::TextAnchor::MiddleLeft, true);

  // The centre is 30 + 78 = 108 from the right edge, which leaves a margin of 30 beside the
  // button. "Buy" is only the first caption; SetType replaces it.
  ui::ButtonParts button = ui::CreateButton("Button", t, {1, 0}, {-30 - kRowButton.x * 0.5f, 50}, kRowButton,
                                            "Buy", theme::kPrimary, theme::kCream);
  bar.button = button.background;
  bar.ButtonTitleText = button.label;
  // The three types share the button's own sprite, so only colour and caption tell them apart.
  bar.BuyButtonSprite = bar.UseButtonSprite = bar.EquippedButtonSprite = button.background->sprite();
  bar.BuyButtonColor = theme::kPrimary;
  bar.UseButtonColor = theme::kSecondary;
  bar.EquippedButtonColor = kUsing;
  bar.BindButton(*button.button);
  return root.gameObject();
}

// The heading template. Its 680 x 88 rect matters as a proportion: the list divides its width by
// 680 / 88, which gives 88 again at a width of 680.
engine::GameObject& CategoryHeading(engine::Transform& parent) {
  ui::RectTransform& root = ui::CreateRect("Category", parent, {0, 1}, {0, 0}, kHeadingSize);
  engine::Transform& t = root.transform();
  ui::Text& title = RowText("TitleText", t, {0, 0.5f}, {24 + 300, -4}, {600, 56}, theme::kHeadingSize,
                            theme::kGold, ui::TextAnchor::MiddleLeft, true);
  ui::Image& rule = ui::CreateImage("Rule", t, {0.5f, 0}, {0, 14}, {kListWidth - 40, 3},
                                    theme::kGold.WithAlpha(0.35f), ui::shapes::RoundedRect(1.5f));
  rule.SetRaycastTarget(false);
  root.gameObject().AddComponent<InAppStrikerCategoryScript>().TitleText = &title;
  return root.gameObject();
}

// `x` is the offset of the tab's centre from the middle of the screen. The toggle is added to the
// button's own object and bound to its presses.
ToggleButtonScript& Tab(const std::string& name, engine::Transform& screen, float x, const std::string& caption) {
  ui::ButtonParts tab = widgets::Button(name, screen, {0.5f, 1}, {x, -kTabsFromTop}, caption,
                                        widgets::ButtonStyle::Quiet, kTabSize);
  auto& toggle = tab.button->gameObject().AddComponent<ToggleButtonScript>();
  toggle.MainImage = tab.background;
  // Selected and unselected use the same sprite, so the colours below carry the difference.
  toggle.SelectedSprite = toggle.DefaultSprite = tab.background->sprite();
  toggle.SelectedColor = theme::kSecondary;
  toggle.DefaultColor = kTab;
  toggle.BindButton(*tab.button);
  return toggle;
}

}  // namespace

InAppStrikerViewScript& BuildStrikerShopScreen(engine::Transform& parent, const NamedPanelScript::Look& look,
                                               ScreenManagerScript* manager) {
  // A copy, so the caller's look stays unchanged for the other screens it may build.
  NamedPanelScript::Look shopLook = look;
  shopLook.placesSubtitle = true;  // the tabs and the list take the middle of the screen
  auto& screen = NamedPanelScript::Create<InAppStrikerViewScript>(parent, names::IN_APP_STRIKER_SCRREEN,
                                                                  shopLook, manager);
  engine::Transform& t = screen.transform();
  // The centres lie 150 + 8 = 158 units either side of the middle, so the two tabs are 16 units
  // apart.
  screen.StrikersButton = &Tab("StrikersButton", t, -(kTabSize.x * 0.5f + 8), "Strikers");
  screen.OwnedButton = &Tab("OwnedButton", t, kTabSize.x * 0.5f + 8, "Owned");

  // The viewport: the screen's width less the margins, from under the tabs to the Back button.
  ui::RectTransform& viewport = ui::CreateRect("ListView", t, {0.5f, 1}, {0, -kViewportFromTop},
                                               {kListWidth, 1280 - kViewportFromTop - kViewportBottom},
                                               {0.5f, 1});
  // Clips the rows to the viewport; without it, rows scrolled out would be drawn over the tabs and
  // the Back button.
  viewport.gameObject().AddComponent<ui::RectMask>();
  // An invisible hit area, so a drag between rows still scrolls the list.
  viewport.gameObject().AddComponent<ui::Image>().SetColor(Color::Clear());
  // The list goes on the viewport's own object because it takes that object's rect as its mask
  // when none is given.
  screen.listView = &viewport.gameObject().AddComponent<ListViewScript>();
  // Plain functions without state, so the screen can call them for each refill.
  screen.strikerBarTemplate = StrikerRow;
  screen.categoryTemplate = CategoryHeading;
  return screen;
}

}  // namespace screens
