// Builds the game screen's chat panel: a card under the top bar's right end with two
// tabs (phrases, emoticons) over one scrolling list each, clipped to the card, and the
// rows those lists are made of.
// Dependencies: engine/ui (factory, shapes, RectMask), screens (ChatScreenScript,
// ListViewScript, menu rows, emoticon_sprites.h, ui_theme.h). Threads: main thread only.
#pragma once

#include "engine/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace screens {

class ChatScreenScript;

struct ChatScreenParts {
  ChatScreenScript* screen = nullptr;
  engine::GameObject* chatPanel = nullptr;   ///< the phrase list
  engine::GameObject* emojiPanel = nullptr;  ///< the emoticon grid
  engine::ui::Button* chatTab = nullptr;
  engine::ui::Button* emojiTab = nullptr;
  engine::ui::Image* chatTabImage = nullptr;
  engine::ui::Image* emojiTabImage = nullptr;
  engine::Color tabColor, tabSelectedColor;  ///< a tab's background, closed and open
};

/// The chat panel under `parent`, its top-right corner `fromTopRight` canvas units in from
/// the parent's top-right corner.
ChatScreenParts BuildChatScreen(engine::Transform& parent, engine::Vec2 fromTopRight);

}  // namespace screens
