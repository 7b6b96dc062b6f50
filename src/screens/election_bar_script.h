// ElectionBarScript: one party's row on the election screen: its flag, its name, its wins
// as a number and as a bar measured against the leading party, and the button that plays
// for it (raising OnButtonPressedEvent with the row).
// Dependencies: engine (Component, Event, UI). Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class ElectionBarScript : public engine::Component {
 public:
  engine::Event<ElectionBarScript&> OnButtonPressedEvent;
  engine::ui::Text* TitleText = nullptr;
  engine::ui::Text* WinCountText = nullptr;
  engine::ui::Image* DPImage = nullptr;    ///< the flag
  engine::ui::Image* FillImage = nullptr;  ///< the bar of the wins
  int winCount = 0;

  std::string Title() const;
  void SetTitle(std::string value);
  int WinCount() const { return winCount; }
  /// Shows the decimal number.
  void SetWinCount(int value);
  engine::ui::SpritePtr MainSprite() const;
  void SetMainSprite(engine::ui::SpritePtr value);
  /// The bar's length: these wins as a part of the leading party's (0 to 1).
  void SetShare(float value);

  /// The play button raises OnButtonPressedEvent.
  void BindButton(engine::ui::Button& button);

 private:
  engine::Subscription click_;
};

}  // namespace screens
