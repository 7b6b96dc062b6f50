#include "app/sandbox_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/board_view.h"
#include "screens/classic_screen_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/quad_renderer.h"
#include "engine/render/texture_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "physics/collision_script.h"
#include "screens/exit_alert_script.h"
#include "screens/screen_manager_script.h"
#include "shot/arrow_script.h"
#include "shot/local_shot_context.h"
#include "shot/match_touch_context.h"
#include "shot/slider_script.h"
#include "shot/striker_script.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

constexpr float kRestSeconds = 1.0f;
// The board where the match's standard layout keeps it, the power slider at its right.
constexpr BoardBand kPracticeBand{(640.0f + 300.0f) / 1280.0f, (640.0f - 300.0f) / 1280.0f,
                                  30.0f / 720.0f, 630.0f / 720.0f};  // everything still this long ends a shot

const Color kGold = Color::Rgba8(0xFF, 0xC8, 0x3D);
const Color kCream = Color::Rgba8(0xFF, 0xF4, 0xDC);
const Color kPanel = Color::Rgba8(0x10, 0x1A, 0x1C, 0xD8);

// The sandbox's answers to the striker and arrow: one device, seat 0, always its turn,
// on the game screen; the power control is the sandbox's own slider.
class SandboxShotContext : public shot::LocalShotContext {
 public:
  using LocalShotContext::LocalShotContext;
  bool SliderEnabled() const override { return slider != nullptr && slider->IsEnabled(); }
  bool StrikerPositionError() const override {
    return slider != nullptr && slider->StrikerPositionError();
  }
  void SetStrikerPositionError(bool value) override {
    if (slider != nullptr) slider->SetStrikerPositionError(value);
  }

  shot::SliderScript* slider = nullptr;
};

class Session : public SandboxScene {
 public:
  explicit Session(const physics::BoardScene& board) : shotContext(board) {}
  SandboxShotContext shotContext;
  std::unique_ptr<shot::MatchTouchContext> touch;
  BoardView view;
};

// A gold ring that breathes under the striker while the player can place and shoot it.
class TurnRing : public engine::Component {
 public:
  TurnRing(shot::SliderScript& slider, engine::SpriteRenderer& ring) : slider_(slider), ring_(ring) {}

 protected:
  void Update() override {
    const bool on = slider_.IsEnabled() && !slider_.StrikerPositionError();
    ring_.SetEnabled(on);
    if (!on) return;
    const float t = static_cast<float>(gameObject().engine().time().time);
    const float k = 0.5f + 0.5f * std::sin(t * 4.0f);
    transform().SetLocalScale(Vec3(1.0f + 0.1f * k));
    ring_.material().SetAlpha(0.5f + 0.4f * k);
  }

 private:
  shot::SliderScript& slider_;
  engine::SpriteRenderer& ring_;
};

// A few sources played in turn, so that quick contacts overlap instead of cutting off.
class SoundPool : public engine::Component {
 public:
  void Add(physics::WorldSound sound, const std::string& clipName) {
    clips_[static_cast<int>(sound)] = engine::audio::AudioClip::LoadSound(clipName);
  }
  void Play(physics::WorldSound sound, float volume) {
    const engine::audio::AudioClipPtr& clip = clips_[static_cast<int>(sound)];
    if (!clip) return;
    if (sources_.empty()) {
      for (int i = 0; i < 6; ++i) sources_.push_back(&gameObject().AddComponent<engine::audio::AudioSource>());
    }
    engine::audio::AudioSource& source = *sources_[next_++ % sources_.size()];
    source.SetClip(clip);
    source.Play();
    source.SetVolume(std::clamp(volume, 0.0f, 1.0f));
  }

 private:
  std::array<engine::audio::AudioClipPtr, 3> clips_{};
  std::vector<engine::audio::AudioSource*> sources_;
  std::size_t next_ = 0;
};

// Pointer events given to the game as if a finger made them: each is posted to the
// main-thread queue, so every component sees it from the start of the next frame.
class ScriptedTouches : public engine::Component {
 public:
  enum class Kind { Down, Move, Up };
  struct Touch {
    float time;  // game seconds after the start
    Kind kind;
    std::function<Vec2()> at;  // screen point, evaluated when the touch is given
  };
  explicit ScriptedTouches(std::vector<Touch> touches) : touches_(std::move(touches)) {}

