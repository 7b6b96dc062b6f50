/*
 * Plays the tutorial screen with synthetic pointer input, one engine frame at a time, and reads
 * the tutorial's mode string to learn whether a gesture has worked. RunTutorialRoute builds the
 * engine and the match app, then hands over to PlayTutorial, which finds the screen and its board
 * and performs the gestures through Driver. The modes have to come in order: drag, rotation,
 * power, shot played, then either finished or power again after a miss, which repeats the aim and
 * the pull. A gesture that does not bring its mode is reported through `out`, and the result so
 * far is returned.
 */
#include "app/tutorial_route.h"

#include <cmath>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "app/match_app.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "match/carrom_manager.h"
#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "profile/player_stats.h"
#include "screens/classic_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/tutorial_board.h"
#include "screens/tutorial_screen_script.h"
#include "shot/slider_script.h"

namespace app {

namespace {

using engine::Vec2;
using engine::Vec3;
using Tutorial = screens::TutorialScreenScript;

constexpr double kFrame = 1.0 / 60.0;
// Each step waits this long before its gesture, so its message has slid in.
constexpr double kPauseSeconds = 0.8;
// A step that has not moved on after this much game time is given up.
constexpr double kStepLimitSeconds = 60.0;
// Bounds the aim-and-pull loop, so a run of misses ends in a report.
constexpr int kMaxShots = 6;
// The striker is dragged this share of its baseline (well over the share that counts).
constexpr float kDragShare = 0.3f;

// Turns gestures and waits into engine frames. It keeps references only, so the engine and the
// tutorial screen must outlive it.
class Driver {
 public:
  Driver(engine::Engine& engine, Tutorial& tutorial) : engine_(engine), tutorial_(tutorial) {}

