// GameScreenDefaultElementsScript: the game screen's chat and emoticon buttons and the
// panels they open. The chat button opens or closes the chat screen and lays a full-screen
// hit area under it; the chat-panel button toggles the phrase panel, the emoticon button
// the emoticon panel (each closes the other); a tap on the hit area closes the emoticon
// panel, the chat screen and the hit area itself. The panels start closed.
// Dependencies: engine (Component, GameObject). Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine::ui {
class Button;
}

namespace screens {

class GameScreenDefaultElementsScript : public engine::Component {
 public:
  // Scene references, set when the game screen is built.
  engine::GameObject* ChatPanel = nullptr;
  engine::GameObject* EmoticonPanel = nullptr;
  engine::GameObject* ChatScreen = nullptr;
  engine::GameObject* HitArea = nullptr;

  void OnChatButtonClicked();
  void OnChatPanelButtonClicked();
  void OnEmoticonButtonClicked();
  void OnHitAreaClicked();
  /// Wires the buttons (any may be nullptr) to the handlers above.
  void BindButtons(engine::ui::Button* chat, engine::ui::Button* chatPanel,
                   engine::ui::Button* emoticon, engine::ui::Button* hitArea);

 protected:
  void Start() override;

 private:
  std::vector<engine::Subscription> clicks_;
};

}  // namespace screens
