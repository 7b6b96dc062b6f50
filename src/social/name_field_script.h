// NameFieldScript: a one-line text field of the social login dialog. A tap focuses it (its
// edge turns gold and a caret shows); while focused it takes the keyboard's typed text and
// erase presses, up to a byte limit, whole UTF-8 characters only. Empty, it shows its
// placeholder in the muted colour.
// Dependencies: engine (UI, input), screens (theme). Threads: main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace social {

class NameFieldScript : public engine::Component {
 public:
  static NameFieldScript& Create(const std::string& name, engine::Transform& parent,
                                 engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                 const std::string& placeholder);

  const std::string& Value() const { return value_; }
  void SetValue(std::string value);
  bool Focused() const { return focused_; }
  void SetFocused(bool focused);
  /// Raised when a tap focuses the field, so the owner can unfocus the others.
  engine::Event<> OnFocusedEvent;

  /// The most bytes a value may hold.
  static constexpr std::size_t kMaxBytes = 40;

 protected:
  void Update() override;

 private:
  void Refresh();

  std::string value_;
  std::string placeholder_;
  bool focused_ = false;
  float blink_ = 0;
  engine::ui::Image* edge_ = nullptr;
  engine::ui::Text* text_ = nullptr;
  engine::Subscription tap_;
};

/// `text` without its last UTF-8 character.
std::string WithoutLastCharacter(const std::string& text);

}  // namespace social
