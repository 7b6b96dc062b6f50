#include "screens/replay_screen_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "replay/replay_scene_organizer.h"
#include "screens/ad_service.h"
#include "screens/root_access.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace ui = engine::ui;
using engine::Color;

namespace {
const Color kLogoOpaque = Color::White();
const Color kLogoClear{1, 1, 1, 0};
}  // namespace

void ReplayScreenScript::BuildContent() {
  engine::Transform& t = transform();
  BGImage = &ui::CreateImage("BGImage", t, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::Black(), nullptr);
  ui::RectOf(*BGImage).SetAnchors({0, 0}, {1, 1});
  BGImage->SetRaycastTarget(false);

  // The emblem: a white disc with the word over it, a flash as the replays begin.
  Logo = &ui::CreateImage("Logo", t, {0.5f, 0.5f}, {0, 40}, {300, 300}, kLogoOpaque,
                          ui::shapes::Circle(300));
  Logo->SetRaycastTarget(false);
  LogoText = &ui::CreateText("LogoText", Logo->transform(), {0.5f, 0.5f}, {0, 0}, {300, 120},
                             "REPLAY", theme::kHeadingSize, theme::kBackdrop);
  LogoText->SetFontStyle(ui::FontStyle::Bold);
  LogoText->SetRaycastTarget(false);

  // The score line at the top: a translucent bar with the word and the score.
  ui::Image& bar = ui::CreateImage("ScoreBar", t, {0.5f, 1.0f}, {0, -120}, {520, 150},
                                   theme::kPanel, ui::shapes::RoundedRect(32));
  bar.SetType(ui::Image::Type::Sliced);
  bar.SetRaycastTarget(false);
  widgets::Label("Caption", bar.transform(), {0.5f, 1.0f}, {0, -30}, {480, 40}, "REPLAY",
                 theme::kSmallSize, true)
      .SetColor(theme::kGold);
  widgets::Label("You", bar.transform(), {0.0f, 0.5f}, {90, -18}, {160, 40}, "You",
                 theme::kSmallSize)
      .SetColor(theme::kMuted);
  widgets::Label("Opponent", bar.transform(), {1.0f, 0.5f}, {-90, -18}, {160, 40}, "Opponent",
                 theme::kSmallSize)
      .SetColor(theme::kMuted);
  ScoreText = &widgets::Label("ScoreText", bar.transform(), {0.5f, 0.5f}, {0, -18}, {240, 80},
                              "0 - 0", theme::kTitleSize, true);

  auto button = widgets::Button("ContinueButton", t, {0.5f, 0.0f}, {0, 150}, "Continue");
  continue_ = button.button->OnClickEvent.Subscribe([this] { OnContinueButtonPressed(); });
  Subscribe();
}

void ReplayScreenScript::Subscribe() {
  if (scoreChanged_.Active() || !replay::ReplaySceneOrganizer::HasInstance()) return;
  scoreChanged_ = replay::ReplaySceneOrganizer::Instance().OnReplayIndexChangeEvent.Subscribe(
      [this](int score, int opponentScore) {
        if (ScoreText != nullptr) ScoreText->SetText(fmt::format("{} - {}", score, opponentScore));
      });
}

void ReplayScreenScript::Start() {
  Subscribe();  // the organizer may be made after the screens
}

void ReplayScreenScript::SetVisible(bool value) {
  const bool wasVisible = Visible();
  NamedPanelScript::SetVisible(value);
  if (!value) {
    // Whatever leads away (a friend's challenge, say), the replays end with the screen:
    // the next match must find its board moving again.
    if (wasVisible && replay::ReplaySceneOrganizer::HasInstance())
      replay::ReplaySceneOrganizer::Instance().Stop();
    return;
  }
  Subscribe();
  // The board shows through: the menus' backdrop stays off while the replays run.
  if (manager() != nullptr && manager()->BG != nullptr) manager()->BG->SetEnabled(false);
  BlackOut();
  if (Logo != nullptr) Logo->SetColor(kLogoOpaque);
  if (LogoText != nullptr) LogoText->SetColor(theme::kBackdrop);
  StopTimer(playTimer_);
  playTimer_ = StartTimer(kStartDelay, [] {
    if (replay::ReplaySceneOrganizer::HasInstance())
      replay::ReplaySceneOrganizer::Instance().Play();
  });
}

void ReplayScreenScript::BlackOut() {
  if (BGImage != nullptr) BGImage->SetColor(Color::Black());
}

void ReplayScreenScript::FixedUpdate() {
  if (!Visible()) return;
  const float dt = engine::Time::fixedDeltaTime();
  if (BGImage != nullptr)
    BGImage->SetColor(engine::math::Lerp(BGImage->color(), Color::Clear(), kBackdropFadeRate * dt));
  if (Logo != nullptr) {
    Logo->SetColor(engine::math::Lerp(Logo->color(), kLogoClear, kLogoFadeRate * dt));
    if (LogoText != nullptr) LogoText->SetColor(theme::kBackdrop.WithAlpha(Logo->color().a));
  }
}

// Leaving: the replays end, the room is left, the lobby shows, the boards are reset for
// the next match, the player's own striker comes back and the default advert may show.
void ReplayScreenScript::OnContinueButtonPressed() {
  if (replay::ReplaySceneOrganizer::HasInstance()) replay::ReplaySceneOrganizer::Instance().Stop();
  ScreenManagerScript* screens = manager();
  if (screens == nullptr) return;
  const ScreenManagerScript::Services& services = screens->services();
  if (services.room != nullptr) services.room->LeaveTheRoom();
  screens->ShowScreen(names::LOBBY_SCREEN);
  if (services.resetBoards) services.resetBoards();
  match::GameManager* root = RootOr(services.root);
  if (root != nullptr && root->inAppStrikerManager() != nullptr &&
      match::CarromManager::HasInstance()) {
    const std::string& id = match::CarromManager::Instance().CurrentPlayerInfo().StrikerId();
    root->inAppStrikerManager()->ApplyStrikerID(id.empty() ? std::nullopt
                                                           : std::optional<std::string>(id));
  }
  if (AdService::HasInstance()) AdService::Instance().ShowDefaultAdvert();
}

}  // namespace screens
