#include "social/fb_login_popup_script.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/fb_script.h"

namespace social {

namespace {

namespace theme = screens::theme;
namespace widgets = screens::widgets;

constexpr engine::Vec2 kCardSize{620, 720};
constexpr float kBarWidth = 400.0f;
constexpr float kRunnerWidth = 120.0f;

// Two small discs and a larger one, linked: the "friends" emblem at the top of the card.
void FriendsEmblem(engine::Transform& card) {
  struct Disc {
    engine::Vec2 at;
    float size;
    engine::Color colour;
  };
  const Disc discs[] = {{{-78, -160}, 78, theme::kSecondary},
                        {{78, -160}, 78, theme::kSecondary},
                        {{0, -148}, 104, theme::kGold}};
  for (const Disc& d : discs) {
    engine::ui::Image& ring = engine::ui::CreateImage("EmblemRing", card, {0.5f, 1.0f}, d.at,
                                                      {d.size + 10, d.size + 10}, theme::kPanelSolid,
                                                      engine::ui::shapes::Circle(d.size + 10));
    ring.SetRaycastTarget(false);
    engine::ui::Image& disc = engine::ui::CreateImage("EmblemDisc", card, {0.5f, 1.0f}, d.at,
                                                      {d.size, d.size}, d.colour,
                                                      engine::ui::shapes::Circle(d.size));
    disc.SetRaycastTarget(false);
  }
}

}  // namespace

FBLoginPopupScript& FBLoginPopupScript::Create(engine::Transform& parent, FBScript* fb,
                                               std::function<void()> showStatsHeader) {
  widgets::PopupParts popup = widgets::Popup("FBLoginPopup", parent, kCardSize, "Play with friends");
  widgets::AnimatePopup(popup);
  auto& script = popup.root->AddComponent<FBLoginPopupScript>();
  script.fb_ = fb;
  script.showStatsHeader_ = std::move(showStatsHeader);
  engine::Transform& card = *popup.card;
  // The title sits under the emblem.
  engine::ui::RectOf(*popup.title).SetAnchoredPosition({0, -255});
  FriendsEmblem(card);
  widgets::Label("FBLoginText", card, {0.5f, 1.0f}, {0, -345}, {540, 120},
                 "Sign in to challenge your friends and team up with them.",
                 theme::kBodySize);

  engine::ui::RectTransform& buttons =
      engine::ui::CreateRect("ButtonsPanel", card, {0.5f, 0.0f}, {0, 160}, {560, 240});
  script.ButtonsPanel = &buttons.gameObject();
  auto login = widgets::Button("FBLoginButton", buttons.transform(), {0.5f, 1.0f}, {0, -52},
                               "Sign in with friends", widgets::ButtonStyle::Primary,
                               {460, theme::kButtonHeight});
  auto cancel = widgets::Button("FBCancelButton", buttons.transform(), {0.5f, 0.0f}, {0, 52},
                                "Not now", widgets::ButtonStyle::Quiet, {300, 80});
  script.LoginButton = login.button;
  script.CancelButton = cancel.button;

  engine::ui::RectTransform& bar =
      engine::ui::CreateRect("LoadingBar", card, {0.5f, 0.0f}, {0, 220}, {kBarWidth, 120});
  script.LoadingBar = &bar.gameObject();
  engine::ui::Text& status = widgets::Label("FBLoadingText", bar.transform(), {0.5f, 1.0f}, {0, -30},
                                            {kBarWidth, 44}, "Signing in...", theme::kSmallSize);
  status.SetColor(theme::kMuted);
  engine::ui::Image& track = engine::ui::CreateImage("FBLoadingTrack", bar.transform(), {0.5f, 0.0f},
                                                     {0, 30}, {kBarWidth, 18}, theme::kPanelEdge,
                                                     engine::ui::shapes::RoundedRect(9));
  track.SetRaycastTarget(false);
  engine::ui::Image& runner =
      engine::ui::CreateImage("FBLoadingRunner", track.transform(), {0.0f, 0.5f}, {0, 0},
                              {kRunnerWidth, 18}, theme::kGold, engine::ui::shapes::RoundedRect(9));
  runner.SetRaycastTarget(false);
  script.barRunner_ = &engine::ui::RectOf(runner);
  script.LoadingBar->SetActive(false);

  script.subscriptions_.push_back(login.button->OnClickEvent.Subscribe([&script] { script.OnLoginButton(); }));
  script.subscriptions_.push_back(cancel.button->OnClickEvent.Subscribe([&script] { script.OnCancelButton(); }));
  // Follows the login from now on: the popup is built hidden, and a hidden object does
  // not start until it is first shown.
  script.SubscribeToLogin();
  script.SetVisible(false);
  return script;
}

void FBLoginPopupScript::SubscribeToLogin() {
  if (loginResult_.Active()) return;
  if (FBScript* fb = Fb()) {
    loginResult_ = fb->OnFBLoginResult.Subscribe([this](bool success) { OnFBLoginResult(success); });
  }
}

FBScript* FBLoginPopupScript::Fb() const {
  if (fb_ != nullptr) return fb_;
  return FBScript::HasInstance() ? &FBScript::Instance() : nullptr;
}

void FBLoginPopupScript::Start() { SubscribeToLogin(); }

void FBLoginPopupScript::Show() {
  SetVisible(true);
  if (ButtonsPanel != nullptr) ButtonsPanel->SetActive(true);
  if (LoadingBar != nullptr) LoadingBar->SetActive(false);
}

void FBLoginPopupScript::OnLoginButton() {
  // The bar goes up before the login starts: a login that ends at once (no network
  // client, or one that is complete already) reports while still inside FBLogin.
  if (ButtonsPanel != nullptr) ButtonsPanel->SetActive(false);
  if (LoadingBar != nullptr) LoadingBar->SetActive(true);
  if (FBScript* fb = Fb()) {
    fb->FBLogin();
  } else {
    engine::log::Warning("social", "no social login available");
    OnFBLoginResult(false);
  }
}

void FBLoginPopupScript::OnFBLoginResult(bool success) {
  // The popup answers for the logins it started; a login from the login screen while it is
  // closed (or during a rejoined game) must not bring the header up over another screen.
  if (!Visible()) return;
  if (LoadingBar != nullptr) LoadingBar->SetActive(false);
  if (!success) {
    if (ButtonsPanel != nullptr) ButtonsPanel->SetActive(true);
    return;
  }
  if (showStatsHeader_) showStatsHeader_();
  SetVisible(false);
}

void FBLoginPopupScript::OnBackButtonPressed() {
  if (LoadingBar != nullptr && LoadingBar->activeSelf()) return;
  OnCancelButton();
}

void FBLoginPopupScript::Update() {
  // The loading bar's runner sweeps to and fro along its track.
  if (barRunner_ == nullptr || LoadingBar == nullptr || !LoadingBar->activeInHierarchy()) return;
  barPhase_ = std::fmod(barPhase_ + engine::Time::unscaledDeltaTime() * 0.6f, 2.0f);
  const float along = barPhase_ < 1.0f ? barPhase_ : 2.0f - barPhase_;
  const float eased = along * along * (3.0f - 2.0f * along);
  barRunner_->SetAnchoredPosition({kRunnerWidth / 2 + eased * (kBarWidth - kRunnerWidth), 0});
}

}  // namespace social