 protected:
  void Update() override {
    engine::Engine& engine = gameObject().engine();
    while (next_ < touches_.size() && engine.time().time >= static_cast<double>(touches_[next_].time)) {
      const Touch& t = touches_[next_++];
      const Vec2 screen = t.at();
      const Kind kind = t.kind;
      engine.jobs().Post([&engine, kind, screen] {
        engine::Input& input = engine.input();
        if (kind == Kind::Down) input.PointerDown(screen);
        if (kind == Kind::Move) input.PointerMove(screen);
        if (kind == Kind::Up) input.PointerUp(screen);
      });
    }
  }

 private:
  std::vector<Touch> touches_;
  std::size_t next_ = 0;
};

// The turn of the sandbox: a shot runs until every body has rested for a second, then
// the striker goes back to its spot and the slider is on again. A cleared board is set up
// again. Also keeps the status line and the counters up to date, and asks before leaving
// on Escape.
class SandboxTurn : public engine::Component {
 public:
  SandboxTurn(Session& session, physics::BoardScene board, shot::StrikerScript& striker,
              shot::ArrowScript& arrow, shot::SliderScript& slider, std::shared_ptr<int> pocketed)
      : session_(session), board_(std::move(board)), striker_(striker), arrow_(arrow), slider_(slider),
        pocketed_(std::move(pocketed)) {}

  ui::Text* status = nullptr;
  ui::Text* shotsLabel = nullptr;
  ui::Text* pocketedLabel = nullptr;
  ui::Text* powerLabel = nullptr;
  screens::ExitAlertScript* exitPopup = nullptr;  ///< asks before the back key quits

 protected:
  void Start() override {
    slider_.SetIsEnabled(true);
    Refresh();
  }

  void FixedUpdate() override {
    shot::LocalShotContext& context = session_.shotContext;
    if (context.bForceApplied && !running_) {
      running_ = true;
      rested_ = 0.0f;
      ++shots_;
      striker_.SetIsLineDrawingEnabled(false);
    }
    if (!running_) return;
    rested_ = board_.world->IsAtRest() ? rested_ + engine::Time::fixedDeltaTime() : 0.0f;
    if (rested_ < kRestSeconds) return;
    running_ = false;
    context.bForceApplied = false;
    EndShot();
  }

  void Update() override {
    // The back key asks before leaving (there is no screen to go back to); pressed again
    // while the question is open it answers no.
    if (gameObject().engine().input().backPressed() && exitPopup != nullptr) {
      if (exitPopup->Visible()) {
        exitPopup->OnBackButtonPressed();
      } else {
        engine::Engine* engine = &gameObject().engine();
        exitPopup->Show([engine](const std::string&) { engine->Quit(); },
                        std::string(screens::ScreenManagerScript::kExitGameText), "");
      }
    }
    Refresh();
  }

 private:
  void EndShot() {
    physics::DiscPhysicsObjectScript* body = striker_.PhysicsObject();
    if (body != nullptr && body->IsPotted()) {
      // A pocketed body keeps the speed it fell in with (it counts as at rest while
      // pocketed); back on the board that speed would carry it into the pocket again.
      body->SetVelocity(physics::FixVector3());
      body->SetIsPotted(false);
      body->SetVisible(true);
    }
    const bool cleared = std::none_of(board_.discs.begin(), board_.discs.end(), [](auto* d) {
      return d->Type != physics::DiscType::Striker && !d->IsPotted();
    });
    if (cleared) {
      board_.world->Reset();
      *pocketed_ = 0;
    }
    arrow_.SetEnabled(true);
    striker_.SetIsLineDrawingEnabled(true);
    slider_.SetIsEnabled(true);  // puts the striker back on its spot
  }

  void Refresh() {
    if (status != nullptr) {
      std::string text = "Your shot";
      if (running_) {
        text = "Watch the shot...";
      } else if (slider_.StrikerPositionError()) {
        text = "Move the striker off the disc";
      } else if (slider_.IsDragging()) {
        text = "Let go to shoot";
      }
      status->SetText(text);
    }
    if (shotsLabel != nullptr) shotsLabel->SetText(fmt::format("{}", shots_));
    if (pocketedLabel != nullptr) pocketedLabel->SetText(fmt::format("{}", *pocketed_));
    if (powerLabel != nullptr) {
      const float pull = slider_.CurrentPull();
      powerLabel->SetText(pull > shot::kMinimumPull ? fmt::format("{}%", std::lround(pull * 100)) : "");
    }
  }

