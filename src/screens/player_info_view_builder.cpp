/*
 * Assembles a player's card from UI objects and draws in code the pictures it shows.
 * BuildPlayerPanel picks the measures for the card size, creates the layers back to front,
 * attaches the view component and hands it pointers to the parts it will update. MakePanelSprites
 * supplies the set of pictures that panels share, and the sprite helpers tie pixel size to canvas
 * size. After building, the seat drives the card through the view component, so parts that depend
 * on the match start hidden.
 */
#include "screens/player_info_view_builder.h"

#include "engine/game_object.h"
#include "engine/render/texture_painter.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/chat_message_box_script.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// Texture pixels per canvas unit of the drawn pictures: sharp on a 2x screen.
constexpr float kPictureDensity = 2.0f;

ui::SpritePtr SpriteOf(engine::TexturePtr texture, float canvasSize) {
  auto sprite = std::make_shared<ui::Sprite>();
  // The width is read before the texture is moved away. A 192-pixel texture for 96 canvas units
  // gives 2 pixels per unit; only the width counts, so the pictures are expected to be square.
  sprite->pixelsPerUnit = static_cast<float>(texture->width()) / canvasSize;
  sprite->texture = std::move(texture);
  return sprite;
}

// A guest's picture: a light head and shoulders on a teal disc.
ui::SpritePtr DefaultPicture(float canvasSize) {
  const int px = static_cast<int>(canvasSize * kPictureDensity);
  const float r = static_cast<float>(px) * 0.5f;
  engine::TexturePainter p(px, px);
  const Vec2 c(r, r);
  p.FillCircle(c, r - 1.0f, Color::Rgba8(0x2A, 0x55, 0x57));
  // This circle reaches 0.62r + 0.50r = 1.12r from the centre, past the disc's edge, which is why
  // the trimming pass below is needed.
  p.FillCircle(c + Vec2(0, r * 0.62f), r * 0.50f, Color::Rgba8(0xC9, 0xD8, 0xD3));  // shoulders
  p.FillCircle(c + Vec2(0, -r * 0.18f), r * 0.30f, Color::Rgba8(0xE4, 0xEE, 0xEA));  // head
  // Rounds off what the shoulders drew outside the disc.
  p.ForEachPixel([c, r](float x, float y, Color current) {
    // Alpha fades over the last pixel instead of stopping hard. With r = 96, a pixel at distance
    // 95.25 keeps 0.75 of its alpha, and one at 96 or more becomes clear.
    const float d = engine::math::Distance(Vec2(x, y), c);
    return d > r - 1.0f ? current.WithAlpha(current.a * std::max(0.0f, r - d)) : current;
  });
  // Stroked after the trimming, so the fade does not thin the outline.
  p.StrokeCircle(c, r - 2.0f, 3.0f, theme::kCream.WithAlpha(0.9f));
  return SpriteOf(p.ToTexture(), canvasSize);
}

// Lengths are in canvas units: `ring`, `picture` and `disc` are diameters, and `textLeft` is
// measured from the card's left edge. It has to stay clear of the ring, which starts 14 units in:
// on a wide card the ring ends at 130 and the text starts at 156.
struct PanelMetrics {
  Vec2 size;
  float ring, picture, nameSize, scoreSize, disc, textLeft;
};

PanelMetrics MetricsOf(PanelSize size) {
  if (size == PanelSize::Wide) return {{660, 140}, 116, 92, 32, 34, 42, 156};
  return {{324, 140}, 100, 78, 25, 28, 34, 124};
}

// Converts a left edge into the centre that the text object is placed by: left 156 and width 394
// give a centre at 353.
ui::Text& Label(const std::string& name, engine::Transform& parent, Vec2 left, float width,
                float height, float fontSize, Color color) {
  // Anchored at the card's left middle; `left` is the label's left edge and its middle.
  ui::Text& t = ui::CreateText(name, parent, {0.0f, 0.5f}, {left.x + width * 0.5f, left.y},
                               {width, height}, "", fontSize, color, ui::TextAnchor::MiddleLeft);
  t.SetFontStyle(ui::FontStyle::Bold);
  t.SetShadowColor(Color::Black().WithAlpha(0.5f));
  // Text wider than its box runs on past the right edge instead of wrapping.
  t.SetHorizontalOverflow(ui::Text::HorizontalOverflow::Overflow);
  t.SetRaycastTarget(false);
  return t;
}

// Colours of the speech bubble: a cream card with the felt's dark ink.
const Color kBubble = Color::Rgba8(0xFF, 0xF4, 0xDC);
const Color kBubbleInk = Color::Rgba8(0x17, 0x2A, 0x2D);

// Returns the same object with its own type, so a creation call can be wrapped and its result
// still used as an Image or a Text.
template <typename G>
G& Quiet(G& graphic) {
  graphic.SetRaycastTarget(false);  // the bubble never takes a press meant for the game
  return graphic;
}

