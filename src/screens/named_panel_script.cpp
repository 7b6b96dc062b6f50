#include "screens/named_panel_script.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_shapes.h"
#include "screens/back_key.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

engine::GameObject& NamedPanelScript::MakePanelObject(engine::Transform& parent, std::string_view screenName) {
  return widgets::FullScreen(std::string(screenName), parent).gameObject();
}

void NamedPanelScript::Build(std::string_view screenName, const Look& look, ScreenManagerScript* manager) {
  screenName_ = std::string(screenName);
  subtitle_ = look.subtitle;
  manager_ = manager;
  engine::Transform& t = transform();
  // A screen covers the match under it (the results and the waiting screen lie over a
  // live game screen): an invisible hit area over the whole panel takes every press that
  // no button of the screen takes, so nothing reaches the game's buttons, its power knob
  // or the board. The game screen itself lets the board and the match display through.
  if (screenName != names::GAME_SCREEN) {
    engine::ui::Image& shield = gameObject().AddComponent<engine::ui::Image>();
    shield.SetColor(engine::Color::Clear());
    shield.SetRaycastTarget(true);
  }
  if (!look.title.empty()) {
    widgets::Title(t, look.title);
    engine::ui::Image& rule = engine::ui::CreateImage("TitleRule", t, {0.5f, 1.0f}, {0, -222}, {120, 6},
                                                      theme::kGold, engine::ui::shapes::RoundedRect(3));
    rule.SetRaycastTarget(false);
  }
  if (!look.subtitle.empty() && !look.placesSubtitle) {
    engine::ui::Text& sub = widgets::Label("Subtitle", t, {0.5f, 0.5f}, {0, 40}, {560, 120}, look.subtitle,
                                           theme::kBodySize);
    sub.SetColor(theme::kMuted);
  }
  if (look.backButton) {
    auto back = widgets::Button("BackButton", t, {0.5f, 0.0f}, {0, 150}, "Back", widgets::ButtonStyle::Quiet);
    back_ = back.button->OnClickEvent.Subscribe([this] { OnBackButton(); });
  }
  SetVisible(false);
}

void NamedPanelScript::OnBackButtonPressed() {
  if (manager_ != nullptr) manager_->RunBackKey(BackKeyActionFor(screenName_));
}

void NamedPanelScript::OnBackButton() {
  if (manager_ == nullptr) return;
  const BackKeyAction action = BackKeyActionFor(screenName_);
  if (action == BackKeyAction::Nothing) {
    manager_->ShowScreen(names::LOBBY_SCREEN);
  } else {
    manager_->RunBackKey(action);
  }
}

}  // namespace screens
