// GameScreenDefaultElementsScript: the game screen's chat buttons and the chat panel they
// open. The chat button opens or closes the chat screen (the panel with its phrase and
// emoticon tabs) and lays a full-screen hit area under it; a tap on the hit area closes
// the chat. The phrase tab and the emoticon tab each show their list and hide the other;
// the emoticon button of the top bar opens the chat straight on the emoticons. However the
// chat closes (a choice, the back key), the hit area goes with it.
// The chat buttons show only while there is somebody to talk to (an online match).
// Dependencies: engine (Component, Time), engine/ui (Button, Image), screens
// (ChatScreenScript). Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace screens {

class ChatScreenScript;

class GameScreenDefaultElementsScript : public engine::Component {
 public:
  // Scene references, set when the game screen is built.
  ChatScreenScript* ChatScreen = nullptr;
  engine::GameObject* HidePopupsHitArea = nullptr;
  engine::GameObject* ChatPanel = nullptr;
  engine::GameObject* EmojiPanel = nullptr;
  /// The top bar's chat and emoticon buttons (shown only when chat is possible).
  std::vector<engine::GameObject*> ChatButtons;
  /// The tabs' backgrounds: the open tab takes the selected colour.
  engine::ui::Image* ChatPanelTab = nullptr;
  engine::ui::Image* EmojiPanelTab = nullptr;
  engine::Color TabSelectedColor = engine::Color::White();
  engine::Color TabColor = engine::Color::White();
  /// True when the match has other players to talk to; unset: never.
  std::function<bool()> IsChatAvailable;

  /// Game time of the last opening of the chat or its emoticons.
  float ClickTimeStamp() const { return clickTimeStamp; }

  void ShowChatScreen();
  void ShowChatPanel();
  void ShowEmojiPanel();
  void HidePopups();
  /// The top bar's emoticon button: the chat opened on the emoticons.
  void ShowEmoticons();
  /// Shows or hides the top bar's chat buttons (each time the game screen shows, they
  /// follow IsChatAvailable).
  void ShowChatButtons(bool shown);

  /// Wires the buttons (any may be nullptr) to the handlers above, and the chat screen's
  /// closing to HidePopups.
  void BindButtons(engine::ui::Button* chat, engine::ui::Button* chatPanel,
                   engine::ui::Button* emojiPanel, engine::ui::Button* hitArea,
                   engine::ui::Button* emoticons = nullptr);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void RefreshTabs();

  float clickTimeStamp = 0.0f;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace screens
