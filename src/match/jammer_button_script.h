// JammerButtonScript: the jammer button of the arcade layout. It holds the player's stock
// of jammers, shows what is left, and starts a drag towards the opponent's pockets while
// it is enabled (fewer than MaxJammersCount jammers stand there) and the stock lasts.
// A ui::Button on the same object, added before this script, starts the drag when pressed.
// Dependencies: engine (Component, ui), jammer_manager_script.h. Threads: main thread.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace match {

class JammerManagerScript;

class JammerButtonScript : public engine::Component {
 public:
  explicit JammerButtonScript(JammerManagerScript& manager) : manager_(manager) {}

  /// The stock at start and after a reset.
  int TotalCount = 3;
  /// The button is usable while fewer than this many jammers stand on the opponent's board.
  int MaxJammersCount = 2;

  engine::ui::Text* CounterText = nullptr;
  engine::ui::Image* JammerButtonImage = nullptr;
  engine::Color JammerEnabledColor = engine::Color::White();
  engine::Color JammerDisabledColor = engine::Color::Rgba8(0x80, 0x80, 0x80, 0xA0);

  int Count() const { return count; }
  void SetCount(int value);
  bool IsEnabled() const { return isEnabled; }
  void SetIsEnabled(bool value);

  /// Bound to the start of a drag on the button.
  void OnDragStarted();

 protected:
  void Awake() override;

 private:
  void Show();

  JammerManagerScript& manager_;
  engine::SubscriptionBag subscriptions_;
  int count = 0;
  bool isEnabled = true;
};

}  // namespace match
