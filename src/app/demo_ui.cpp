/*
 * Builds the demo's overlay on a single canvas and adds the two components that keep it moving.
 * BuildDemoUi creates the widgets through small helpers, then hands pointers to the parts that
 * change to the components' public fields. From then on the turn timer redraws both seat cards on
 * every update, while the click counter acts only when the button's event fires. The two share no
 * state, and the names, scores and amounts shown are fixed text rather than values read from a
 * game.
 */
#include "app/demo_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "engine/ui/vertical_layout_group.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;

// The demo's palette: warm wood and cream, an orange accent, the discs' own colours.
const Color kPanel = Color::Rgba8(34, 22, 14, 200);
const Color kCard = Color::Rgba8(58, 38, 24, 230);
const Color kCream = Color::Rgba8(255, 243, 220);
const Color kCreamDim = Color::Rgba8(255, 243, 220, 170);
const Color kAccent = Color::Rgba8(242, 159, 5);
const Color kGold = Color::Rgba8(255, 200, 60);
const Color kTimerGreen = Color::Rgba8(120, 220, 110);
const Color kTimerRed = Color::Rgba8(235, 80, 60);
const Color kShadow = Color::Black().WithAlpha(0.45f);

constexpr float kTurnSeconds = 20.0f;  // the standard game's turn timer

// Gives every text the same drop shadow, so labels stay readable over both the board and the
// panels. Positions are offsets from the anchor with y pointing up, so elements hung from the top
// edge have a negative y.
ui::Text& Label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                const std::string& text, float fontSize, Color color, ui::TextAnchor align,
                bool bold = false) {
  ui::Text& t = ui::CreateText(name, parent, anchor, position, size, text, fontSize, color, align);
  if (bold) t.SetFontStyle(ui::FontStyle::Bold);
  t.SetShadowColor(kShadow);
  return t;
}

// The parts of a card that are needed after it is built. The pointers don't own anything; the
// objects belong to the scene.
struct PlayerCard {
  GameObject* root = nullptr;
  ui::Image* timer = nullptr;
  ui::CanvasGroup* group = nullptr;
};

// A seat's card: avatar disc inside a turn-timer ring, name, colour and discs left, score.
PlayerCard MakePlayerCard(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Color discColor, const std::string& detail) {
  PlayerCard card;
  ui::Image& bg = ui::CreateImage(name + "Card", parent, anchor, position, {330, 104}, kCard,
                                  ui::shapes::RoundedRect(22));
  card.root = &bg.gameObject();
  // One group on the card's root lets the turn timer dim the whole card with a single alpha.
  card.group = &card.root->AddComponent<ui::CanvasGroup>();
  Transform& t = card.root->transform();
  const Vec2 left{0.0f, 0.5f};
  // Same place, size and thickness as the timer ring, so the dark track shows wherever the
  // coloured ring has emptied.
  ui::CreateImage(name + "TimerTrack", t, left, {58, 0}, {84, 84}, Color::Black().WithAlpha(0.35f),
                  ui::shapes::Ring(84, 7));
  card.timer = &ui::CreateImage(name + "Timer", t, left, {58, 0}, {84, 84}, kTimerGreen,
                                ui::shapes::Ring(84, 7));
  // The fill amount that DemoTurnTimer sets on each update relies on this image type.
  card.timer->SetType(ui::Image::Type::Filled);
  ui::CreateImage(name + "Disc", t, left, {58, 0}, {60, 60}, discColor, ui::shapes::Circle(60));
  Label(name + "Name", t, left, {186, 18}, {180, 40}, name, 28, kCream, ui::TextAnchor::MiddleLeft,
        true);
  Label(name + "Detail", t, left, {186, -20}, {180, 32}, detail, 22, kCreamDim,
        ui::TextAnchor::MiddleLeft);
  Label(name + "Score", t, {1.0f, 0.5f}, {-36, 0}, {60, 60}, "0", 44, kGold,
        ui::TextAnchor::MiddleCenter, true);
  return card;
}

