/*
 * Builds entry-screen visuals out of engine images, buttons and labels, and mixes the colours that
 * show a choice as unavailable. Card is the common tile: TwoChoices places two of them directly on
 * a screen, while CarouselCard puts one on the strip made by Carousel and registers it with the
 * scroller. Carousel must therefore come first. The pointers in CardParts refer to objects in the
 * scene tree, so callers borrow them.
 */
#include "screens/entry_widgets.h"

#include <array>

#include "engine/game_object.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/scroll_script.h"
#include "screens/ui_theme.h"

namespace screens::entry {

namespace {

const engine::Color kWood = engine::Color::Rgba8(0x8A, 0x52, 0x2A);
const engine::Color kField = engine::Color::Rgba8(0xE9, 0xC9, 0x8E);
const engine::Color kLine = engine::Color::Rgba8(0x6B, 0x3D, 0x1E);

engine::ui::Image& Shape(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                         engine::Vec2 size, engine::Color color, engine::ui::SpritePtr sprite) {
  engine::ui::Image& image =
      engine::ui::CreateImage(name, parent, {0.5f, 0.5f}, position, size, color, std::move(sprite));
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

engine::ui::Text& Subtitle(engine::Transform& screen, const std::string& text) {
  engine::ui::Text& sub = widgets::Label("Subtitle", screen, {0.5f, 1.0f}, {0, -280}, {620, 80},
                                         text, theme::kBodySize);
  sub.SetColor(theme::kMuted);
  return sub;
}

void BoardEmblem(engine::Transform& parent, engine::Vec2 centre, float size) {
  namespace shapes = engine::ui::shapes;
  // The frame is a child of the shadow, so it is drawn over it; its +14 offset cancels the
  // shadow's -14 and puts the board back on `centre`.
  engine::ui::Image& shadow =
      Shape("EmblemShadow", parent, centre + engine::Vec2(0, -14), {size + 30, size + 30},
            engine::Color::Black().WithAlpha(0.45f), shapes::SoftRect(size * 0.12f, 24));
  engine::Transform& frame = Shape("Emblem", shadow.transform(), {0, 14}, {size, size}, kWood,
                                   shapes::RoundedRect(size * 0.08f))
                                 .transform();
  const float field = size * 0.84f;
  engine::Transform& board =
      Shape("EmblemField", frame, {0, 0}, {field, field}, kField, shapes::RoundedRect(6))
          .transform();
  const float pocket = field * 0.13f;
  // Each pocket's centre sits 0.62 of its width in from the field's edges, leaving a margin of
  // 0.12 of a width. With size 100 the field is 84, the pocket 10.92 and `corner` about 35.2, so
  // the pocket's rim ends near 40.7 of 42.
  const float corner = field / 2 - pocket * 0.62f;
  for (const engine::Vec2 c : {engine::Vec2(-corner, corner), engine::Vec2(corner, corner),
                               engine::Vec2(-corner, -corner), engine::Vec2(corner, -corner)})
    Shape("EmblemPocket", board, c, {pocket, pocket}, engine::Color::Rgba8(0x1E, 0x12, 0x0A),
          shapes::Circle(pocket));
  Shape("EmblemRing", board, {0, 0}, {field * 0.42f, field * 0.42f}, kLine,
        shapes::Ring(field * 0.42f, 3));
  // The discs of a break: the queen in the middle, white and black around it.
  const float disc = field * 0.085f;
  Shape("EmblemQueen", board, {0, 0}, {disc, disc}, theme::kDanger, shapes::Circle(disc));
  // Directions of a hexagon, clockwise from the top; 0.87 rounds the sine of 60 degrees.
  const std::array<engine::Vec2, 6> ring = {
      {{0, 1}, {0.87f, 0.5f}, {0.87f, -0.5f}, {0, -1}, {-0.87f, -0.5f}, {-0.87f, 0.5f}}};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // Colours alternate by index, and with six discs the last and the first differ as well.
    const engine::Color c = i % 2 == 0 ? engine::Color::Rgba8(0xF6, 0xEE, 0xDD)
                                       : engine::Color::Rgba8(0x2A, 0x22, 0x1E);
    // In a hexagon neighbours are as far apart as each is from the middle, so 1.02 disc widths
    // leaves a gap of about 2% around every disc.
    Shape("EmblemDisc", board, ring[i] * (disc * 1.02f), {disc, disc}, c, shapes::Circle(disc));
  }
  // The striker waits on the near baseline.
  Shape("EmblemBaseline", board, {0, -field * 0.34f}, {field * 0.62f, 3}, kLine, nullptr);
  Shape("EmblemStriker", board, {field * 0.08f, -field * 0.34f}, {disc * 1.35f, disc * 1.35f},
        engine::Color::Rgba8(0x4F, 0x8F, 0xD8), shapes::Circle(disc * 1.35f));
}

CardParts Card(const std::string& name, engine::Transform& parent, engine::Vec2 position,
               engine::Vec2 size, const std::string& heading, const std::string& detail,
               const std::string& badge, engine::Color color) {
  CardParts card;
  engine::ui::ButtonParts b =
      engine::ui::CreateButton(name, parent, {0.5f, 0.5f}, position, size, "", color);
  card.button = b.button;
  card.background = b.background;
  card.baseColor = color;
  // The button's own label is switched off because the heading, detail and badge carry the text.
  if (b.label != nullptr) b.label->gameObject().SetActive(false);
  engine::Transform& t = b.button->transform();
  card.heading = &widgets::Label("Heading", t, {0.5f, 0.5f}, {0, size.y * 0.16f}, {size.x - 30, 64},
                                 heading, theme::kHeadingSize, true);
  card.detail = &widgets::Label("Detail", t, {0.5f, 0.5f}, {0, -size.y * 0.06f}, {size.x - 30, 80},
                                detail, theme::kSmallSize);
  engine::ui::Image& pill = engine::ui::CreateImage(
      "BadgePill", t, {0.5f, 0.0f}, {0, 50}, {size.x * 0.72f, 56},
      engine::Color::Black().WithAlpha(0.30f), engine::ui::shapes::RoundedRect(28));
  pill.SetRaycastTarget(false);
  card.badge = &widgets::Label("Badge", pill.transform(), {0.5f, 0.5f}, {0, 0},
                               {size.x * 0.72f, 56}, badge, theme::kBodySize, true);
  card.badge->SetColor(theme::kGold);
  // The badge label is a child of the pill, so both vanish together. card.badge stays non-null,
  // but showing a badge later takes activating the pill, not just setting the text.
  if (badge.empty()) pill.gameObject().SetActive(false);
  return card;
}

std::vector<engine::Subscription> TwoChoices(engine::Transform& screen, const std::string& subtitle,
                                             const Choice& first, const Choice& second,
                                             std::function<void()> onFirst,
                                             std::function<void()> onSecond) {
  Subtitle(screen, subtitle);
  constexpr engine::Vec2 kSize{520, 310};
  // The two centres are 355 apart and the cards 310 tall, which leaves a gap of 45; changing kSize
  // means moving the positions too.
  CardParts a = Card(first.name, screen, {0, 130}, kSize, first.heading, first.detail, first.badge,
                     first.color);
  CardParts b = Card(second.name, screen, {0, -225}, kSize, second.heading, second.detail,
                     second.badge, second.color);
  std::vector<engine::Subscription> clicks;
  clicks.push_back(a.button->OnClickEvent.Subscribe(std::move(onFirst)));
  clicks.push_back(b.button->OnClickEvent.Subscribe(std::move(onSecond)));
  return clicks;
}

ScrollScript& Carousel(engine::Transform& parent, float y, float height) {
  engine::ui::RectTransform& strip =
      engine::ui::CreateRect("CarouselStrip", parent, {0.5f, 0.5f}, {0, y}, {720, height * 1.25f});
  engine::ui::RectTransform& rail =
      engine::ui::CreateRect("Carousel", strip.transform(), {0.0f, 0.5f}, {0, 0}, {0, 0});
  return rail.gameObject().AddComponent<ScrollScript>();
}

CardParts CarouselCard(ScrollScript& carousel, engine::Vec2 size, const std::string& name,
                       const std::string& heading, const std::string& detail,
                       const std::string& badge, engine::Color color) {
  // Cards hang on the strip beside the zero-sized rail that carries the scroller, not under the
  // rail, so the scroller needs a parent, as Carousel arranges.
  engine::Transform& strip = *carousel.transform().parent();
  CardParts card = Card(name, strip, {0, 0}, size, heading, detail, badge, color);
  engine::ui::RectTransform& rt = engine::ui::RectOf(*card.button);
  // Card anchors to the parent's centre; re-anchoring to the left middle gives the item the same
  // origin as the rail.
  rt.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  carousel.Items.push_back(&rt);
  return card;
}

void Tint(engine::ui::Image& image, engine::Color base, float tint) {
  // Alpha becomes 1 whatever base.a is. A channel of 0.5 at kGreyTint becomes 0.2.
  image.SetColor({base.r * tint, base.g * tint, base.b * tint, 1.0f});
}

engine::Color GreyedText(engine::Color base) {
  // Mostly the grey of a disabled button, lightened so it still reads on the dark card.
  constexpr float kOwn = 0.25f;
  constexpr float kGrey = 0.75f * (1.0f - kOwn);  // the muted grey, a quarter darker
  const engine::Color& m = theme::kMuted;
  // The weights are 0.25 and 0.5625, so they sum to less than 1 and the result is darker than a
  // plain blend: a channel of 1.0 with a muted 0.6 gives about 0.59. Alpha keeps 80% of its own
  // value.
  return {base.r * kOwn + m.r * kGrey, base.g * kOwn + m.g * kGrey, base.b * kOwn + m.b * kGrey, base.a * 0.8f};
}

}  // namespace screens::entry
