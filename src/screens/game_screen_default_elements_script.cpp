/*
 * Switches the game screen's chat between closed, phrases and emoticons as buttons are clicked.
 * BindButtons routes the clicks to handlers that turn the two lists on and off, and RefreshTabs
 * derives the tab colours from the lists' active flags. HidePopups does the closing for the hit
 * area, the chat screen's closed event and the loss of the chat buttons. ChatScreen must be set
 * before BindButtons runs, or its closed event goes unheard.
 */
#include "screens/game_screen_default_elements_script.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "screens/chat_screen_script.h"
#include "screens/set_shown.h"

namespace screens {

namespace {

void Toggle(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(!object->activeSelf());
}

bool Shown(const engine::GameObject* object) {
  return object != nullptr && object->activeSelf();
}

}  // namespace

void GameScreenDefaultElementsScript::BindButtons(engine::ui::Button* chat,
                                                  engine::ui::Button* chatPanel,
                                                  engine::ui::Button* emojiPanel,
                                                  engine::ui::Button* hitArea,
                                                  engine::ui::Button* emoticons) {
  const auto bind = [this](engine::ui::Button* button,
                           void (GameScreenDefaultElementsScript::*handler)()) {
    // The handlers capture this object, and clicks_ keeps their subscriptions with it.
    if (button != nullptr)
      clicks_.push_back(button->OnClickEvent.Subscribe([this, handler] { (this->*handler)(); }));
  };
  bind(chat, &GameScreenDefaultElementsScript::ShowChatScreen);
  bind(chatPanel, &GameScreenDefaultElementsScript::ShowChatPanel);
  bind(emojiPanel, &GameScreenDefaultElementsScript::ShowEmojiPanel);
  bind(hitArea, &GameScreenDefaultElementsScript::HidePopups);
  bind(emoticons, &GameScreenDefaultElementsScript::ShowEmoticons);
  if (ChatScreen != nullptr)
    clicks_.push_back(ChatScreen->OnClosedEvent.Subscribe([this] { HidePopups(); }));
}

void GameScreenDefaultElementsScript::Start() {
  SetShown(ChatPanel, false);
  SetShown(EmojiPanel, false);
  if (ChatScreen != nullptr) ChatScreen->SetVisible(false);
  SetShown(HidePopupsHitArea, false);
}

void GameScreenDefaultElementsScript::OnEnable() {
  // An unset IsChatAvailable counts as false, which also closes an open chat through
  // ShowChatButtons.
  ShowChatButtons(IsChatAvailable && IsChatAvailable());
}

void GameScreenDefaultElementsScript::ShowChatButtons(bool shown) {
  for (engine::GameObject* button : ChatButtons) SetShown(button, shown);
  if (!shown) HidePopups();
}

void GameScreenDefaultElementsScript::ShowChatScreen() {
  SetShown(HidePopupsHitArea, true);
  clickTimeStamp = engine::Time::time();
  if (ChatScreen == nullptr) return;
  // This toggles, so a second click on the chat button closes the screen.
  ChatScreen->SetVisible(!ChatScreen->Visible());
  // Opened with neither list showing, the chat offers its phrases.
  if (ChatScreen->Visible() && !Shown(ChatPanel) && !Shown(EmojiPanel)) ShowChatPanel();
  RefreshTabs();
}

void GameScreenDefaultElementsScript::ShowChatPanel() {
  // Clicking the tab of the open list hides it too, leaving both lists hidden.
  Toggle(ChatPanel);
  SetShown(EmojiPanel, false);
  RefreshTabs();
}

void GameScreenDefaultElementsScript::ShowEmojiPanel() {
  clickTimeStamp = engine::Time::time();
  Toggle(EmojiPanel);
  SetShown(ChatPanel, false);
  RefreshTabs();
}

void GameScreenDefaultElementsScript::ShowEmoticons() {
  if (ChatScreen != nullptr && !ChatScreen->Visible()) {
    SetShown(ChatPanel, false);
    // Set before ShowChatScreen, which would otherwise find neither list showing and open the
    // phrases.
    SetShown(EmojiPanel, true);
    ShowChatScreen();
    return;
  }
  // ShowEmojiPanel toggles, so calling it with the emoticons already showing would hide them.
  if (!Shown(EmojiPanel)) ShowEmojiPanel();
}

void GameScreenDefaultElementsScript::HidePopups() {
  // ChatPanel keeps its state, so phrases left showing are there at the next opening.
  SetShown(EmojiPanel, false);
  // The closed event also leads here, so a screen already hidden is not hidden again.
  if (ChatScreen != nullptr && ChatScreen->Visible()) ChatScreen->SetVisible(false);
  SetShown(HidePopupsHitArea, false);
  RefreshTabs();
}

void GameScreenDefaultElementsScript::RefreshTabs() {
  if (ChatPanelTab != nullptr)
    ChatPanelTab->SetColor(Shown(ChatPanel) ? TabSelectedColor : TabColor);
  if (EmojiPanelTab != nullptr)
    EmojiPanelTab->SetColor(Shown(EmojiPanel) ? TabSelectedColor : TabColor);
}

}  // namespace screens
