// BuildMatchScene: the match's objects and their wiring.
#include "match/match_scene.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/ui_sound_script.h"
#include "online/server_manager.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace match {

namespace {
// The arrow floats just above the board so it is drawn over the discs.
constexpr float kArrowHeight = 0.05f;
}  // namespace

// Objects that need each other are tied in two passes: the controller is created first with the
// references known so far, and the striker, arrow, root and server, which are built from it, are
// written into its refs afterwards. The display and the event object sit behind unique_ptr, so the
// raw pointers handed out stay valid when the scene is returned, but only as long as the caller
// keeps the scene.
MatchScene BuildMatchScene(const physics::BoardDefinition& definition, physics::ThreadMode mode,
                           const MatchSceneServices& services) {
  MatchScene scene;
  scene.display = std::make_unique<BasicMatchDisplay>();
  scene.serverEvents = std::make_unique<MatchServerEvents>();
  scene.board =
      physics::BuildBoardScene(definition, CarromManager::WorldServicesForInstance(), mode);

  // The preview's spare body lives outside every world.
  physics::DiscPhysicsObjectScript::Authored spare;
  spare.type = physics::DiscType::Striker;
  // The spare body takes the real striker's mass here and its radius below, so the preview works
  // with a matching disc; with no striker it keeps the authored defaults.
  if (scene.board.striker != nullptr) spare.massValue = scene.board.striker->MassValue;
  scene.emptyStriker = &engine::GameObject::Create("EmptyStriker")
                            .AddComponent<physics::DiscPhysicsObjectScript>(spare);
  if (scene.board.striker != nullptr) scene.emptyStriker->SetRadius(scene.board.striker->Radius());

  CarromManager::SceneReferences refs;
  refs.CollisionsController = scene.board.world;
  refs.QueenDisc = scene.board.queen;
  refs.EmptyStriker = scene.emptyStriker;
  refs.StrikerPositions = scene.board.seats;
  refs.display = services.display != nullptr ? services.display : scene.display.get();
  refs.serverEvents = scene.serverEvents.get();
  refs.StrikerAudio = engine::audio::AudioClip::LoadSound("striker_hit");
  refs.DiscAudio = engine::audio::AudioClip::LoadSound("disc_hit");
  refs.PotAudio = engine::audio::AudioClip::LoadSound("pocket_drop");

  engine::GameObject& controller = engine::GameObject::Create("CarromManager");
  // The pool is in place before the controller is attached to the same object.
  for (int i = 0; i < MatchScene::kAudioSources; ++i) {
    controller.AddComponent<engine::audio::AudioSource>();
  }
  scene.carrom = &controller.AddComponent<CarromManager>(refs);
  CarromManager& carrom = *scene.carrom;

  // A board without a striker body gets neither striker script nor arrow, and the controller's two
  // references stay as they were.
  if (physics::DiscPhysicsObjectScript* body = scene.board.striker) {
    scene.striker = &body->gameObject().AddComponent<shot::StrikerScript>(carrom.ShotContext());
    scene.striker->SetRangePoints(scene.board);
    engine::GameObject& arrowObject = engine::GameObject::Create("Arrow");
    arrowObject.transform().SetPosition(engine::Vec3(0.0f, kArrowHeight, 0.0f));
    scene.arrow = &arrowObject.AddComponent<shot::ArrowScript>(carrom.ShotContext());
    // Striker and arrow point at each other, so the links wait until both exist.
    scene.arrow->striker = scene.striker;
    scene.striker->Arrow = scene.arrow;
    carrom.refs.striker = scene.striker;
    carrom.refs.Arrow = scene.arrow;
  }

  if (services.opponentBoard) {
    // The second world is built from the same definition and thread mode as the first; its striker
    // gets no arrow.
    scene.opponentBoard = physics::BuildBoardScene(
        definition, CarromManager::WorldServicesForInstance(), mode, "OpponentCarromBoard");
    carrom.refs.OpponentCollisionController = scene.opponentBoard.world;
    if (physics::DiscPhysicsObjectScript* body = scene.opponentBoard.striker) {
      scene.opponentStriker =
          &body->gameObject().AddComponent<shot::StrikerScript>(carrom.ShotContext());
      scene.opponentStriker->SetRangePoints(scene.opponentBoard);
      carrom.refs.opponentStriker = scene.opponentStriker;
    }
  }

  scene.sounds = &controller.AddComponent<UISoundScript>(&carrom);
  scene.sounds->LoadGeneratedSounds();

  GameManager::Services rootServices;
  rootServices.match = &carrom;
  // Navigation falls back on its own, apart from refs.display: an app that passes only a display
  // still gets the scene's BasicMatchDisplay for screens.
  rootServices.screens = services.screens != nullptr ? services.screens : scene.display.get();
  rootServices.gameScreen = services.gameScreen;
  rootServices.session = services.session;
  rootServices.platform = services.platform;
  rootServices.inAppStrikerManager = services.strikers;
  carrom.refs.strikerCatalogue = services.strikers;
  scene.root = &engine::GameObject::Create("GameManager").AddComponent<GameManager>(rootServices);
  // The root was given the controller above, and the controller now gets the root back.
  carrom.refs.mode = scene.root;

  online::ServerManager::Services serverServices;
  serverServices.mode = scene.root;
  serverServices.seats = &carrom.Seats();
  // This is the same event object the controller holds in its refs.
  serverServices.events = scene.serverEvents.get();
  scene.server = &engine::GameObject::Create("ServerManager")
                      .AddComponent<online::ServerManager>(serverServices);
  carrom.refs.server = scene.server;
  return scene;
}

}  // namespace match
