// Pieces the entry screens share: the muted line under a screen's title, the carrom-board
// emblem of the login screen, and the large choice card of the lobby and the table screen
// (a tile with a heading, a line of detail and a badge) on its carousel, with its tint
// for "not now".
// Dependencies: screen_widgets.h, scroll_script.h, ui_theme.h, engine (UI). Threads: main thread
// only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class Transform;
}
namespace screens {
class ScrollScript;
}

namespace screens::entry {

/// The grey that marks a choice unavailable (offline play): a multiplier of the base colour.
inline constexpr float kGreyTint = 0.4f;

/// A muted line just under the screen's title.
engine::ui::Text& Subtitle(engine::Transform& screen, const std::string& text);
/// A small carrom board (frame, playing field, pockets, centre ring and a few discs).
void BoardEmblem(engine::Transform& parent, engine::Vec2 centre, float size);

struct CardParts {
  engine::ui::Button* button = nullptr;
  engine::ui::Image* background = nullptr;
  engine::ui::Text* heading = nullptr;
  engine::ui::Text* detail = nullptr;
  engine::ui::Text* badge = nullptr;
  engine::Color baseColor;  ///< the colour the background has when the card is available
};
/// A choice card of `size`, centred at `position` from its parent's centre.
CardParts Card(const std::string& name, engine::Transform& parent, engine::Vec2 position,
               engine::Vec2 size, const std::string& heading, const std::string& detail,
               const std::string& badge, engine::Color color);
/// What a choice card says.
struct Choice {
  std::string name;
  std::string heading;
  std::string detail;
  std::string badge;
  engine::Color color;
};
/// A screen of two choices: the subtitle and two large cards, one above the other;
/// `onFirst` and `onSecond` run on their clicks. Returns the subscriptions to keep.
std::vector<engine::Subscription> TwoChoices(engine::Transform& screen, const std::string& subtitle,
                                             const Choice& first, const Choice& second,
                                             std::function<void()> onFirst,
                                             std::function<void()> onSecond);

/// A full-width strip centred `y` above the parent's centre, `height` tall, with an empty
/// carousel on it.
ScrollScript& Carousel(engine::Transform& parent, float y, float height);
/// A card added to the carousel's items, anchored at its strip's left edge.
CardParts CarouselCard(ScrollScript& carousel, engine::Vec2 size, const std::string& name,
                       const std::string& heading, const std::string& detail,
                       const std::string& badge, engine::Color color);

/// `base` times `tint` (1 white, kGreyTint grey), opaque, as the image's colour.
void Tint(engine::ui::Image& image, engine::Color base, float tint);
/// The colour of words on a greyed card: faded towards the disabled grey, so they read as
/// unavailable with the card instead of staying bright on it.
engine::Color GreyedText(engine::Color base);

}  // namespace screens::entry
