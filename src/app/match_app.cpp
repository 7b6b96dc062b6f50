#include "app/match_app.h"

#include <string>
#include <string_view>

#include "ai/ai_manager_script.h"
#include "ai/computer_opponent.h"
#include "app/board_view.h"
#include "app/local_seat_autoplay.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_display.h"
#include "match/match_scene.h"
#include "match/root_seams.h"
#include "match/ui_sound_script.h"
#include "online/server_manager.h"
#include "physics/board_definition.h"
#include "screens/classic_screen_builder.h"
#include "screens/classic_screen_script.h"
#include "screens/disc_popup_script.h"
#include "screens/error_bar_script.h"
#include "screens/match_overlays_builder.h"
#include "screens/player_info_view_script.h"
#include "screens/queen_animation_script.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_seams.h"
#include "screens/screens_builder.h"
#include "shot/arrow_script.h"
#include "shot/match_touch_context.h"
#include "shot/slider_script.h"
#include "shot/striker_script.h"

namespace app {

namespace {

// Where the standard layout keeps the board, as fractions of the 720 x 1280 canvas.
constexpr BoardBand kLayoutBand{(640.0f + 300.0f) / 1280.0f, (640.0f - 300.0f) / 1280.0f,
                                30.0f / 720.0f, 630.0f / 720.0f};

// The match's display and navigation: the menus' screen manager for the screens, the
// standard layout for the slider and the panels, the overlays for errors, the colour
// popup and the queen. Made before both, so each side can be handed it at creation.
class MatchScreens : public match::MatchDisplay,
                     public match::ScreenNavigation,
                     public screens::MatchDisplay,
                     public screens::PlayerPanelHost {
 public:
  // match::MatchDisplay and match::ScreenNavigation.
  std::string CurrentScreenName() const override {
    return manager != nullptr ? manager->CurrentScreenName() : std::string(shot::kGameScreen);
  }
  void ShowScreen(std::string_view name) override {
    if (manager != nullptr) manager->ShowScreen(name);
  }
  void OnBackButtonPressed() override {
    if (manager != nullptr) manager->OnBackButtonPressed();
  }
  bool SliderEnabled() const override { return slider() != nullptr && slider()->IsEnabled(); }
  void SetSliderEnabled(bool value) override {
    if (slider() != nullptr) slider()->SetIsEnabled(value);
  }
  bool StrikerPositionError() const override {
    return slider() != nullptr && slider()->StrikerPositionError();
  }
  void SetStrikerPositionError(bool value) override {
    if (slider() != nullptr) slider()->SetStrikerPositionError(value);
  }
  void SetGameScreenTargetRotation(engine::Quaternion) override {}
  void ShowError(std::string_view messageKey) override {
    if (errorBar != nullptr) errorBar->SetError(messageKey);
  }
  void AnimateQueen(match::PlayerView* panel) override {
    auto* view = dynamic_cast<screens::PlayerInfoViewScript*>(panel);
    if (queen != nullptr && view != nullptr) queen->Animate(*view);
  }
  void ShowDiscPopup(const std::string& text, std::string_view discPicture) override {
    if (discPopup == nullptr) return;
    discPopup->SetDisplayText(text);
    discPopup->ShowDisc(discPicture);
    discPopup->SetVisible(true);
  }
  void HideDiscPopup() override {
    if (discPopup != nullptr) discPopup->Hide(0.0f);
  }
  void ShowResults(bool isWinner) override {
    won = isWinner;
    ShowScreen("RESULTS_SCREEN");
  }

  // screens::MatchDisplay: the standard layout comes and goes with the game screen.
  void ShowGameScreen() override {
    if (classic != nullptr) classic->SetShow(true);
  }
  void ExitGameScreen() override {
    if (classic != nullptr) classic->SetShow(false);
  }

  // screens::PlayerPanelHost.
  void PlayWinSound() override {
    if (match::UISoundScript::HasInstance()) match::UISoundScript::Instance().PlayWinSound();
  }
  void ShowResultsScreen(bool isWinner) override { ShowResults(isWinner); }

  screens::ScreenManagerScript* manager = nullptr;
  screens::ClassicScreenScript* classic = nullptr;
  screens::ErrorBarScript* errorBar = nullptr;
  screens::DiscPopupScript* discPopup = nullptr;
  screens::QueenAnimationScript* queen = nullptr;
  bool won = false;

 private:
  shot::SliderScript* slider() const { return classic != nullptr ? classic->GetSliderRef() : nullptr; }
};

class Session : public MatchApp {
 public:
  MatchScreens screens;
  match::MatchScene scene;
  BoardView view;
  std::unique_ptr<shot::MatchTouchContext> touch;
};

// Starts the offline match once everything has started, as the offline button would.
class OfflineStart : public engine::Component {
 public:
  OfflineStart(match::GameManager& root, int players) : root_(root), players_(players) {}

