#include "screens/game_screen_default_elements_script.h"
#include "screens/set_shown.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace screens {

namespace {

void Toggle(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(!object->activeSelf());
}

}  // namespace

void GameScreenDefaultElementsScript::BindButtons(engine::ui::Button* chat,
                                                  engine::ui::Button* chatPanel,
                                                  engine::ui::Button* emoticon,
                                                  engine::ui::Button* hitArea) {
  const auto bind = [this](engine::ui::Button* button,
                           void (GameScreenDefaultElementsScript::*handler)()) {
    if (button != nullptr)
      clicks_.push_back(button->OnClickEvent.Subscribe([this, handler] { (this->*handler)(); }));
  };
  bind(chat, &GameScreenDefaultElementsScript::OnChatButtonClicked);
  bind(chatPanel, &GameScreenDefaultElementsScript::OnChatPanelButtonClicked);
  bind(emoticon, &GameScreenDefaultElementsScript::OnEmoticonButtonClicked);
  bind(hitArea, &GameScreenDefaultElementsScript::OnHitAreaClicked);
}

void GameScreenDefaultElementsScript::Start() {
  SetShown(ChatPanel, false);
  SetShown(EmoticonPanel, false);
  SetShown(ChatScreen, false);
  SetShown(HitArea, false);
}

void GameScreenDefaultElementsScript::OnChatButtonClicked() {
  Toggle(ChatScreen);
  SetShown(HitArea, true);
}

void GameScreenDefaultElementsScript::OnChatPanelButtonClicked() {
  Toggle(ChatPanel);
  SetShown(EmoticonPanel, false);
}

void GameScreenDefaultElementsScript::OnEmoticonButtonClicked() {
  Toggle(EmoticonPanel);
  SetShown(ChatPanel, false);
}

void GameScreenDefaultElementsScript::OnHitAreaClicked() {
  SetShown(EmoticonPanel, false);
  SetShown(ChatScreen, false);
  SetShown(HitArea, false);
}

}  // namespace screens
