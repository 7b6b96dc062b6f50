/*
 * Waits for two things that can come in either order, the server connection and the end of primary
 * loading, and then offers or starts a sign-in. BuildContent makes the controls; Start shows the
 * loading bar and subscribes to the services, whose events arrive in OnCommand and
 * OnPrimaryLoadingCompleted. Once both conditions hold, a profile with a social id logs in by
 * itself, and otherwise the sign-in buttons replace the bar. FixedUpdate covers a slow connection
 * by offering offline play after a delay.
 */
#include "screens/login_screen_script.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui/ui_shapes.h"
#include "match/game_manager.h"
#include "profile/player_stats.h"
#include "screens/animation_group.h"
#include "screens/entry_widgets.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

constexpr float kBarWidth = 440.0f;
constexpr float kRunnerWidth = 130.0f;

}  // namespace

// The loading bar and the two sign-in buttons share one area, because ShowLoadingBar shows one or
// the other. The offline button sits lower, so it can appear together with the bar.
void LoginScreenScript::BuildContent() {
  engine::Transform& t = transform();
  entry::Subtitle(t, subtitle());
  entry::BoardEmblem(t, {0, 170}, 300);

  engine::ui::RectTransform& bar =
      engine::ui::CreateRect("LoadingBar", t, {0.5f, 0.0f}, {0, 470}, {kBarWidth, 90});
  LoadingBar = &bar.gameObject();
  engine::ui::Text& status =
      widgets::Label("LoadingText", bar.transform(), {0.5f, 1.0f}, {0, -22}, {kBarWidth, 44},
                     "Connecting to the game server...", theme::kSmallSize);
  status.SetColor(theme::kMuted);
  loadingText_ = &status;
  engine::ui::Image& track = engine::ui::CreateImage("LoadingTrack", bar.transform(), {0.5f, 0.0f},
                                                     {0, 20}, {kBarWidth, 18}, theme::kPanelEdge,
                                                     engine::ui::shapes::RoundedRect(9));
  track.SetRaycastTarget(false);
  barTrack_ = &track.gameObject();
  // Anchored to the left end of the track, so Update can give its position as a distance from that
  // end.
  engine::ui::Image& runner =
      engine::ui::CreateImage("LoadingRunner", track.transform(), {0.0f, 0.5f}, {0, 0},
                              {kRunnerWidth, 18}, theme::kGold, engine::ui::shapes::RoundedRect(9));
  runner.SetRaycastTarget(false);
  barRunner_ = &engine::ui::RectOf(runner);

  auto fb = widgets::Button("FacebookButton", t, {0.5f, 0.0f}, {0, 560}, "Sign in with friends",
                            widgets::ButtonStyle::Primary, {480, theme::kButtonHeight});
  auto guest = widgets::Button("GuestLoginButton", t, {0.5f, 0.0f}, {0, 440}, "Play as guest",
                               widgets::ButtonStyle::Secondary, {480, theme::kButtonHeight});
  auto offline = widgets::Button("OfflineButton", t, {0.5f, 0.0f}, {0, 320}, "Play offline",
                                 widgets::ButtonStyle::Secondary, {480, theme::kButtonHeight});
  // The two sign-in members hold the buttons' background images while OfflineButton holds the game
  // object, which is why ShowLoadingBar goes through gameObject() for the first two.
  FacebookButton = fb.background;
  GuestLoginButton = guest.background;
  OfflineButton = &offline.button->gameObject();

  // The manual connect: a host field and its button, small, along the bottom edge.
  engine::ui::Image& field =
      engine::ui::CreateImage("IPField", t, {0.5f, 0.0f}, {-100, 110}, {320, 64}, theme::kPanel,
                              engine::ui::shapes::RoundedRect(12));
  IPText =
      &widgets::Label("IPText", field.transform(), {0.5f, 0.5f}, {0, 0}, {296, 64}, "localhost",
                      theme::kSmallSize, false, engine::ui::TextAnchor::MiddleLeft);
  auto connect = widgets::Button("ConnectButton", t, {0.5f, 0.0f}, {170, 110}, "Connect",
                                 widgets::ButtonStyle::Quiet, {180, 64});

  // Kept apart from serviceEvents_, which is emptied whenever the services change; these must last
  // as long as the controls.
  subscriptions_.push_back(fb.button->OnClickEvent.Subscribe([this] { OnFacebookButton(); }));
  subscriptions_.push_back(guest.button->OnClickEvent.Subscribe([this] { OnGuestButton(); }));
  subscriptions_.push_back(offline.button->OnClickEvent.Subscribe([this] { OnOfflineButton(); }));
  subscriptions_.push_back(connect.button->OnClickEvent.Subscribe([this] { Connect(); }));
}

