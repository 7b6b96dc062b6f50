/*
 * Joins the tutorial screen to the real board. Calls go down from the screen through its `board`
 * pointer to Link, which turns them into changes of the match, the arrow, the slider and the
 * discs; events come back up through subscriptions made in AttachTutorial. The screen holds only a
 * plain pointer, so the returned link must be kept for as long as the screen uses it.
 */
#include "app/tutorial_link.h"

#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_scene.h"
#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "screens/classic_screen_script.h"
#include "screens/game_screen_builder.h"
#include "screens/game_ui_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/set_shown.h"
#include "screens/tutorial_board.h"
#include "screens/tutorial_screen_script.h"
#include "screens/turn_light_script.h"
#include "shot/arrow_script.h"
#include "shot/drag_source.h"
#include "shot/hit_region_script.h"
#include "shot/slider_script.h"
#include "shot/striker_script.h"

namespace app {

namespace {

using engine::Vec2;
using engine::Vec3;
using Body = physics::DiscPhysicsObjectScript;

// A target disc sits this many of its radii in from its pocket's centre, toward the board's centre.
constexpr float kTargetOffsetRadii = 1.5f;

// One object with two faces: TutorialLink for the caller of AttachTutorial, TutorialBoard for the
// tutorial screen. It keeps references, so the manager, scene, screen parts and camera must
// outlive it.
class Link : public TutorialLink, public screens::TutorialBoard {
 public:
  Link(screens::ScreenManagerScript& manager, match::MatchScene& scene, screens::GameScreenParts& game,
       engine::Camera& camera)
      : manager_(manager), scene_(scene), game_(game), camera_(camera) {}

  void BeginTutorial() override {
    match::CarromManager& carrom = *scene_.carrom;
    // Set before the match is started, so whatever the start runs already sees tutorial mode.
    carrom.IsTutorialMode = true;
    scene_.root->Offline2PlayersGame(true);
    // The board in play view under the tutorial, not the menus' backdrop.
    if (manager_.BG != nullptr) manager_.BG->SetEnabled(false);
    if (game_.gameUI != nullptr) game_.gameUI->ShowGameScreen();
    if (game_.classic != nullptr) {
      screens::SetShown(game_.classic->Players_2_Panel, false);
      screens::SetShown(game_.classic->Players_4_Panel, false);
    }
    SetPowerShown(false);
  }
  void EndTutorial() override {
    scene_.carrom->IsTutorialMode = false;
    // Only the two-player panel comes back; the four-player one stays hidden, as the tutorial runs
    // a two-player game.
    if (game_.classic != nullptr) screens::SetShown(game_.classic->Players_2_Panel, true);
    SetPowerShown(true);
    // Back to zero so the power last shown in the tutorial does not carry over.
    if (shot::SliderScript* s = Slider()) s->SetValue(0.0f);
  }
  // With no game UI there is no animation to wait for, so the board counts as ready.
  bool IsReady() const override { return game_.gameUI == nullptr || !game_.gameUI->IsAnimating(); }
  void ResetForLobby() override {
    scene_.board.world->Reset();
    scene_.root->SetCurrentGameMode(match::GameManager::STANDARD_MODE);
    if (game_.gameUI != nullptr) game_.gameUI->SetupClassicScreen();
  }

