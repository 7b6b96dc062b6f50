/*
 * Assembles the chat panel as a tree: a root with the script, a shadow and a card, and on the card
 * two tabs over two lists in the same place. The row functions are not called here; they are
 * handed to ChatScreenScript as templates, and it fills the lists through them later. The returned
 * parts give the caller the tabs and list objects it needs to switch between the two views.
 */
#include "screens/chat_screen_builder.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/chat_screen_script.h"
#include "screens/emoticon_sprites.h"
#include "screens/list_view_script.h"
#include "screens/menu_item_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// The card, its tabs and the lists' viewport, canvas units.
constexpr Vec2 kCardSize{560, 486};
constexpr Vec2 kTabSize{252, 64};
constexpr float kTabsFromTop = 52;
// Leaves 20 units free on each side of the 560 wide card. Starting 100 below its top, the viewport
// ends at 470 of 486, which keeps 16 free at the bottom.
constexpr Vec2 kViewportSize{520, 370};
constexpr float kViewportFromTop = 100;
// A phrase row's size (the list makes it as wide as the viewport), the emoticons a row.
constexpr Vec2 kPhraseRow{520, 67};
constexpr int kEmoticonColumns = 4;
// 520 / 4 gives square cells of 130 units, so four of them fill the viewport's width exactly.
constexpr float kEmoticonCell = kViewportSize.x / kEmoticonColumns;
constexpr float kEmoticonPicture = 100;
const Color kRow = Color::Rgba8(0x22, 0x3B, 0x3E);
const Color kTabSelected = theme::kSecondary;
const Color kTab = Color::Rgba8(0x22, 0x3B, 0x3E);

// A row: the pressable root (clear, so rows keep a gap between their chips) and its chip.
ui::Image& Row(const std::string& name, engine::Transform& parent, Vec2 size,
               ui::SpritePtr chipShape, Color chipColor, float inset) {
  // The root is invisible but has the full row size, and the chip passes raycasts by, so a tap in
  // the gap around the chip still counts for the row.
  ui::Image& root = ui::CreateImage(name, parent, {0, 1}, {0, 0}, size, Color::Clear());
  ui::Image& chip = ui::CreateImage("Chip", root.transform(), {0.5f, 0.5f}, {0, 0},
                                    size - Vec2(2 * inset), chipColor, std::move(chipShape));
  chip.SetType(ui::Image::Type::Sliced);
  chip.SetRaycastTarget(false);
  auto& button = root.gameObject().AddComponent<ui::Button>();
  // The button's visual feedback has to go to the chip, since the root it sits on is clear.
  button.SetTargetGraphic(&chip);
  return root;
}

engine::GameObject& PhraseRow(engine::Transform& parent) {
  // An inset of 5 makes the chip 510 by 57 inside the 520 by 67 row. The text box is 472 by 57,
  // which keeps the words clear of the rounded ends.
  ui::Image& root = Row("Phrase", parent, kPhraseRow, ui::shapes::RoundedRect(18), kRow, 5);
  ui::Text& text =
      ui::CreateText("Text", root.transform(), {0.5f, 0.5f}, {0, 0}, kPhraseRow - Vec2(48, 10), "",
                     theme::kBodySize, theme::kCream, ui::TextAnchor::MiddleLeft);
  text.SetFontStyle(ui::FontStyle::Bold);
  text.SetRaycastTarget(false);
  // ChatScreenScript looks this component up on each row to set the phrase and subscribe to
  // clicks; a row without it would stay blank and do nothing.
  auto& item = root.gameObject().AddComponent<ChatMessageMenuScript>();
  item.ChatText = &text;
  item.BindButton(*root.gameObject().GetComponent<ui::Button>());
  return root.gameObject();
}

engine::GameObject& EmoticonRow(engine::Transform& parent) {
  // The circle is 122 units across after the inset of 4 on each side, leaving room around the 100
  // unit picture.
  ui::Image& root =
      Row("Emoticon", parent, Vec2(kEmoticonCell), ui::shapes::Circle(kEmoticonCell), kRow, 4);
  ui::Image& picture = ui::CreateImage("Picture", root.transform(), {0.5f, 0.5f}, {0, 0},
                                       Vec2(kEmoticonPicture), Color::White());
  picture.SetRaycastTarget(false);
  auto& item = root.gameObject().AddComponent<EmoticonMenuItemScript>();
  item.MainImage = &picture;
  item.BindButton(*root.gameObject().GetComponent<ui::Button>());
  return root.gameObject();
}