// The seat's speech bubble, over the card right of the picture: a wide cream card for a
// phrase, a round one at its right end for an emoticon. Transparent until a message comes.
ChatMessageBoxScript& BuildChatBubble(engine::Transform& panel, const PanelMetrics& m) {
  // The bubble starts 8 units right of the ring and ends 12 before the card's right edge: 138 and
  // a width of 510 on a wide card, 122 and 190 on a compact one.
  const float left = 14 + m.ring + 8;
  const Vec2 size{m.size.x - left - 12, m.size.y - 36};
  ui::RectTransform& root =
      ui::CreateRect("ChatBubble", panel, {0, 0.5f}, {left, 0}, size, {0, 0.5f});
  engine::Transform& t = root.transform();
  ui::Image& textBg = Quiet(ui::CreateImage("TextBG", t, {0.5f, 0.5f}, {0, 0}, size, kBubble,
                                            ui::shapes::RoundedRect(30)));
  textBg.SetType(ui::Image::Type::Sliced);
  ui::Text& text = Quiet(ui::CreateText("ChatText", t, {0.5f, 0.5f}, {0, 0}, size - Vec2(28, 12),
                                        "", m.nameSize, kBubbleInk));
  text.SetFontStyle(ui::FontStyle::Bold);
  // The emoticon sits at the right end, so the name stays readable beside it.
  const float round = size.y + 8;
  // Half the diameter left of the right edge, so the disc ends flush with the bubble. At a bubble
  // height of 104 it is 112 across and stands out 4 units above and below.
  const Vec2 emoticonAt{-round * 0.5f, 0};
  ui::Image& emoticonBg = Quiet(ui::CreateImage("EmoticonBG", t, {1, 0.5f}, emoticonAt, Vec2(round),
                                                kBubble, ui::shapes::Circle(round)));
  ui::Image& emoticon = Quiet(
      ui::CreateImage("Emoticon", t, {1, 0.5f}, emoticonAt, Vec2(round - 14), Color::White()));
  auto& bubble = root.gameObject().AddComponent<ChatMessageBoxScript>();
  bubble.TextBG = &textBg;
  bubble.ChatTextField = &text;
  bubble.EmoticonBG = &emoticonBg;
  bubble.EmoticonImage = &emoticon;
  return bubble;
}

}  // namespace

// The pixel size is cut to a whole number, but SpriteOf works from the real texture width, so the
// sprite still measures `canvasSize` units.
engine::ui::SpritePtr MakePieceSprite(engine::PieceLook look, float canvasSize) {
  return SpriteOf(engine::MakePieceTexture(look, static_cast<int>(canvasSize * kPictureDensity)),
                  canvasSize);
}

engine::ui::SpritePtr MakeQueenSprite(float canvasSize) {
  return MakePieceSprite(engine::PieceLook::Queen, canvasSize);
}

std::shared_ptr<PanelSprites> MakePanelSprites() {
  auto sprites = std::make_shared<PanelSprites>();
  // The colours' icons carry a pale outline: the black one would vanish on the dark cards.
  constexpr float kDiscIcon = 48;
  sprites->WhiteDiscSprite = SpriteOf(
      engine::MakePieceIconTexture(engine::PieceLook::White, static_cast<int>(kDiscIcon * kPictureDensity)), kDiscIcon);
  sprites->BlackDiscSprite = SpriteOf(
      engine::MakePieceIconTexture(engine::PieceLook::Black, static_cast<int>(kDiscIcon * kPictureDensity)), kDiscIcon);
  // These sizes set the drawn detail, not the size on the card: the striker is made for 80 units
  // and shown at 84, the default picture is made for 96 and shown at 92 or 78.
  sprites->Striker = MakePieceSprite(engine::PieceLook::Striker, 80);
  sprites->DefaultDP = DefaultPicture(96);
  return sprites;
}