// Sets started_ first: from then on SetLinks subscribes at once, and OnPrimaryLoadingCompleted
// ignores calls made while the screen is hidden.
void LoginScreenScript::Start() {
  started_ = true;
  ShowLoadingBar(true);
  if (OfflineButton != nullptr) OfflineButton->SetActive(false);
  SubscribeToServices();
  // Loading may have finished before this screen first ran; its event is raised only once.
  if (IsPrimaryLoadingCompleted()) OnPrimaryLoadingCompleted();
}

// Before Start the links are only stored, and Start does the subscribing. Afterwards the event
// handlers must move to the new services immediately.
void LoginScreenScript::SetLinks(EntryLinks links) {
  links_ = std::move(links);
  if (started_) SubscribeToServices();
}

// Drops the old subscriptions before adding new ones, so a second call neither doubles the
// handlers nor keeps following replaced services. A service that is null is skipped.
void LoginScreenScript::SubscribeToServices() {
  serviceEvents_.clear();
  if (links_.social != nullptr)
    serviceEvents_.push_back(
        links_.social->OnFBLoginResultEvent().Subscribe([this](bool ok) { OnFBLoginResult(ok); }));
  if (match::GameManager* root = links_.Root())
    serviceEvents_.push_back(
        root->OnPrimaryLoadingCompletedEvent.Subscribe([this] { OnPrimaryLoadingCompleted(); }));
  if (links_.server != nullptr)
    serviceEvents_.push_back(
        links_.server->OnCommandEvent().Subscribe([this](const std::string& c) { OnCommand(c); }));
}

// Both settings must be filled in; with one missing, or no Settings instance at all, online play
// counts as not configured.
bool LoginScreenScript::IsOnlineConfigured() {
  if (!engine::Settings::HasInstance()) return false;
  const engine::Settings& settings = engine::Settings::Instance();
  return !settings.GetString("backendBaseUrl").empty() && !settings.GetString("backendRsaPublicKey").empty();
}

bool LoginScreenScript::IsPrimaryLoadingCompleted() const {
  const match::GameManager* root = links_.Root();
  return root != nullptr && root->IsPrimaryLoadingCompleted();
}

void LoginScreenScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  if (value) {
    // Each showing restarts the wait for the offline button. FixedUpdate compares against the same
    // real-time clock, so a changed time scale does not affect the wait.
    startupTime = engine::Time::realtimeSinceStartup();
  } else if (OfflineButton != nullptr) {
    OfflineButton->SetActive(false);
  }
}

// Switches between waiting and choosing. If the screen is hidden this also brings it to the front,
// whichever value is passed, so callers that must not pull the player back here have to check
// first, as OnPrimaryLoadingCompleted does.
void LoginScreenScript::ShowLoadingBar(bool value) {
  if (links_.server != nullptr && links_.server->IsRejoined()) return;
  if (!Visible() && manager() != nullptr) manager()->ShowScreen(names::LOGIN_SCREEN);
  if (FacebookButton != nullptr) FacebookButton->gameObject().SetActive(!value);
  if (GuestLoginButton != nullptr) GuestLoginButton->gameObject().SetActive(!value);
  if (LoadingBar != nullptr) LoadingBar->SetActive(value);
  if (!value && AnimationBaseScreen() != nullptr) AnimationBaseScreen()->Show();
}

// Commands other than the connected one are ignored. If loading finished earlier, its event is
// already spent, so the completion step is run again from here.
void LoginScreenScript::OnCommand(const std::string& command) {
  if (command != kOnConnectedCommand) return;
  isConnectionEstablished_ = true;
  if (IsPrimaryLoadingCompleted()) OnPrimaryLoadingCompleted();
}

// Runs from the loading event, from Start and from OnCommand, so it may run more than once. A
// first pass without a connection leaves the offline button showing and returns; a later pass with
// one hides it and goes on to the sign-in.
void LoginScreenScript::OnPrimaryLoadingCompleted() {
  // The striker pictures can finish loading after the player has signed in and gone on
  // (to the lobby, or into a match): the screen they are on stays, and there is no login
  // left to offer.
  if (started_ && !Visible()) return;
  if (OfflineButton != nullptr) OfflineButton->SetActive(true);
  // With no game server to reach (no client, or settings that name no server and the
  // game's own servers could not start) there is nothing to wait for: say so rather than
  // keep promising a connection, and stop the bar that would sweep for ever.
  if ((links_.server == nullptr || !IsOnlineConfigured()) && loadingText_ != nullptr) {
    loadingText_->SetText(kOnlineOffText);
    if (barTrack_ != nullptr) barTrack_->SetActive(false);
  }
  if (!isConnectionEstablished_) return;
  if (OfflineButton != nullptr) OfflineButton->SetActive(false);
  const profile::PlayerStats* stats = links_.Stats();
  // A stored social id takes the same path as a tap on the social button. Without one the buttons
  // appear, unless a login is already under way, in which case the bar stays until its result
  // arrives.
  if (stats != nullptr && !stats->FBId().empty()) {
    OnFacebookButton();
  } else if (!isFbLoggingIn_) {
    ShowLoadingBar(false);
  }
}