 protected:
  void Start() override {
    if (players_ == 4) {
      root_.Offline4PlayersGame();
    } else {
      root_.Offline2PlayersGame(false);
    }
  }

 private:
  match::GameManager& root_;
  int players_;
};

}  // namespace

std::unique_ptr<MatchApp> BuildMatchApp(engine::Engine& engine, const MatchAppOptions& options) {
  physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  if (!read.board) {
    engine::log::Error("match", "cannot set up the board: {}", read.error);
    return nullptr;
  }
  const physics::BoardDefinition& def = *read.board;
  auto session = std::make_unique<Session>();
  MatchScreens& display = session->screens;

  match::MatchSceneServices services;
  services.display = &display;
  services.screens = &display;
  session->scene = match::BuildMatchScene(def, options.threadMode, services);
  match::MatchScene& scene = session->scene;
  match::CarromManager& carrom = *scene.carrom;
  ai::AIManagerScript& computer = ai::AddComputerOpponent(carrom, *scene.striker, *scene.arrow);

  // The board as drawn, where the standard layout leaves room for it.
  session->view = BuildBoardView(engine, def, scene.board, kLayoutBand);
  DressStrikerAndArrow(session->view, def, scene.board, *scene.striker, *scene.arrow);
  session->touch = std::make_unique<shot::MatchTouchContext>(carrom.ShotContext(), *scene.striker,
                                                             *scene.arrow, session->view.camera);
  AddTouchRegions(def, scene.board, *scene.striker, *session->touch);
  carrom.refs.camera = session->view.camera;

  // The match display: the standard layout and the overlays over the board.
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas("GameCanvas");
  engine::Transform& root = canvas.transform();
  screens::ClassicScreenBuild build;
  build.links.seats = &carrom.Seats();
  online::ServerManager* server = scene.server;
  build.links.TurnOrderCount = [server] { return static_cast<int>(server->Room().turnIndices.size()); };
  shot::StrikerScript* striker = scene.striker;
  build.links.EnableStrikerLines = [striker] { striker->SetIsLineDrawingEnabled(true); };
  build.touch = session->touch.get();
  build.host = &display;
  build.board = scene.board.world;
  display.classic = &screens::BuildClassicScreen(root, build);
  display.classic->SetShow(false);
  display.errorBar = &screens::BuildErrorBar(root, {360, 880});
  display.discPopup = &screens::BuildDiscPopup(root);
  display.queen = &screens::BuildQueenAnimation(root);
  carrom.refs.canvas = &canvas;
  carrom.refs.uiRoot = &root;

  // The menus over everything; the game screen lets the board show through.
  screens::ScreensSetup setup;
  setup.services.root = scene.root;
  setup.services.matchDisplay = &display;
  setup.services.offlineOpponent = &computer;
  setup.services.arrow = scene.arrow;
  physics::CollisionScript* world = scene.board.world;
  setup.services.resetBoards = [world] { world->Reset(); };
  display.manager = &screens::BuildScreensCanvas(setup);

  if (options.autoplay) {
    engine::GameObject::Create("LocalSeatAutoplay").AddComponent<LocalSeatAutoplay>(carrom, computer);
  }
  engine::GameObject::Create("OfflineStart").AddComponent<OfflineStart>(*scene.root, options.players);
  return session;
}

}  // namespace app