  Session& session_;
  physics::BoardScene board_;
  shot::StrikerScript& striker_;
  shot::ArrowScript& arrow_;
  shot::SliderScript& slider_;
  std::shared_ptr<int> pocketed_;
  bool running_ = false;
  float rested_ = 0.0f;
  int shots_ = 0;
};

// A small card with a big number and a caption under it.
ui::Text& Counter(engine::Transform& parent, const std::string& caption, Vec2 position) {
  ui::RectTransform& card = ui::CreateRect(caption + "Card", parent, {0.0f, 0.0f}, position, {150, 110});
  ui::CreateImage("Back", card.transform(), {0.5f, 0.5f}, {0, 0}, {150, 110}, kPanel,
                  ui::shapes::RoundedRect(26));
  ui::Text& value = ui::CreateText("Value", card.transform(), {0.5f, 0.5f}, {0, 14}, {140, 56}, "0", 44, kCream);
  value.SetFontStyle(ui::FontStyle::Bold);
  ui::CreateText("Caption", card.transform(), {0.5f, 0.5f}, {0, -32}, {140, 26}, caption, 18,
                 kCream.WithAlpha(0.65f));
  return value;
}

}  // namespace

std::unique_ptr<SandboxScene> BuildSandboxScene(engine::Engine& engine, const SandboxOptions& options) {
  physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
  if (!read.board) {
    engine::log::Error("sandbox", "cannot set up the board: {}", read.error);
    return nullptr;
  }
  const physics::BoardDefinition& def = *read.board;

  // The authored board and its physics; sounds through a small pool.
  GameObject& soundObject = GameObject::Create("Sounds");
  auto& sounds = soundObject.AddComponent<SoundPool>();
  sounds.Add(physics::WorldSound::Pot, "pocket_drop");
  sounds.Add(physics::WorldSound::Striker, "striker_hit");
  sounds.Add(physics::WorldSound::Disc, "disc_hit");
  physics::WorldServices services;
  services.PlayAudio = [&sounds](physics::WorldSound s, float volume) { sounds.Play(s, volume); };
  // The world keeps this callback; the count lives as long as either needs it.
  auto pocketed = std::make_shared<int>(0);
  services.IncrementPottedDiscsCount = [pocketed] { ++*pocketed; };
  physics::BoardScene board = physics::BuildBoardScene(def, services, options.threadMode);

  auto session = std::make_unique<Session>(board);
  SandboxShotContext& shotContext = session->shotContext;
  session->view = BuildBoardView(engine, def, board, kPracticeBand);
  engine::Camera& camera = *session->view.camera;

  // Striker, its error marker and its trail; the aim arrow.
  GameObject& strikerObject = board.striker->gameObject();
  auto& striker = strikerObject.AddComponent<shot::StrikerScript>(shotContext);
  striker.SetRangePoints(board);
  GameObject& arrowObject = GameObject::Create("Arrow");
  auto& arrow = arrowObject.AddComponent<shot::ArrowScript>(shotContext);
  arrow.striker = &striker;
  striker.Arrow = &arrow;

  DressStrikerAndArrow(session->view, def, board, striker, arrow);

  // Touch regions: the baseline strip over the board-wide aiming region, so a press on
  // the baseline moves the striker and a press anywhere else aims.
  session->touch = std::make_unique<shot::MatchTouchContext>(shotContext, striker, arrow, &camera);
  AddTouchRegions(def, board, striker, *session->touch);

  // The screen: title, counters, status and the power slider.
  ui::Canvas& canvas = ui::CreateCanvas("GameCanvas");
  engine::Transform& root = canvas.transform();
  ui::CreateImage("TopShade", root, {0.5f, 1.0f}, {0, -70}, {720, 140}, Color::Black().WithAlpha(0.35f),
                  ui::shapes::VerticalFade())
      .SetRaycastTarget(false);
  ui::Text& title = ui::CreateText("Title", root, {0.5f, 1.0f}, {0, -52}, {600, 50}, "Practice Board", 38, kCream);
  title.SetFontStyle(ui::FontStyle::Bold);
  title.SetRaycastTarget(false);
  ui::CreateText("Hint", root, {0.5f, 1.0f}, {0, -92}, {680, 30},
                 "Drag the striker  \xC2\xB7  circle or tap to aim  \xC2\xB7  pull to shoot", 19,
                 kCream.WithAlpha(0.7f))
      .SetRaycastTarget(false);

  shot::SliderScript& powerSlider = screens::BuildPowerSlider(root, *session->touch, {674, 640});
  ui::Text& powerLabel = ui::CreateText("Power", root, {0.0f, 0.0f}, {674, 968}, {120, 40}, "", 26, kCream);
  powerLabel.SetFontStyle(ui::FontStyle::Bold);
  struct {
    shot::SliderScript* slider;
    ui::Text* power;
  } slider{&powerSlider, &powerLabel};
  shotContext.slider = slider.slider;

  ui::Text& shots = Counter(root, "SHOTS", {95, 120});
  ui::Text& potted = Counter(root, "POCKETED", {260, 120});
  ui::Image& pill = ui::CreateImage("StatusPill", root, {0.0f, 0.0f}, {178, 250}, {316, 64}, kPanel,
                                    ui::shapes::RoundedRect(32));
  pill.SetType(ui::Image::Type::Sliced);
  ui::Text& status = ui::CreateText("Status", pill.transform(), {0.5f, 0.5f}, {0, 0}, {300, 50}, "", 24, kGold);
  status.SetFontStyle(ui::FontStyle::Bold);

  engine::SpriteRenderer& ring = AddStrikerRing(session->view, board, "TurnRing", 1.6f, kGold);
  ring.gameObject().AddComponent<TurnRing>(*slider.slider, ring);

  auto* turn = &GameObject::Create("SandboxTurn").AddComponent<SandboxTurn>(*session, board, striker, arrow,
                                                                           *slider.slider, pocketed);
  turn->status = &status;
  turn->shotsLabel = &shots;
  turn->pocketedLabel = &potted;
  turn->powerLabel = slider.power;
  turn->exitPopup = &screens::ExitAlertScript::Create(root);  // last: over everything else

  if (options.aimDegrees) {
    // Drag the striker along its baseline, tap the board at the wanted aim and, if asked,
    // pull the power knob and let go: the same pointer events a finger would make.
    using Kind = ScriptedTouches::Kind;
    engine::Camera* cam = &camera;
    auto onBoard = [cam](std::function<Vec3()> point) {
      return [cam, point] {
        const Vec3 s = cam->WorldToScreenPoint(point());
        return Vec2(s.x, s.y);
      };
    };
    const Vec3 start = board.seats[0]->transform().position();
    const float shift = options.strikerShift;
    std::vector<ScriptedTouches::Touch> touches;
    touches.push_back({0.2f, Kind::Down, onBoard([start] { return start; })});
    for (int i = 1; i <= 8; ++i) {
      const float f = static_cast<float>(i) / 8.0f;
      touches.push_back({0.2f + 0.03f * static_cast<float>(i), Kind::Move,
                         onBoard([start, shift, f] { return start + Vec3(0, 0, shift * f); })});
    }
    touches.push_back({0.5f, Kind::Up, onBoard([start, shift] { return start + Vec3(0, 0, shift); })});
    shot::StrikerScript* s = &striker;
    const float degrees = *options.aimDegrees;
    auto aimPoint = onBoard([s, degrees] {
      const float a = degrees * engine::math::kDeg2Rad;
      return s->TransformPosition() + Vec3(std::cos(a), 0, std::sin(a)) * 2.5f;
    });
    touches.push_back({0.7f, Kind::Down, aimPoint});
    touches.push_back({0.75f, Kind::Up, aimPoint});
    if (options.pull) {
      // The knob rests on the track's top; a pull of 1 reaches its bottom.
      ui::Image* track = slider.slider->BGSlider;
      const float pull = *options.pull;
      auto along = [track](float f) {
        const ui::Rect r = ui::RectOf(*track).ComputeScreenRect();
        return Vec2(r.center().x, r.y + r.height * (1.0f - f));
      };
      auto knobRest = [along] { return along(0.0f); };
      auto pulled = [along, pull] { return along(pull); };
      touches.push_back({1.0f, Kind::Down, knobRest});
      for (int i = 1; i <= 10; ++i) {
        touches.push_back({1.0f + 0.04f * static_cast<float>(i), Kind::Move, [knobRest, pulled, i] {
                             return engine::math::Lerp(knobRest(), pulled(), static_cast<float>(i) / 10.0f);
                           }});
      }
      touches.push_back({1.5f, Kind::Up, pulled});
    }
    GameObject::Create("ScriptedTouches").AddComponent<ScriptedTouches>(std::move(touches));
  }
  return session;
}

}  // namespace app