  // Leaves one disc besides the striker in view, just in front of pocket 1, so a lesson has a
  // single target.
  void PlaceTarget() override {
    physics::CollisionScript& world = *scene_.board.world;
    // Held to the end of the method, so the hiding and the move happen under one lock.
    auto lock = world.LockBodies();
    Body* target = nullptr;
    for (std::size_t i = 0; i < world.Discs.size(); ++i) {
      Body* b = world.Discs[i];
      if (b->Type == physics::DiscType::Striker) continue;
      b->SetVisible(false);
      // The first non-striker from index 1 on becomes the target: with the striker at 0 and discs
      // at 1 and 2, disc 1 is taken and disc 2 stays hidden.
      if (target == nullptr && i >= 1) target = b;
    }
    if (target == nullptr || world.Pockets.size() < 2) return;
    const physics::FixVector3 pocket = world.Pockets[1]->Position();
    const Vec3 centre = world.BoardCentre();
    Vec3 u = pocket.ToVector3() - centre;
    // Flattened so that a height difference between pocket and board centre does not shorten the
    // step along the board.
    u.y = 0.0f;
    const float length = engine::math::Magnitude(u);
    // A pocket exactly at the centre leaves u at zero, which avoids a division by zero and gives
    // no offset.
    if (length > 0.0f) u /= length;
    const physics::Fixed offset(target->Radius().ToFloat() * kTargetOffsetRadii);
    const physics::FixVector3 step(physics::Fixed(u.x), physics::Fixed(0.0f), physics::Fixed(u.z));
    // With the centre at the origin, a pocket at x 30, z 40 and a radius of 2, u is (0.6, 0.8) and
    // the offset 3, so the disc lands at x 28.2, z 37.6.
    physics::FixVector3 spot = pocket - step * offset;
    // The disc keeps its own height; the pocket's may differ.
    spot.y = target->Position().y;
    target->SetVelocity(physics::FixVector3());
    target->SetPosition(spot);
    target->SetVisible(true);
    target_ = target;
  }
  Vec3 TargetPosition() const override {
    // Until PlaceTarget has chosen a disc the answer is the world origin.
    if (target_ == nullptr) return Vec3(0);
    auto lock = scene_.board.world->LockBodies();
    return target_->Position().ToVector3();
  }
  Vec3 StrikerPosition() const override { return scene_.striker->TransformPosition(); }
  Vec3 RangePoint1() const override { return scene_.striker->StrikerRange1Vector3(); }
  Vec3 RangePoint2() const override { return scene_.striker->StrikerRange2Vector3(); }
  Vec2 ScreenPoint(Vec3 world) const override {
    const Vec3 p = camera_.WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  void EnableTurn() override {
    match::CarromManager& carrom = *scene_.carrom;
    carrom.isMyTurn = true;
    carrom.bForceApplied = false;
  }
  void EnableAim() override {
    // Each setter runs only when the state differs, so repeated calls do not set it again.
    if (game_.gameUI != nullptr && !game_.gameUI->SliderEnabled()) game_.gameUI->SetSliderEnabled(true);
    if (!scene_.striker->IsLineDrawingEnabled()) scene_.striker->SetIsLineDrawingEnabled(true);
    if (!scene_.arrow->Enabled()) scene_.arrow->SetEnabled(true);
  }
  void SetAimLineShown(bool shown) override {
    if (scene_.arrow->ShowLinRenderers() != shown) scene_.arrow->SetShowLinRenderers(shown);
  }
  float AimRotation() const override { return scene_.arrow->Rotation(); }
  void SetAimRotation(float degrees) override { scene_.arrow->SetRotation(degrees); }
  int AimHitCount() const override { return scene_.arrow->CollidedDiscsCount(); }

  void SetPowerEnabled(bool enabled) override {
    if (shot::SliderScript* s = Slider(); s != nullptr && s->IsEnabled() != enabled) s->SetIsEnabled(enabled);
  }
  void SetPowerShown(bool shown) override {
    if (shot::SliderScript* s = Slider()) screens::SetShown(&s->gameObject(), shown);
  }
  float PowerValue() const override {
    shot::SliderScript* s = Slider();
    return s != nullptr ? s->Value() : 0.0f;
  }
  void AnimatePower(float value) override {
    // A player's drag wins: while it lasts, neither the mode nor the value is touched.
    if (shot::SliderScript* s = Slider(); s != nullptr && !s->IsDragging()) {
      s->SetTutorialAnimationMode(true);
      s->SetValue(value);
    }
  }
  void StopPowerAnimation() override {
    if (shot::SliderScript* s = Slider()) s->SetTutorialAnimationMode(false);
  }

  void SetBaselineHighlight(bool on) override {
    screens::TurnLightScript* light = screens::TurnLightScript::ForAngle(scene_.board.world, 0);
    // The flag changes only when a light was found, so a request made without one can be repeated
    // later. Asking for the current state does not restart the light.
    if (light == nullptr || on == highlightOn_) return;
    highlightOn_ = on;
    if (on) {
      light->PlayContinuous();
    } else {
      light->Stop();
    }
  }
  void SetStrikerWave(bool shown) override {
    if (scene_.striker->Wave != nullptr) scene_.striker->Wave->SetActive(shown);
  }

  std::vector<engine::Subscription> subscriptions;

 private:
  // Looked up on each call and null without a classic screen, so callers check it first.
  shot::SliderScript* Slider() const { return game_.classic != nullptr ? game_.classic->Slider : nullptr; }

  screens::ScreenManagerScript& manager_;
  match::MatchScene& scene_;
  screens::GameScreenParts& game_;
  engine::Camera& camera_;
  // Not owned; one of the world's discs, null until PlaceTarget succeeds.
  Body* target_ = nullptr;
  bool highlightOn_ = false;
};

}  // namespace

std::unique_ptr<TutorialLink> AttachTutorial(engine::Engine& engine, screens::ScreenManagerScript& manager,
                                             match::MatchScene& scene, screens::GameScreenParts& game,
                                             engine::Camera& camera) {
  auto* screen = dynamic_cast<screens::TutorialScreenScript*>(manager.TutorialScreen);
  // A missing screen, or one of another type, gives nullptr and nothing is subscribed.
  if (screen == nullptr) return nullptr;
  auto link = std::make_unique<Link>(manager, scene, game, camera);
  screen->board = link.get();
  // The board is taught from the seat, as a match is played.
  if (manager.GameScreen != nullptr) screen->CameraScreenIndex = manager.GameScreen->CameraScreenIndex;
  auto& subs = link->subscriptions;
  // The hit regions and the slider are optional and skipped when absent; the striker, the world
  // and the carrom manager must exist.
  if (scene.striker->HitRegion != nullptr)
    subs.push_back(scene.striker->HitRegion->OnDragEvent.Subscribe([screen](Vec3 p) { screen->OnStrikerDragged(p); }));
  if (engine::GameObject* aim = engine.Find("AimHitRegion")) {
    if (auto* region = aim->GetComponent<shot::HitRegionScript>())
      subs.push_back(region->OnAngleChangedEvent.Subscribe([screen] { screen->OnAngleChanged(); }));
  }
  // Both bodies are dropped: the screen learns that something was pocketed, not what.
  subs.push_back(scene.board.world->OnDiscPottedEvent.Subscribe([screen](Body&, Body&) { screen->OnBodyPocketed(); }));
  subs.push_back(scene.carrom->OnDiscsCameToRestEvent.Subscribe([screen] { screen->OnDiscsCameToRest(); }));
  if (game.classic != nullptr && game.classic->Slider != nullptr)
    subs.push_back(game.classic->Slider->OnPowerButtonPressedEvent.Subscribe([screen] { screen->OnPowerButtonPressed(); }));
  return link;
}

}  // namespace app
