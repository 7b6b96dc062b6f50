/*
 * Keeps a name's text, focus and caret clock, and draws the field from them. Create builds the
 * edge, fill and text and hands them to the component; SetValue, SetFocused and Update then change
 * the state, and Refresh redraws from it. A tap focuses this field and raises OnFocusedEvent,
 * leaving it to the owner to unfocus the others.
 */
#include "social/name_field_script.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/ui_theme.h"

namespace social {

namespace theme = screens::theme;

// Moves to the last byte, then back to the byte that starts its character: "aé" is 3 bytes, so end
// goes from 2 to 1 and "a" is kept. Empty text returns early, since end is unsigned and would wrap
// below zero.
std::string WithoutLastCharacter(const std::string& text) {
  std::size_t end = text.size();
  if (end == 0) return text;
  --end;
  // Step back over continuation bytes (10xxxxxx) to the character's first byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

NameFieldScript& NameFieldScript::Create(const std::string& name, engine::Transform& parent,
                                         engine::Vec2 anchor, engine::Vec2 position,
                                         engine::Vec2 size, const std::string& placeholder) {
  engine::ui::Image& edge = engine::ui::CreateImage(
      name, parent, anchor, position, size, theme::kPanelEdge, engine::ui::shapes::RoundedRect(18));
  engine::ui::Image& fill = engine::ui::CreateImage(
      "Fill", edge.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {size.x - 6, size.y - 6},
      theme::kBackdrop, engine::ui::shapes::RoundedRect(16));
  // Fill and text lie over the edge, which carries the button, so neither may take the tap.
  fill.SetRaycastTarget(false);
  engine::ui::Text& text = engine::ui::CreateText(
      "Text", edge.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {size.x - 36, size.y},
      placeholder, theme::kBodySize, theme::kMuted, engine::ui::TextAnchor::MiddleLeft);
  text.SetRaycastTarget(false);
  auto& button = edge.gameObject().AddComponent<engine::ui::Button>();
  button.SetTargetGraphic(&edge);
  auto& field = edge.gameObject().AddComponent<NameFieldScript>();
  field.placeholder_ = placeholder;
  field.edge_ = &edge;
  field.text_ = &text;
  field.tap_ = button.OnClickEvent.Subscribe([&field] {
    field.SetFocused(true);
    field.OnFocusedEvent.Raise();
  });
  field.Refresh();
  return field;
}

void NameFieldScript::SetValue(std::string value) {
  value_ = std::move(value);
  Refresh();
}

void NameFieldScript::SetFocused(bool focused) {
  focused_ = focused;
  blink_ = 0;
  Refresh();
}

void NameFieldScript::Update() {
  if (!focused_) return;
  const engine::Input& input = gameObject().engine().input();
  bool changed = false;
  for (int i = 0; i < input.erasePresses(); ++i) {
    value_ = WithoutLastCharacter(value_);
    changed = true;
  }
  // Read as unsigned: UTF-8 bytes from 0x80 up would be negative in a signed char and be skipped
  // as control characters.
  for (unsigned char c : input.typedText()) {
    if (c < 0x20 || c == 0x7f) continue;  // no control characters in a name
    value_.push_back(static_cast<char>(c));
    changed = true;
  }
  // Cut at the limit on a character boundary, so no half character stays behind.
  while (value_.size() > kMaxBytes) value_ = WithoutLastCharacter(value_);
  const float before = blink_;
  blink_ += static_cast<float>(gameObject().engine().time().unscaledDeltaTime);
  // Redraws on an edit or a caret flip: blink_ going from 0.48 to 0.52 takes the truncated double
  // from 0 to 1, and Refresh shows the caret on even numbers.
  if (changed || static_cast<int>(before * 2) != static_cast<int>(blink_ * 2)) Refresh();
}

void NameFieldScript::Refresh() {
  // Create sets edge_ before text_, so this test covers both.
  if (text_ == nullptr) return;
  const bool caret = focused_ && static_cast<int>(blink_ * 2) % 2 == 0;
  if (value_.empty() && !focused_) {
    text_->SetText(placeholder_);
    text_->SetColor(theme::kMuted);
  } else {
    text_->SetText(value_ + (caret ? "|" : ""));
    text_->SetColor(theme::kCream);
  }
  edge_->SetColor(focused_ ? theme::kGold : theme::kPanelEdge);
}

}  // namespace social
