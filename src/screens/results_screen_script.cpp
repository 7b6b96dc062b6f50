#include "screens/results_screen_script.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/ui_sound_script.h"
#include "online/table_coins.h"
#include "profile/player_stats.h"
#include "screens/results_coin_screen_script.h"
#include "screens/result_graphics.h"
#include "screens/results_players_panel_script.h"
#include "screens/root_access.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace ui = engine::ui;

void ResultsScreenScript::BuildContent() {
  engine::Transform& t = transform();
  // The results are a screen of their own: the match underneath is shaded away, so nothing
  // of its panels shows through the players' card.
  ui::RectTransform& shade = widgets::FullScreen("Backdrop", t);
  ui::Image& backdrop = shade.gameObject().AddComponent<ui::Image>();
  backdrop.SetColor(theme::kBackdrop.WithAlpha(0.97f));
  backdrop.SetRaycastTarget(false);
  shade.transform().SetSiblingIndex(0);
  ui::Image& glow = ui::CreateImage("Glow", shade.transform(), {0.5f, 1.0f}, {0, 0}, {0, 640},
                                    theme::kSecondary.WithAlpha(0.3f), ui::shapes::VerticalFade());
  ui::RectOf(glow).SetAnchors({0, 1}, {1, 1});
  ui::RectOf(glow).SetPivot({0.5f, 1.0f});
  glow.SetRaycastTarget(false);

  // The win graphic: the gold medal in a burst of light over "Victory!", while the result
  // settles.
  ui::RectTransform& win = ui::CreateRect("WinText", t, {0.5f, 0.5f}, {0, 120}, {640, 640});
  ui::Image& burst = ui::CreateImage("Burst", win.transform(), {0.5f, 0.5f}, {0, 60}, {620, 620},
                                     theme::kGold.WithAlpha(0.45f), Sunburst(620));
  burst.SetRaycastTarget(false);
  ui::Image& medal = ui::CreateImage("Medal", win.transform(), {0.5f, 0.5f}, {0, 80}, {300, 300},
                                     engine::Color::White(), ResultMedal(true, 300));
  medal.SetRaycastTarget(false);
  widgets::Label("Text", win.transform(), {0.5f, 0.5f}, {0, -150}, {640, 120}, "Victory!", theme::kTitleSize + 16,
                 true)
      .SetColor(theme::kGold);
  WinText = &win.gameObject();

  ResultsCoinScreen = &ResultsCoinScreenScript::Create(t);
  Players_2_Panel = &ResultsPlayersPanelScript::Create(t, false, manager());
  Players_4_Panel = &ResultsPlayersPanelScript::Create(t, true, manager());
  scoreShown_ = ResultsCoinScreen->OnScoreShown.Subscribe([this] { OnScoreShown(); });
}

void ResultsScreenScript::SetVisible(bool value) {
  // A win is the player's even when the screen goes before the count: credit it now
  // (hiding the screen stops its timers).
  const bool creditPending = !value && IsTimerPending(creditTimer_);
  // The game screen is shown once per match, at its start: from then on a new win may be
  // credited. Every other show or hide belongs to the match already credited.
  if (!value && manager() != nullptr && manager()->CurrentScreenName() == names::GAME_SCREEN)
    winCredited_ = false;
  if (WinText != nullptr) WinText->SetActive(true);
  NamedPanelScript::SetVisible(value);
  if (!value) {
    if (creditPending) {
      StopTimer(creditTimer_);
      CreditWin();
    }
    return;
  }
  if (match::UISoundScript::HasInstance()) match::UISoundScript::Instance().PlayWinSound();
  if (Players_2_Panel != nullptr) Players_2_Panel->Hide();
  if (Players_4_Panel != nullptr) Players_4_Panel->Hide();
}

void ResultsScreenScript::SetIsWinner(bool value) {
  isWinner = value;
  ResultsCoinScreen->Hide();
  Players_2_Panel->Hide();
  Players_4_Panel->Hide();
  StopTimer(creditTimer_);

  const match::GameManager* root = RootOr(manager() != nullptr ? manager()->services().root : nullptr);
  const bool offline = root != nullptr && root->IsOfflineGameMode();
  if (!value || offline) {
    WinText->SetActive(false);
    ShowPlayersPanel();
    return;
  }
  creditTimer_ = StartTimer(kCreditDelay, [this] {
    const int won = CreditWin();
    WinText->SetActive(false);
    ResultsCoinScreen->Show(0, won);
  });
}

int ResultsScreenScript::CreditWin() {
  const int won = static_cast<int>(online::TableWin(match::CarromManager::ROOM_CATEGORY));
  // The results of one match may be shown again (a second end-of-match report, a screen
  // change during the count); the profile gains the win only once.
  if (winCredited_) return won;
  winCredited_ = true;
  profile::PlayerStats* profile = stats != nullptr                   ? stats
                                  : profile::PlayerStats::HasInstance() ? &profile::PlayerStats::Instance()
                                                                        : nullptr;
  if (profile != nullptr) {
    profile->SetGold(profile->Gold() + won);
    profile->SetWon(profile->Won() + 1);
  }
  return won;
}

void ResultsScreenScript::OnScoreShown() {
  ResultsCoinScreen->Hide();
  ShowPlayersPanel();
}

void ResultsScreenScript::ShowPlayersPanel() {
  const match::GameManager* root = RootOr(manager() != nullptr ? manager()->services().root : nullptr);
  const bool four = root != nullptr && root->CurrentGameType == match::GameManager::PLAYERS_4;
  (four ? Players_4_Panel : Players_2_Panel)->Show(isWinner);
}

}  // namespace screens