// Sets the offline button on each fixed step. Shown at 12 s of real time, an unconnected screen
// enables it on the first step after 32 s. Until then neither branch applies, so a button enabled
// earlier by OnPrimaryLoadingCompleted stays.
void LoginScreenScript::FixedUpdate() {
  if (OfflineButton == nullptr) return;
  if (!Visible() || isConnectionEstablished_) {
    OfflineButton->SetActive(false);
  } else if (engine::Time::realtimeSinceStartup() - startupTime > kOfflineButtonDelay) {
    OfflineButton->SetActive(true);
  }
}

void LoginScreenScript::Update() {
  // The loading bar's runner sweeps to and fro along its track.
  if (barRunner_ == nullptr || LoadingBar == nullptr || !LoadingBar->activeSelf()) return;
  if (barTrack_ != nullptr && !barTrack_->activeSelf()) return;
  // The phase runs from 0 to 2 and wraps: the first half goes right, the second comes back. At 0.6
  // per second a full round trip takes about 3.3 seconds.
  barPhase_ = std::fmod(barPhase_ + engine::Time::unscaledDeltaTime() * 0.6f, 2.0f);
  const float along = barPhase_ < 1.0f ? barPhase_ : 2.0f - barPhase_;
  // Smooths the motion so the runner slows down at both ends and does not turn abruptly.
  const float eased = along * along * (3.0f - 2.0f * along);
  // Places the runner's centre, keeping half its width clear at each end, so x goes from 65 to 375
  // on the 440-wide track. At phase 1.5, along and eased are both 0.5 and x is 65 + 0.5 * 310 =
  // 220.
  barRunner_->SetAnchoredPosition({kRunnerWidth / 2 + eased * (kBarWidth - kRunnerWidth), 0});
}

// The flag goes up before the login is requested, so a loading or connection event in the meantime
// does not bring the buttons back.
void LoginScreenScript::OnFacebookButton() {
  isFbLoggingIn_ = true;
  ShowLoadingBar(true);
  if (links_.social != nullptr) {
    links_.social->FBLogin();
  } else {
    engine::log::Warning("screens", "no social login available");
    // Reports the failure through the normal result path, which clears the flag and puts the
    // buttons back.
    OnFBLoginResult(false);
  }
}

// The flag is cleared before the rejoin test, so it does not stay set when the player is already
// back in a game. In that case no screen changes.
void LoginScreenScript::OnFBLoginResult(bool success) {
  isFbLoggingIn_ = false;
  if (links_.server != nullptr && links_.server->IsRejoined()) return;
  if (success) {
    if (manager() != nullptr) manager()->ShowScreen(names::MODE_SCREEN);
  } else {
    ShowLoadingBar(false);
  }
}

void LoginScreenScript::OnGuestButton() {
  if (manager() != nullptr) manager()->ShowScreen(names::MODE_SCREEN);
}

// Enters the lobby without a connection. The offline flag and the standard mode are set before the
// lobby is shown, because the lobby reads both as it becomes visible to pick its panel and grey
// the online choices.
void LoginScreenScript::OnOfflineButton() {
  if (match::GameManager* root = links_.Root()) {
    root->SetIsOfflineScreen(true);
    root->SetCurrentGameMode(match::GameManager::STANDARD_MODE);
  }
  // This hook and the camera one below are optional; an unset one is skipped.
  if (links_.setupClassicScreen) links_.setupClassicScreen();
  if (manager() != nullptr) manager()->ShowScreen(names::LOBBY_SCREEN);
  if (links_.setBackgroundCameraDepth) links_.setBackgroundCameraDepth(1);
}

void LoginScreenScript::Connect() {
  const std::string host = IPText != nullptr ? IPText->text() : "";
  const std::string address = ManualServerAddress(host);
  // An empty address means the typed host was refused, so the method returns before touching any
  // existing connection.
  if (address.empty()) {
    engine::log::Warning("screens", "\"{}\" is not a server host name; not connecting", host);
    return;
  }
  // With no socket client the request is handed to DropRequest and nothing is connected.
  if (links_.server == nullptr) {
    DropRequest("connect " + address);
    return;
  }
  links_.server->Reconnect(address);
}

}  // namespace screens
