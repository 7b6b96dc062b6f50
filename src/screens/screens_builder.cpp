/*
 * Assembles the whole menu UI under one parent: backdrop, particles, one panel per entry of a
 * table, the invitation panel, the stats header, the banner and the popups. Creation order matters
 * throughout, because later siblings lie over earlier ones. The manager component is added before
 * the panels, as each of them receives a pointer to it, and its public pointers are filled in as
 * the parts appear. Control passes to the manager only at the end, through Initialize, once
 * everything it reaches has been wired.
 */
#include "screens/screens_builder.h"

#include <array>
#include <string_view>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/ad_service.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/entry_screens.h"
#include "screens/exit_alert_script.h"
#include "screens/in_app_striker_screen_builder.h"
#include "screens/level_warning_screen_script.h"
#include "screens/menu_particles_script.h"
#include "screens/mode_screen_script.h"
#include "screens/named_panel_script.h"
#include "screens/player_stats_header_script.h"
#include "screens/screen_widgets.h"
#include "screens/settings_screen_script.h"
#include "screens/ui_theme.h"
#include "screens/waiting_results_screens.h"

namespace screens {

namespace {

// How each panel looks and whether the header shows over it.
struct PanelSetting {
  std::string_view name;
  // Title and subtitle are copied into the panel's Look; an empty string is used where the panel
  // has no fixed text.
  std::string_view title;
  std::string_view subtitle;
  // Copied onto the finished panel, so it applies whichever factory made it; backButton instead
  // travels in the Look and is up to that factory.
  bool hasHeader;
  bool backButton;
};

// The order is binding: BuildScreens stores entry i in panels[i] and then hands the panels to the
// manager by literal index. GAME_SCREEN is entry 3, so it becomes manager.GameScreen through
// panels[3]. A screen inserted in the middle shifts every later index there, and must take the
// same place in names::kAll.
constexpr std::array<PanelSetting, names::kScreenCount> kPanels = {{
    {names::LOGIN_SCREEN, "Welcome", "Sign in to play online, or play offline.", false, true},
    {names::MODE_SCREEN, "Choose a mode", "Standard carrom or the arcade game.", true, true},
    {names::LOBBY_SCREEN, "Lobby", "Pick a game. Swipe for more.", true, true},
    {names::GAME_SCREEN, "", "", false, false},  // the board and the match display show through
    {names::WAIT_SCREEN, "Finding players", "Looking for opponents at your table.", false, true},
    {names::TABLE_SELECTION_SCREEN, "Choose a table", "Higher fees, bigger wins.", true, true},
    {names::CHALLENGE_SCREEN, "Challenge", "Play a friend who challenged you.", true, true},
    {names::PLAY_WITH_FRIEND_STANDARD, "Play with friends", "Team up or open a private table.", true, true},
    {names::TEAM_UP_SCREEN, "Team up", "Invite a friend as your partner.", false, true},
    {names::RESULTS_SCREEN, "Results", "", false, true},
    {names::IN_APP_STRIKER_SCRREEN, "Striker shop", "Strikers with their own look and feel.", true, true},
    {names::FB_CHALLENGE_MAIN_SCREEN, "Friend challenge", "", false, true},
    {names::STANDARD_OFFLINE_SCREEN, "Play offline", "Two or four players against the computer.", true, true},
    {names::REPLAY_SCREEN, "Replay", "", false, true},
    {names::TUTORIAL_SCREEN, "", "", false, false},  // the board shows through, under its messages
    {names::VERSION_EXPIRED_SCREEN, "Update available", "A newer version of the game is out. Please update to keep playing online.", false, false},
    {names::ELECTION_SCREEN, "Election", "", true, true},
}};

// Returns the flat base image, not the glow, which is its child. Neither is a raycast target, so
// the backdrop takes no presses.
engine::ui::Image& Backdrop(engine::Transform& parent) {
  engine::ui::RectTransform& bg = widgets::FullScreen("BG", parent);
  auto& image = bg.gameObject().AddComponent<engine::ui::Image>();
  image.SetColor(theme::kBackdrop);
  image.SetRaycastTarget(false);
  // A soft light from the top and a darker floor give the flat colour some depth.
  engine::ui::Image& glow = engine::ui::CreateImage("BGGlow", bg.transform(), {0.5f, 1.0f}, {0, 0}, {0, 640},
                                                    theme::kSecondary.WithAlpha(0.35f),
                                                    engine::ui::shapes::VerticalFade());
  // Anchored to both top corners, the glow spans the parent's width; with the pivot on its top
  // edge, the 640 units of height hang downwards from there.
  engine::ui::RectOf(glow).SetAnchors({0, 1}, {1, 1});
  engine::ui::RectOf(glow).SetPivot({0.5f, 1.0f});
  glow.SetRaycastTarget(false);
  return image;
}

}  // namespace

ScreenManagerScript& BuildScreens(engine::Transform& parent, ScreensSetup setup) {
  engine::ui::RectTransform& root = widgets::FullScreen("Screens", parent);
  engine::Transform& t = root.transform();
  engine::ui::Image& backdrop = Backdrop(t);
  // The menus' particles float over the backdrop and under every panel.
  if (setup.services.particles == nullptr) setup.services.particles = &MenuParticlesScript::Create(t);
  // The manager takes its Services by value, so the default particles have to be filled in before
  // this line. Changes made to setup.services afterwards would not reach it.
  auto& manager = root.gameObject().AddComponent<ScreenManagerScript>(setup.services);
  manager.BG = &backdrop;

  std::array<BaseScreen*, names::kScreenCount> panels{};
  for (std::size_t i = 0; i < kPanels.size(); ++i) {
    const PanelSetting& s = kPanels[i];
    NamedPanelScript::Look look{std::string(s.title), std::string(s.subtitle), s.backButton};
    // The factories are tried from most to least specific, and nullptr means "not mine, try the
    // next". The caller's makePanel comes first and can replace any screen; NamedPanelScript
    // returns a reference, so the chain always ends with a panel.
    BaseScreen* panel = setup.makePanel ? setup.makePanel(t, s.name, look, &manager) : nullptr;
    if (panel == nullptr) panel = CreateEntryScreen(t, s.name, look, &manager);
    if (panel == nullptr && s.name == names::IN_APP_STRIKER_SCRREEN)
      panel = &BuildStrikerShopScreen(t, look, &manager);
    if (panel == nullptr) panel = CreateWaitingOrResultsPanel(t, s.name, look, &manager);
    if (panel == nullptr) panel = &NamedPanelScript::Create(t, s.name, look, &manager);
    panel->hasHeader = s.hasHeader;
    // Without the callback the panel keeps the CameraScreenIndex it was created with.
    if (setup.cameraScreenIndex) panel->CameraScreenIndex = setup.cameraScreenIndex(s.name);
    panels[i] = panel;
  }
  manager.LoginScreen = panels[0];
  // This cast is unchecked, so whatever builds MODE_SCREEN, including a caller's makePanel, must
  // return a ModeScreenScript.
  manager.ModeScreen = static_cast<ModeScreenScript*>(panels[1]);
  manager.LobbyScreen = panels[2];
  manager.GameScreen = panels[3];
  manager.WaitScreen = panels[4];
  manager.TableSelectionScreen = panels[5];
  manager.ChallengeScreen = panels[6];
  manager.PlayWithFriendsStandardScreen = panels[7];
  manager.TeamUpScreen = panels[8];
  manager.ResultsScreen = panels[9];
  manager.InAppStrikerScreen = panels[10];
  manager.FBChallengeMainScreen = panels[11];
  manager.StandardOfflineScreen = panels[12];
  manager.ReplayScreen = panels[13];
  manager.TutorialScreen = panels[14];
  manager.VersionExpiredScreen = panels[15];
  manager.ElectionScreen = panels[16];
  // The invitation has no entry in kPanels, so it skips the loop: only makePanel or the plain
  // named panel can build it, and neither hasHeader nor the camera index is set here.
  const NamedPanelScript::Look invitation{"Invitation", "A friend invited you to a game.", true};
  manager.FBChallengeInvitationPanel =
      setup.makePanel ? setup.makePanel(t, "FB_CHALLENGE_INVITATION", invitation, &manager) : nullptr;
  if (manager.FBChallengeInvitationPanel == nullptr)
    manager.FBChallengeInvitationPanel = &NamedPanelScript::Create(t, "FB_CHALLENGE_INVITATION", invitation, &manager);

  PlayerStatsHeaderScript::Links links;
  // Capturing manager by reference refers to the component itself, not to this function's local
  // name, so the callback stays valid after the return for as long as the component lives.
  links.showScreen = [&manager](std::string_view name) { manager.ShowScreen(name); };
  links.showSettings = [&manager] { manager.ShowSettingsPopup(); };
  links.root = setup.services.root;
  links.stats = setup.stats;
  links.room = setup.services.room;
  links.social = setup.services.social;
  manager.StatsHeader = &PlayerStatsHeaderScript::Create(t, std::move(links));
  // The banner goes with the header: over the panels, under every popup.
  if (auto* ads = dynamic_cast<AdService*>(setup.services.banner)) ads->PlaceBanner(t);

  manager.CoinsNotEnough = &CoinNotEnoughPopupScript::Create(t);
  manager.LevelWarningPopup = &LevelWarningScreenScript::Create(t);
  manager.SettingsPopup = &SettingsScreenScript::Create(
      t, [&manager](std::string_view name) { manager.ShowScreen(name); }, setup.stats);
  manager.ExitPopup = &ExitAlertScript::Create(t);  // last: it lies over every other popup
  // The cast gives nullptr when makePanel supplied another kind of shop panel, which then gets
  // neither strikers nor the confirmation. The block has to follow the creation of ExitPopup,
  // whose pointer is copied into the callback.
  if (auto* shop = dynamic_cast<InAppStrikerViewScript*>(manager.InAppStrikerScreen)) {
    ExitAlertScript* popup = manager.ExitPopup;
    shop->strikers = setup.strikers;
    shop->confirm = [popup](const std::string& question, const std::string& id,
                            std::function<void(const std::string&)> yes) {
      // The shop passes question, id, callback, while the popup expects the callback first.
      popup->Show(std::move(yes), question, id);
    };
  }

  // Must stay last: it collects the panels, shows the login screen and hides the header, so all of
  // these have to be assigned by now.
  manager.Initialize();
  return manager;
}

ScreenManagerScript& BuildScreensCanvas(ScreensSetup setup) {
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas("ScreensCanvas", kScreensCanvasOrder);
  return BuildScreens(canvas.transform(), std::move(setup));
}

}  // namespace screens
