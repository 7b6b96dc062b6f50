/*
 * Builds the menus' shared interface pieces in code, with the theme's colours and sizes. The
 * pieces rest on one another: Label makes the text of titles, popups and switches, and Popup
 * starts from FullScreen and returns the parts that AnimatePopup then needs. OnOffSwitch is a
 * component that holds its own state and redraws through ApplyLook, whether a click or code
 * changed it.
 */
#include "screens/screen_widgets.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_shapes.h"
#include "screens/animation_group.h"
#include "screens/menu_animation_script.h"
#include "screens/ui_theme.h"

namespace screens::widgets {

namespace ui = engine::ui;
using engine::Color;
using engine::Transform;
using engine::Vec2;

namespace {
const Color kShadow = Color::Black().WithAlpha(0.45f);
// The switch's other measures follow from this: corner radius 64 * 0.5 = 32, knob 64 - 12 = 52,
// knob travel (132 - 64) * 0.5 = 34 to each side.
constexpr Vec2 kSwitchSize{132.0f, 64.0f};
}  // namespace

ui::RectTransform& FullScreen(const std::string& name, Transform& parent) {
  ui::RectTransform& rt = ui::CreateRect(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Anchors in opposite corners with a zero size delta tie the rectangle to its parent's size,
  // replacing the centred, empty one it was created with.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  return rt;
}

ui::Text& Label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                const std::string& text, float fontSize, bool bold, ui::TextAnchor align) {
  ui::Text& t = ui::CreateText(name, parent, anchor, position, size, text, fontSize, theme::kCream, align);
  if (bold) t.SetFontStyle(ui::FontStyle::Bold);
  t.SetShadowColor(kShadow);
  // Lets a press on the text reach the button or switch beneath it.
  t.SetRaycastTarget(false);
  return t;
}

// fromTop is a positive distance downwards from the top edge: 90 places the title at y = -90.
ui::Text& Title(Transform& screen, const std::string& text, float fromTop) {
  ui::Text& t = Label("Title", screen, {0.5f, 1.0f}, {0, -fromTop}, {640, 80}, text, theme::kTitleSize, true);
  t.SetShadowOffset({0, -4});
  return t;
}

ui::ButtonParts Button(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                       const std::string& caption, ButtonStyle style, Vec2 size) {
  // One missing dimension replaces both: {300, 0} gives the full default size, not a width of 300.
  if (size.x <= 0 || size.y <= 0) size = {theme::kButtonWidth, theme::kButtonHeight};
  Color fill = theme::kPrimary;
  if (style == ButtonStyle::Secondary) fill = theme::kSecondary;
  if (style == ButtonStyle::Quiet) fill = theme::kPanelEdge;
  ui::ButtonParts parts = ui::CreateButton(name, parent, anchor, position, size, caption, fill, theme::kCream);
  // Keeps the caption inside low buttons: at a height of 50 the font is at most 50 * 0.42 = 21.
  parts.label->SetFontSize(std::min(theme::kBodySize + 4, size.y * 0.42f));
  return parts;
}

PopupParts Popup(const std::string& name, Transform& parent, Vec2 size, const std::string& title) {
  PopupParts parts;
  ui::RectTransform& root = FullScreen(name, parent);
  parts.root = &root.gameObject();
  ui::Image& dim = parts.root->AddComponent<ui::Image>();
  dim.SetColor(theme::kDim);  // takes the presses meant for what lies behind
  ui::Image& shadow = ui::CreateImage(name + "Shadow", root.transform(), {0.5f, 0.5f}, {0, -10},
                                      size + Vec2{40, 40}, Color::Black().WithAlpha(0.5f),
                                      ui::shapes::SoftRect(36, 20));
  shadow.SetRaycastTarget(false);
  ui::Image& card = ui::CreateImage(name + "Card", root.transform(), {0.5f, 0.5f}, {0, 0}, size,
                                    theme::kPanelSolid, ui::shapes::RoundedRect(28));
  // The group covers the card and its children only; the dimming and the shadow belong to the root
  // and lie outside it.
  card.gameObject().AddComponent<ui::CanvasGroup>();
  parts.card = &card.gameObject().transform();
  ui::Image& edge = ui::CreateImage(name + "Accent", *parts.card, {0.5f, 1.0f}, {0, -8}, {size.x - 56, 6},
                                    theme::kGold, ui::shapes::RoundedRect(3));
  edge.SetRaycastTarget(false);
  parts.title = &Label(name + "Title", *parts.card, {0.5f, 1.0f}, {0, -72}, {size.x - 64, 100}, title,
                       theme::kHeadingSize, true);
  return parts;
}

// Needs the root and card that Popup filled in. It adds new components on each call, so call it
// once per popup.
void AnimatePopup(const PopupParts& popup) {
  ui::RectTransform& intro =
      ui::CreateRect(popup.root->name() + "Intro", popup.root->transform(), {0.5f, 0.5f}, {0, -60}, {0, 0});
  auto& element = popup.card->gameObject().AddComponent<MenuAnimationScript>();
  element.IntroHandle = &intro.gameObject().AddComponent<MenuAnimationHandleScript>();
  element.SpeedFactor = 3.0f;
  element.StartScale = 0.85f;
  element.StartAlpha = 0.0f;
  // This BaseScreen is the animation group from UIAnimation, not the panel class the screen
  // manager works with.
  auto& group = popup.root->AddComponent<UIAnimation::BaseScreen>();
  group.MenuAnimationButtons.push_back(&element);
}

OnOffSwitch& OnOffSwitch::Create(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position) {
  ui::Image& track = ui::CreateImage(name, parent, anchor, position, kSwitchSize, theme::kSuccess,
                                     ui::shapes::RoundedRect(kSwitchSize.y * 0.5f));
  engine::GameObject& object = track.gameObject();
  OnOffSwitch& s = object.AddComponent<OnOffSwitch>();
  s.track_ = &track;
  s.button_ = &object.AddComponent<ui::Button>();
  s.button_->SetPressedScale(1.0f);
  s.caption_ = &Label(name + "State", object.transform(), {0.5f, 0.5f}, {0, 0}, {70, 40}, "ON",
                      theme::kSmallSize, true);
  ui::Image& knob = ui::CreateImage(name + "Knob", object.transform(), {0.5f, 0.5f}, {0, 0},
                                    {kSwitchSize.y - 12, kSwitchSize.y - 12}, theme::kCream,
                                    ui::shapes::Circle(kSwitchSize.y - 12));
  knob.SetRaycastTarget(false);
  s.knob_ = &ui::RectOf(knob);
  // The state and the look change before the event is raised, so a listener finds the switch
  // already in its new position.
  s.click_ = s.button_->OnClickEvent.Subscribe([&s] {
    s.isOn_ = !s.isOn_;
    s.ApplyLook();
    s.OnValueChangedEvent.Raise(s.isOn_);
  });
  // Must come after the track, caption and knob are set, since ApplyLook uses all three. It also
  // replaces the provisional "ON" with the text for the real starting state.
  s.ApplyLook();
  return s;
}

// For showing a value that is already known: listeners of OnValueChangedEvent are not called.
void OnOffSwitch::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ApplyLook();
}

void OnOffSwitch::ApplyLook() {
  // Checking the track is enough for a switch not built by Create, which sets the track, caption
  // and knob together.
  if (track_ == nullptr) return;
  // Gives 34, so the knob ends at 34 + 26 = 60 of the track's half width of 66. That leaves a gap
  // of 6, the same as above and below it. The caption moves to the opposite side, at 30.6.
  const float travel = (kSwitchSize.x - kSwitchSize.y) * 0.5f;
  track_->SetColor(isOn_ ? theme::kSuccess : theme::kDisabled);
  knob_->SetAnchoredPosition({isOn_ ? travel : -travel, 0});
  caption_->SetText(isOn_ ? "ON" : "OFF");
  ui::RectOf(*caption_).SetAnchoredPosition({isOn_ ? -travel * 0.9f : travel * 0.9f, 0});
}

}  // namespace screens::widgets