// Runs the demo's turn timer: the ring of the seat whose turn it is empties over 20
// seconds, turning from green to red, then the turn passes to the other seat.
class DemoTurnTimer : public engine::Component {
 public:
  // Both entries must be filled before the first Update, which uses their pointers unchecked.
  // Entry 0 has the first turn.
  PlayerCard cards[2];

 protected:
  void Update() override {
    elapsed_ += engine::Time::deltaTime();
    // Resetting before the fraction is computed keeps it above 0 and at most 1. Time beyond the 20
    // seconds is dropped, so the next seat starts with a full ring.
    if (elapsed_ >= kTurnSeconds) {
      elapsed_ = 0;
      turn_ = 1 - turn_;
    }
    const float left = 1.0f - elapsed_ / kTurnSeconds;
    // Both cards are set on every update, so a change of turn needs no extra step: the seat that
    // lost the turn is dimmed and its ring emptied here.
    for (int i = 0; i < 2; ++i) {
      const bool active = i == turn_;
      cards[i].group->SetAlpha(active ? 1.0f : 0.55f);
      cards[i].timer->SetFillAmount(active ? left : 0.0f);
      // The factor 1.5 with the cap holds the ring fully green until a third of the time has gone.
      // At 10 seconds left is 0.5 and the blend 0.75; at 15 seconds left is 0.25 and the blend
      // 0.375, mostly red.
      cards[i].timer->SetColor(
          engine::math::Lerp(kTimerRed, kTimerGreen, std::min(1.0f, left * 1.5f)));
    }
  }

 private:
  float elapsed_ = 0;
  int turn_ = 0;
};

// Counts the demo button's clicks: the counter pops and the chime plays on each one.
class DemoClickCounter : public engine::Component {
 public:
  // All four pointers must be set before Start, which uses the button at once; the click handler
  // uses the rest without checks.
  ui::Button* button = nullptr;
  ui::Text* label = nullptr;
  ui::Animator* pop = nullptr;
  engine::audio::AudioSource* sound = nullptr;
  int clicks = 0;

 protected:
  void Start() override {
    subscription_ = button->OnClickEvent.Subscribe([this] {
      ++clicks;
      label->SetText(fmt::format("Clicks: {}", clicks));
      pop->SetTrigger("Play");
      sound->Play();
    });
  }

 private:
  // Kept as a member because the callback captures this and is meant to last as long as the
  // component.
  engine::Subscription subscription_;
};

// A small pill with an icon and a value (coins, table).
void MakeChip(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
              Color iconColor, const std::string& value) {
  // The corner radius is half the height of 50, which makes the ends full half circles.
  ui::Image& bg = ui::CreateImage(name, parent, anchor, position, {190, 50}, kPanel,
                                  ui::shapes::RoundedRect(25));
  Transform& t = bg.gameObject().transform();
  ui::CreateImage(name + "Icon", t, {0.0f, 0.5f}, {26, 0}, {32, 32}, iconColor,
                  ui::shapes::Circle(32));
  Label(name + "Value", t, {0.0f, 0.5f}, {116, 0}, {140, 40}, value, 24, kCream,
        ui::TextAnchor::MiddleLeft, true);
}

}  // namespace

