// StatusMessageScript: the arcade layout's one-line status ("Good shot!", "Foul!").
// Messages queue up and each shows for two seconds with a short pop; when the queue has
// run dry the line rests on "-". A message with clearAll drops whatever is still waiting,
// so the newest news is never stuck behind old ones.
// Dependencies: engine (Component, Time, math), engine/ui (Text, Animator).
// Threads: main thread only.
#pragma once

#include <deque>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine::ui {
class Animator;
class Text;
}  // namespace engine::ui

namespace screens {

class StatusMessageScript : public engine::Component {
 public:
  /// Background ids: the text's colour.
  static constexpr int RED_TEXT_BG = 0;
  static constexpr int YELLOW_TEXT_BG = 1;
  /// Seconds each message shows.
  static constexpr float waitCounterDefaultValue = 2.0f;

  engine::GameObject* Line = nullptr;          ///< activated while there is news
  engine::ui::Text* MessageText = nullptr;
  engine::ui::Animator* TextAnimator = nullptr;  ///< optional: pops each new message in
  engine::Color RedColor = engine::Color::Rgba8(0xE8, 0x4A, 0x3C);
  engine::Color YellowColor = engine::Color::Rgba8(0xFF, 0xD0, 0x4A);

  /// Queues `text`; `BGColor` is RED_TEXT_BG or YELLOW_TEXT_BG. With `clearAll` the queue
  /// is emptied first and the message shows at once.
  void SetMessage(const std::string& text, int BGColor, bool clearAll);
  /// Messages still waiting to show.
  std::size_t Pending() const { return messagesList.size(); }

 protected:
  void Update() override;

 private:
  struct QueuedMessage {
    int BGId = YELLOW_TEXT_BG;
    std::string Message;
  };
  void Display(const std::string& text, engine::Color color);

  std::deque<QueuedMessage> messagesList;
  float waitCounter = 0.0f;
};

}  // namespace screens