// A list's viewport under the tabs, clipping its rows.
ListViewScript& Viewport(const std::string& name, engine::Transform& card) {
  // Anchor and pivot are both at the top centre, so the offset is measured from the card's top
  // edge down to the viewport's own top edge.
  ui::RectTransform& rect =
      ui::CreateRect(name, card, {0.5f, 1}, {0, -kViewportFromTop}, kViewportSize, {0.5f, 1});
  rect.gameObject().AddComponent<ui::RectMask>();
  return rect.gameObject().AddComponent<ListViewScript>();
}

ui::ButtonParts Tab(const std::string& name, engine::Transform& card, float x,
                    const std::string& caption) {
  ui::ButtonParts tab = widgets::Button(name, card, {0.5f, 1}, {x, -kTabsFromTop}, caption,
                                        widgets::ButtonStyle::Quiet, kTabSize);
  // Both tabs start in the closed colour, replacing the one from the button style. Marking the
  // open tab is left to the code that receives the parts.
  tab.background->SetColor(kTab);
  return tab;
}

}  // namespace

// Anchor and pivot are the top-right corner, and the offset is negated to point inwards: (20, 90)
// puts the panel's corner 20 units left of and 90 below the parent's.
ChatScreenParts BuildChatScreen(engine::Transform& parent, Vec2 fromTopRight) {
  ChatScreenParts parts;
  // The root carries the script, so showing and hiding it takes the shadow along.
  ui::RectTransform& root =
      ui::CreateRect("ChatScreen", parent, {1, 1}, -fromTopRight, kCardSize, {1, 1});
  // The shadow is 36 units larger than the card in both directions, so it shows 18 on each side,
  // shifted down by 8.
  ui::Image& shadow =
      ui::CreateImage("Shadow", root.transform(), {0.5f, 0.5f}, {0, -8}, kCardSize + Vec2(36),
                      Color::Black().WithAlpha(0.5f), ui::shapes::SoftRect(36, 18));
  shadow.SetRaycastTarget(false);
  ui::Image& card = ui::CreateImage("Card", root.transform(), {0.5f, 0.5f}, {0, 0}, kCardSize,
                                    theme::kPanelSolid, ui::shapes::RoundedRect(28));
  card.SetType(ui::Image::Type::Sliced);
  engine::Transform& c = card.transform();
  ui::Image& edge = ui::CreateImage("Accent", c, {0.5f, 1.0f}, {0, -8}, {kCardSize.x - 56, 6},
                                    theme::kGold, ui::shapes::RoundedRect(3));
  edge.SetRaycastTarget(false);

  // The tabs' positions are 252 / 2 + 6 = 132 units to either side of the middle, which leaves a
  // gap of 12 between them.
  const ui::ButtonParts phrases = Tab("PhrasesTab", c, -(kTabSize.x * 0.5f + 6), "Phrases");
  const ui::ButtonParts faces = Tab("EmoticonsTab", c, kTabSize.x * 0.5f + 6, "Emoticons");

  // Both viewports cover the same rectangle, so only one should be active at a time; the parts
  // carry both objects for that.
  ListViewScript& phraseList = Viewport("ChatPanel", c);
  ListViewScript& emoticonList = Viewport("EmojiPanel", c);
  emoticonList.columns = kEmoticonColumns;

  auto& screen = root.gameObject().AddComponent<ChatScreenScript>();
  // The pictures, lists and templates must be in place before the script's Start, which fills the
  // emoticon list a single time and gives up if its list or template is unset.
  screen.EmoticonsSprites = MakeEmoticonSprites(kEmoticonPicture);
  screen.ChatsListView = &phraseList;
  screen.EmoticonsListView = &emoticonList;
  screen.ChatRowTemplate = PhraseRow;
  screen.EmoticonRowTemplate = EmoticonRow;

  parts.screen = &screen;
  parts.chatPanel = &phraseList.gameObject();
  parts.emojiPanel = &emoticonList.gameObject();
  parts.chatTab = phrases.button;
  parts.emojiTab = faces.button;
  parts.chatTabImage = phrases.background;
  parts.emojiTabImage = faces.background;
  parts.tabColor = kTab;
  parts.tabSelectedColor = kTabSelected;
  return parts;
}

}  // namespace screens