void BuildDemoUi(engine::Engine&) {
  ui::Canvas& canvas = ui::CreateCanvas("DemoCanvas", 10);
  Transform& root = canvas.transform();

  // Top: the title over a soft dark band, the money chips, the two seats.
  ui::Image& band = ui::CreateImage("TopBand", root, {0.5f, 1.0f}, {0, 0}, {0, 360}, kPanel,
                                    ui::shapes::VerticalFade());
  // Anchored to both top corners, the band takes the canvas's width, and its own width of 0 means
  // nothing is added to that. The height stays 360.
  ui::RectOf(band).SetAnchors({0, 1}, {1, 1});
  // With the pivot on the top edge, position 0 puts that edge at the top of the canvas and the
  // band hangs down from it.
  ui::RectOf(band).SetPivot({0.5f, 1.0f});
  // Replaces the panel colour passed at creation with a darker, less transparent one.
  band.SetColor(Color::Rgba8(20, 12, 6, 220));
  // The band is only decoration, so it must not catch touches meant for what lies behind it.
  band.SetRaycastTarget(false);

  ui::Text& title = Label("Title", root, {0.5f, 1.0f}, {0, -112}, {600, 96}, "CARROM", 80, kCream,
                          ui::TextAnchor::MiddleCenter, true);
  title.SetShadowOffset({0, -4});
  title.gameObject().AddComponent<ui::Animator>().SetTrigger("Play");
  Label("Subtitle", root, {0.5f, 1.0f}, {0, -168}, {640, 36},
        "Pocket your colour \u00b7 cover the queen", 26, kCreamDim, ui::TextAnchor::MiddleCenter);
  MakeChip(root, "CoinsChip", {1.0f, 1.0f}, {-110, -40}, kGold, "2,500");
  MakeChip(root, "TableChip", {0.0f, 1.0f}, {110, -40}, Color::Rgba8(200, 16, 46), "Table 500");

  auto& timer = GameObject::Create("TurnTimer", &root).AddComponent<DemoTurnTimer>();
  timer.cards[0] = MakePlayerCard(root, "You", {0.0f, 1.0f}, {183, -262},
                                  Color::Rgba8(245, 240, 228), "White \u00b7 9 left");
  timer.cards[1] = MakePlayerCard(root, "Computer", {1.0f, 1.0f}, {-183, -262},
                                  Color::Rgba8(40, 36, 34), "Black \u00b7 9 left");

  // Bottom: a column laid out from the bottom up by a vertical layout group.
  ui::RectTransform& column =
      ui::CreateRect("BottomColumn", root, {0.5f, 0.0f}, {0, 140}, {720, 250});
  column.SetAnchors({0, 0}, {1, 0});
  // Once the anchors span the canvas, the width counts as an addition to the canvas's width. The
  // 720 given at creation would make the column that much too wide, so it is set back to 0.
  column.SetSizeDelta({0, 250});
  auto& layout = column.gameObject().AddComponent<ui::VerticalLayoutGroup>();
  layout.SetChildAlignment(ui::TextAnchor::LowerCenter);
  // Lets the pill, the counter and the button keep their own widths of 560, 400 and 320.
  layout.SetChildControlWidth(false);
  layout.SetSpacing(14);
  // The children's heights 56, 44 and 96, two gaps of 14 and this padding of 24 add up to 248,
  // which just fits the column's 250. A further child or a taller one needs a taller column.
  layout.SetPadding({0, 0, 0, 24});
  Transform& col = column.transform();

  // The zero position here and on the column's other children doesn't matter, since the layout
  // group places them.
  ui::Image& pill = ui::CreateImage("StatusPill", col, {0.5f, 0.5f}, {0, 0}, {560, 56}, kPanel,
                                    ui::shapes::RoundedRect(28));
  Label("StatusText", pill.gameObject().transform(), {0.5f, 0.5f}, {0, 0}, {540, 50},
        "Your turn: drag the striker, then aim", 24, kCream, ui::TextAnchor::MiddleCenter);
  pill.gameObject().AddComponent<ui::Animator>().SetTrigger("Animate");

  // The starting text has to match the format and the initial count in DemoClickCounter, which
  // first writes the label on a click.
  ui::Text& clicks = Label("ClickCounter", col, {0.5f, 0.5f}, {0, 0}, {400, 44}, "Clicks: 0", 30,
                           kCream, ui::TextAnchor::MiddleCenter, true);
  auto& clicksAnimator = clicks.gameObject().AddComponent<ui::Animator>();

  ui::ButtonParts tap =
      ui::CreateButton("TapButton", col, {0.5f, 0.5f}, {0, 0}, {320, 96}, "TAP ME", kAccent);
  auto& sound = tap.background->gameObject().AddComponent<engine::audio::AudioSource>();
  sound.SetClip(engine::audio::AudioClip::LoadSound("turn_chime"));
  sound.SetVolume(0.8f);
  auto& counter = tap.background->gameObject().AddComponent<DemoClickCounter>();
  counter.button = tap.button;
  counter.label = &clicks;
  counter.pop = &clicksAnimator;
  counter.sound = &sound;
}

}  // namespace app