// `sprites` and `host` may be null: the images are then created without those pictures, and the
// view checks both before use. The panel starts without a seat.
PlayerInfoViewScript& BuildPlayerPanel(const std::string& name, engine::Transform& parent,
                                       Vec2 position, PanelSize size,
                                       std::shared_ptr<const PanelSprites> sprites,
                                       PlayerPanelHost* host) {
  const PanelMetrics m = MetricsOf(size);
  ui::RectTransform& root = ui::CreateRect(name, parent, {0, 0}, position, m.size);
  engine::Transform& t = root.transform();

  // The card: a thin light edge around a dark translucent fill.
  ui::Image& edge = ui::CreateImage("Edge", t, {0.5f, 0.5f}, {0, 0}, m.size + Vec2(4),
                                    theme::kPanelEdge, ui::shapes::RoundedRect(30));
  edge.SetType(ui::Image::Type::Sliced);
  // Four units smaller than the edge image, so a rim of 2 units shows on every side; the corner
  // radius shrinks by the same 2.
  ui::Image& card = ui::CreateImage("Card", t, {0.5f, 0.5f}, {0, 0}, m.size, theme::kPanel,
                                    ui::shapes::RoundedRect(28));
  card.SetType(ui::Image::Type::Sliced);

  const ui::SpritePtr queen = MakeQueenSprite();
  // Added before the images because the timer bar takes its starting colour from the component.
  // `sprites` is copied, not moved, since it is read again below.
  auto& panel = root.gameObject().AddComponent<PlayerInfoViewScript>(sprites, host);

  // Picture inside the turn-timer ring.
  const Vec2 left{0.0f, 0.5f};
  const Vec2 pictureAt{14 + m.ring * 0.5f, 0};
  ui::Image& timerBg = ui::CreateImage("TimerBg", t, left, pictureAt, Vec2(m.ring),
                                       Color::Black().WithAlpha(0.45f), ui::shapes::Ring(m.ring, 8));
  ui::Image& timer = ui::CreateImage("TimerBar", t, left, pictureAt, Vec2(m.ring), panel.TimerFullColor,
                                     ui::shapes::Ring(m.ring, 8));
  // The filled type lets SetFillAmount show just the part of the ring that stands for the time
  // left.
  timer.SetType(ui::Image::Type::Filled);
  ui::Image& picture = ui::CreateImage("DP", t, left, pictureAt, Vec2(m.picture), Color::White(),
                                       sprites != nullptr ? sprites->DefaultDP : nullptr);

  ui::Text& nameText = Label("Name", t, {m.textLeft, 24}, m.size.x - m.textLeft - 110, 40, m.nameSize,
                             theme::kCream);
  const float rowY = -26;
  ui::Image& disc = ui::CreateImage("Disc", t, left, {m.textLeft + m.disc * 0.5f, rowY}, Vec2(m.disc),
                                    Color::White(), sprites != nullptr ? sprites->WhiteDiscSprite : nullptr);
  ui::Text& score = Label("Score", t, {m.textLeft + m.disc + 2, rowY}, 120, 44, m.scoreSize, theme::kGold);
  // Centred 130 units past the disc's right edge: at 328 on a wide card and 288 on a compact one,
  // where the icon ends at 305 of 324.
  ui::Image& queenIcon = ui::CreateImage("Queen", t, left, {m.textLeft + m.disc + 130, rowY},
                                         Vec2(m.disc), Color::White(), queen);

  // Stays null on compact cards; SetStrikerId returns at once in that case.
  ui::Image* striker = nullptr;
  if (size == PanelSize::Wide) {
    ui::CreateImage("StrikerBack", t, {1.0f, 0.5f}, {-72, 0}, {104, 104}, Color::Black().WithAlpha(0.3f),
                    ui::shapes::Circle(104));
    striker = &ui::CreateImage("Striker", t, {1.0f, 0.5f}, {-72, 0}, {84, 84}, Color::White(),
                               sprites != nullptr ? sprites->Striker : nullptr);
  }

  // The walk-over overlay, over the whole card.
  ui::Image& overlay = ui::CreateImage("LeftOverlay", t, {0.5f, 0.5f}, {0, 0}, m.size,
                                       Color::Rgba8(0x08, 0x10, 0x11, 0xE8), ui::shapes::RoundedRect(28));
  overlay.SetType(ui::Image::Type::Sliced);
  // A child of the overlay, so it is hidden, shown and scaled together with it.
  ui::Text& won = ui::CreateText("LeftText", overlay.transform(), {0.5f, 0.5f}, {0, 0}, m.size - Vec2(24, 16),
                                 size == PanelSize::Wide ? "Opponent left - you win!" : "Left - you win!",
                                 size == PanelSize::Wide ? theme::kBodySize : theme::kSmallSize, theme::kGold);
  won.SetFontStyle(ui::FontStyle::Bold);

  panel.NameText = &nameText;
  panel.ScoreText = &score;
  panel.discImage = &disc;
  panel.QueenImage = &queenIcon;
  panel.TimerBarImage = &timer;
  panel.TimerBg = &timerBg;
  panel.DPImage = &picture;
  panel.StrikerImage = striker;
  panel.LeftOverlay = &overlay.gameObject();
  // Built after the other children, so the bubble lies over the name and the score.
  panel.ChatMessageBox = &BuildChatBubble(t, m);
  // Hidden until the seat asks for them.
  timer.gameObject().SetActive(false);
  timerBg.gameObject().SetActive(false);
  queenIcon.gameObject().SetActive(false);
  // Switched off at full scale; LeftAndWin sets the scale to zero before activating it, and Update
  // then grows it.
  overlay.gameObject().SetActive(false);
  return panel;
}

}  // namespace screens