  void RunFor(double seconds) {
    // Whole frames are run, so the wait can overshoot by part of one; at normal speed 0.8 s takes
    // about 48 frames.
    const double until = engine_.time().time + seconds;
    while (engine_.time().time < until) engine_.Frame(kFrame);
  }
  // Runs frames until the tutorial is in `mode`; false after the step limit.
  bool RunUntilMode(std::string_view mode) {
    const double until = engine_.time().time + kStepLimitSeconds;
    // The mode is compared before the clock: a mode already reached during the gesture's own
    // frames returns at once, and one reached in the very last frame still counts.
    while (tutorial_.CurrentMode() != mode) {
      if (engine_.time().time >= until) return false;
      engine_.Frame(kFrame);
    }
    return true;
  }
  // Runs frames until the mode is one of the two; returns it, or "" after the step limit.
  std::string RunUntilEither(std::string_view a, std::string_view b) {
    const double until = engine_.time().time + kStepLimitSeconds;
    while (tutorial_.CurrentMode() != a && tutorial_.CurrentMode() != b) {
      if (engine_.time().time >= until) return {};
      engine_.Frame(kFrame);
    }
    return tutorial_.CurrentMode();
  }
  // A press, `steps` moves along the straight line and a release, a frame each.
  void Drag(Vec2 from, Vec2 to, int steps) {
    engine_.input().PointerDown(from);
    engine_.Frame(kFrame);
    for (int i = 1; i <= steps; ++i) {
      // Counting from 1 makes the first move leave `from` and the last one land exactly on `to`:
      // 12 steps give 1/12, 2/12 and so on up to 12/12.
      engine_.input().PointerMove(engine::math::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      engine_.Frame(kFrame);
    }
    engine_.input().PointerUp(to);
    engine_.Frame(kFrame);
  }
  // With zero steps the move loop is skipped, and with it the division by `steps`; a press and a
  // release on one point remain.
  void Tap(Vec2 at) { Drag(at, at, 0); }
  bool TapElement(std::string_view name) {
    // The first element with this name wins. True means only that the tap was sent, so callers
    // check its effect separately.
    for (auto* rect : tutorial_.gameObject().GetComponentsInChildren<engine::ui::RectTransform>(false)) {
      if (rect->gameObject().name() != name) continue;
      Tap(rect->ComputeScreenRect().center());
      return true;
    }
    return false;
  }

 private:
  engine::Engine& engine_;
  Tutorial& tutorial_;
};

// The point the striker is aimed at so that it sends the target straight into its pocket:
// one striker-plus-target radius behind the target, on the line from the pocket.
Vec3 GhostPoint(const physics::CollisionScript& world, Vec3 target) {
  // Held until the function returns, because the body list, positions and radii are all read
  // below.
  auto lock = world.LockBodies();
  const physics::DiscPhysicsObjectScript* pocket = world.Pockets.size() >= 2 ? world.Pockets[1] : nullptr;
  const physics::DiscPhysicsObjectScript* striker = nullptr;
  const physics::DiscPhysicsObjectScript* disc = nullptr;
  for (const auto* b : world.Discs) {
    if (b->Type == physics::DiscType::Striker && striker == nullptr) striker = b;
    // This disc supplies only a radius; the position aimed at comes from `target`.
    if (b->Type != physics::DiscType::Striker && b->Visible() && disc == nullptr) disc = b;
  }
  // With a body missing there is no line or radius to work with, so the aim falls back to the
  // target's centre.
  if (pocket == nullptr || striker == nullptr || disc == nullptr) return target;
  Vec3 away = target - pocket->Position().ToVector3();
  // Flattened before normalizing, so the whole offset lies in the plane of the board.
  away.y = 0.0f;
  away = engine::math::Normalized(away);
  // At this distance the two discs just touch. With the pocket at the origin, the target at (3, 0,
  // 4) and both radii 0.5, `away` is (0.6, 0, 0.8) and the point is (3.6, 0, 4.8).
  return target + away * (striker->Radius().ToFloat() + disc->Radius().ToFloat());
}

// Without a preferences instance this reads 0, the same as a tutorial not yet done.
int TutorialDone() {
  return engine::Prefs::HasInstance() ? engine::Prefs::Instance().GetInt(profile::PlayerStats::kTutorialKey) : 0;
}

}  // namespace

TutorialRouteResult RunTutorialRoute(std::uint64_t seed, const std::function<void(const std::string&)>& out) {
  std::unique_ptr<MatchApp> app;  // outlives the engine's objects
  engine::Engine engine(seed);
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions options;
  options.threadMode = physics::ThreadMode::Synchronous;
  app = BuildMatchApp(engine, options);
  if (app == nullptr) {
    out("cannot set up the match");
    return {};
  }
  // A frame of zero seconds gives the new objects a first frame before PlayTutorial looks them up.
  engine.Frame(0.0);
  return PlayTutorial(engine, out, {});
}

TutorialRouteResult PlayTutorial(engine::Engine& engine, const std::function<void(const std::string&)>& out,
                                 std::string_view stopAt) {
  TutorialRouteResult result;
  engine::GameObject* screensObject = engine.Find("Screens");
  auto* manager = screensObject != nullptr ? screensObject->GetComponent<screens::ScreenManagerScript>() : nullptr;
  // Each lookup passes a null on to the next, and the cast gives null for another screen type, so
  // the one check below covers them all.
  auto* tutorial = manager != nullptr ? dynamic_cast<Tutorial*>(manager->TutorialScreen) : nullptr;
  if (tutorial == nullptr || tutorial->board == nullptr) {
    out("cannot set up the tutorial");
    return result;
  }
  screens::TutorialBoard& board = *tutorial->board;
  physics::CollisionScript* world = match::CarromManager::Instance().refs.CollisionsController;
  auto at = [&engine](std::string_view what) { return fmt::format("{:8.2f} s  {}", engine.time().time, what); };
  // The handler captures `out` and `at` by reference, so the subscription must not outlive this
  // call.
  engine::Subscription modes =
      tutorial->OnModeChangedEvent.Subscribe([&](const std::string& mode) { out(at("step " + mode)); });
  Driver driver(engine, *tutorial);
  engine.Frame(kFrame);

  // A finished tutorial is opened by its own name, since a mode screen request no longer leads to
  // it. Otherwise the mode screen is asked for, which also tests that the tutorial takes its
  // place.
  if (TutorialDone() != 0) {
    out(at("the tutorial was finished before; it runs again on request"));
    manager->ShowScreen(screens::names::TUTORIAL_SCREEN);
  } else {
    manager->ShowScreen(screens::names::MODE_SCREEN);
    out(at("mode screen asked for, shown: " + manager->CurrentScreenName()));
  }
  if (manager->CurrentScreenName() != screens::names::TUTORIAL_SCREEN) {
    out("the tutorial did not open");
    return result;
  }

  driver.RunFor(kPauseSeconds);
  out(at("tap StartButton"));
  if (!driver.TapElement("StartButton") || !driver.RunUntilMode(Tutorial::DRAG_MODE)) {
    out("the start button did not lead to the drag step");
    return result;
  }
  // Stopping here leaves `finished` false and `shots` at 0.
  if (stopAt == Tutorial::DRAG_MODE) return result;

  driver.RunFor(kPauseSeconds);
  const Vec3 from = board.StrikerPosition();
  const Vec3 r1 = board.RangePoint1();
  const Vec3 r2 = board.RangePoint2();
  // Only z changes, so the striker stays on its baseline. With range points at z 2 and -2 the move
  // is 0.3 * 4 = 1.2 towards the first point.
  const Vec3 to = from + Vec3(0, 0, kDragShare * (r1.z - r2.z));
  out(at(fmt::format("drag the striker from z {:.2f} to z {:.2f}", from.z, to.z)));
  driver.Drag(board.ScreenPoint(from), board.ScreenPoint(to), 12);
  if (!driver.RunUntilMode(Tutorial::ROTATION_MODE)) {
    out("the drag did not lead to the aiming step");
    return result;
  }

  shot::SliderScript* slider = nullptr;
  if (engine::GameObject* classic = engine.Find("ClassicScreen")) {
    if (auto* script = classic->GetComponent<screens::ClassicScreenScript>()) slider = script->Slider;
  }
  // `slider` is still null when the screen or its script is absent; BGSlider is needed too, as the
  // pull is measured on its rectangle.
  if (slider == nullptr || slider->BGSlider == nullptr) {
    out("no power knob");
    return result;
  }

  driver.RunFor(kPauseSeconds);
  std::string mode;
  for (int shot = 0; shot < kMaxShots; ++shot) {
    // Worked out anew for each try from the target's current position.
    const Vec3 aim = world != nullptr ? GhostPoint(*world, board.TargetPosition()) : board.TargetPosition();
    out(at(fmt::format("tap the board to aim at ({:.2f}, {:.2f})", aim.x, aim.z)));
    driver.Tap(board.ScreenPoint(aim));
    // After a miss the mode is already POWER_MODE, so this wait can return straight after the tap.
    if (!driver.RunUntilMode(Tutorial::POWER_MODE)) {
      out("aiming did not lead to the power step");
      return result;
    }
    if (stopAt == Tutorial::POWER_MODE) return result;
    out(at("status: " + tutorial->StatusText()));
    driver.RunFor(kPauseSeconds);
    // Pulled from the knob's rest at the track's top most of the way down, then let go.
    const engine::ui::Rect track = engine::ui::RectOf(*slider->BGSlider).ComputeScreenRect();
    // The knob is where the tutorial's animation has it; it is pressed there.
    const Vec2 rest = slider->PowerButton != nullptr
                          ? engine::ui::RectOf(*slider->PowerButton).ComputeScreenRect().center()
                          : Vec2(track.center().x, track.y + track.height);
    // Screen y grows upwards here: a track at y 100 with height 200 has its top at 300, and the
    // pull ends at 130.
    const Vec2 pulled(track.center().x, track.y + track.height * 0.15f);
    out(at(fmt::format("striker ({:.2f}, {:.2f}) target ({:.2f}, {:.2f}) aim {:.1f}", board.StrikerPosition().x, board.StrikerPosition().z, board.TargetPosition().x, board.TargetPosition().z, board.AimRotation())));
    out(at(fmt::format("pull the power knob and let go (aim line hits {}, knob {})", board.AimHitCount(),
                       slider->gameObject().activeInHierarchy() ? "shown" : "hidden")));
    driver.Drag(rest, pulled, 10);
    // Counted once the knob is let go, so a pull that does not shoot is included.
    ++result.shots;
    // SHOT_PLAYED must be awaited first: the mode is still POWER_MODE from before the pull, and
    // the wait below would take that for a miss.
    if (!driver.RunUntilMode(Tutorial::SHOT_PLAYED)) {
      out("the knob did not shoot");
      return result;
    }
    mode = driver.RunUntilEither(Tutorial::TUTORIAL_FINISHED, Tutorial::POWER_MODE);
    // Only a miss goes round again; the finished mode and the empty result of a timeout both leave
    // the loop.
    if (mode != Tutorial::POWER_MODE) break;
    out(at("missed: " + tutorial->StatusText()));
    driver.RunFor(kPauseSeconds);
  }
  // Reached with POWER_MODE after the last allowed miss, or with an empty mode after a timeout.
  if (mode != Tutorial::TUTORIAL_FINISHED) {
    out(fmt::format("nothing pocketed after {} shots", result.shots));
    return result;
  }

  driver.RunFor(kPauseSeconds);
  out(at("tap FinishButton"));
  driver.TapElement("FinishButton");
  driver.RunFor(kPauseSeconds);
  // Success is judged by the stored value, not by whether the tap found its button.
  result.finished = TutorialDone() == 1;
  out(at(fmt::format("\"Tutorial\" = {}, shown: {}", TutorialDone(), manager->CurrentScreenName())));
  manager->ShowScreen(screens::names::MODE_SCREEN);
  result.modeScreenAfter = manager->CurrentScreenName() == screens::names::MODE_SCREEN;
  out(at("mode screen asked for again, shown: " + manager->CurrentScreenName()));
  return result;
}

}  // namespace app
