/*
 * Carries a jammer from the finger to the board and takes it off again. OnDragStarted shows the
 * circles that Awake made and Setup placed; while they are visible, Update moves the drag image
 * and scales each circle by its distance from the finger. On release OnDragOver reads those scales
 * back and calls DrawJammer for the pockets that qualify. DrawJammer switches on the pocket's body
 * and adds a marker, whose OnDestroyed leads to OnJammerDestroyed, which switches the body off.
 * The count covers the opponent's board alone.
 */
#include "match/jammer_manager_script.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/jammer_script.h"

namespace match {

namespace {

namespace ui = engine::ui;
using engine::Vec2;

constexpr std::string_view kTag = "JAMMER";
// Laid-out circles start a little smaller than their pocket; they grow as the finger nears.
constexpr float kSetupScale = 0.75f;
// Circles and markers before they are laid over a pocket, canvas units.
constexpr float kDefaultSide = 60.0f;
const engine::Color kCircleColour = engine::Color::Rgba8(0xFF, 0xC8, 0x3D);
const engine::Color kJammerColour = engine::Color::Rgba8(0xD6, 0x2F, 0x2F);
const engine::Color kCounterColour = engine::Color::Rgba8(0xF4, 0xF1, 0xE6, 0xE0);

ui::Image& JammerImage(const std::string& name, engine::Transform& parent, float side) {
  ui::Image& image = ui::CreateImage(name, parent, {0.5f, 0.5f}, {0, 0}, Vec2(side), kJammerColour,
                                     ui::shapes::Circle(side));
  ui::CreateImage("Bar", image.transform(), {0.5f, 0.5f}, {0, 0}, Vec2(side * 0.55f, side * 0.16f),
                  engine::Color::White());
  return image;
}

// Touches pass through these pictures, so one lying under the finger does not block the UI beneath
// it.
void NoTouches(engine::GameObject& object) {
  object.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
}

// The lock is held while the flag is read, because the board may be stepping on its worker thread.
bool BodyEnabled(physics::CollisionScript& board, int index) {
  auto lock = board.LockBodies();
  return board.Jammers[static_cast<std::size_t>(index)]->IsEnabled();
}

void SetJammerBody(physics::CollisionScript& board, int index, bool standing) {
  // Both changes are made under one hold of the lock, so other code that takes it never finds the
  // body shown but not yet enabled.
  auto lock = board.LockBodies();
  physics::DiscPhysicsObjectScript& body = *board.Jammers[static_cast<std::size_t>(index)];
  body.SetVisible(standing);
  body.SetIsEnabled(standing);
}

}  // namespace

void JammerManagerScript::Awake() {
  // Without a UI root the circle list stays null, PocketCirclesVisible is false and Update has
  // nothing to do.
  if (links_.uiRoot == nullptr) return;
  for (int i = 0; i < kPockets; ++i) {
    ui::Image& circle =
        ui::CreateImage("PocketCircle" + std::to_string(i), *links_.uiRoot, {0.5f, 0.5f}, {0, 0},
                        Vec2(kDefaultSide), kCircleColour, ui::shapes::Ring(kDefaultSide, 6.0f));
    NoTouches(circle.gameObject());
    circle.gameObject().SetActive(false);
    pocketCirclesList[static_cast<std::size_t>(i)] = &ui::RectOf(circle);
  }
  ui::Image& drag = JammerImage("JammerDragImage", *links_.uiRoot, kDefaultSide);
  NoTouches(drag.gameObject());
  drag.gameObject().SetActive(false);
  JammerDragImage = &ui::RectOf(drag);
}

// The first circle answers for all four, since they are shown and hidden together.
bool JammerManagerScript::PocketCirclesVisible() const {
  return pocketCirclesList[0] != nullptr && pocketCirclesList[0]->gameObject().activeSelf();
}

void JammerManagerScript::SetPocketCirclesVisible(bool value) {
  for (ui::RectTransform* circle : pocketCirclesList)
    if (circle != nullptr) circle->gameObject().SetActive(value);
}

void JammerManagerScript::LayOver(ui::RectTransform& element, physics::CollisionScript& board,
                                  int index) {
  Vec2 centre;
  float side = 0.0f;
  // If the place cannot be told, the element keeps its old position and size.
  if (!links_.Locate || !links_.Locate(board, index, centre, side)) return;
  // The floor of 1 keeps the ratio below from dividing by zero. A marker going from 60 to 90 has a
  // ratio of 1.5, so its 78 unit counter becomes 117.
  const float old = std::max(element.sizeDelta().x, 1.0f);
  element.SetAnchoredPosition(centre);
  element.SetSizeDelta(Vec2(side));
  for (engine::Transform* child : element.transform().children()) {
    // Children keep their share of the element (the marker's bar and counter).
    if (auto* rect = child->gameObject().GetComponent<ui::RectTransform>())
      rect->SetSizeDelta(rect->sizeDelta() * (side / old));
  }
}

void JammerManagerScript::Setup() {
  if (links_.opponentBoard == nullptr) return;
  const int pockets =
      std::min<int>(kPockets, static_cast<int>(links_.opponentBoard->Jammers.size()));
  for (int i = 0; i < pockets; ++i) {
    ui::RectTransform* circle = pocketCirclesList[static_cast<std::size_t>(i)];
    if (circle == nullptr) continue;
    circle->gameObject().SetActive(true);
    circle->transform().SetLocalScale(engine::Vec3(kSetupScale));
    LayOver(*circle, *links_.opponentBoard, i);
    circle->gameObject().SetActive(false);
  }
}

void JammerManagerScript::OnDragStarted() {
  if (opponentJammersCount > 1) return;
  SetPocketCirclesVisible(true);
  if (JammerDragImage != nullptr) JammerDragImage->gameObject().SetActive(true);
}

float JammerManagerScript::CircleScale(float distance, float screenWidth) {
  // For a screen 1000 wide, a finger 200 or more away gives scale 1, 160 gives 1 / 0.8 = 1.25, and
  // about 133 or less gives the full 1.5. The 0.1 floor avoids a division by zero when the finger
  // is on the centre.
  const float near = std::clamp(distance / (0.2f * screenWidth), 0.1f, 1.0f);
  return std::clamp(1.0f / near, 0.5f, POCKET_CIRCLE_MAX_SCALE);
}

bool JammerManagerScript::Finger(Vec2& position, float& screenWidth) const {
  const engine::Input& input = gameObject().engine().input();
  const Vec2 screen = input.screenSize();
  const float scale =
      links_.canvas != nullptr ? std::max(links_.canvas->ScaleFactor(screen), 1e-6f) : 1.0f;
  // Pixels are measured from the screen's centre and then scaled: on a 1080 by 1920 screen with
  // factor 2, a pointer at (810, 960) becomes (135, 0) and the width 540.
  position = (input.pointerPosition() - screen * 0.5f) / scale;
  screenWidth = screen.x / scale;
  return screenWidth > 0.0f;
}

void JammerManagerScript::Update() {
  if (!PocketCirclesVisible()) return;
  Vec2 finger;
  float width = 0.0f;
  if (!Finger(finger, width)) return;
  // The circles follow the finger first, so that a release counts where it happens.
  if (JammerDragImage != nullptr) JammerDragImage->SetAnchoredPosition(finger);
  for (ui::RectTransform* circle : pocketCirclesList) {
    if (circle == nullptr) continue;
    const float d = glm::length(finger - circle->anchoredPosition());
    circle->transform().SetLocalScale(engine::Vec3(CircleScale(d, width)));
  }
  if (gameObject().engine().input().pointerUp()) OnDragOver();
}

void JammerManagerScript::OnDragOver() {
  // Hiding a circle leaves its scale alone, so the loop below can still read what Update last set.
  SetPocketCirclesVisible(false);
  if (JammerDragImage != nullptr) JammerDragImage->gameObject().SetActive(false);
  physics::CollisionScript* board = links_.opponentBoard;
  if (board == nullptr) return;
  const int pockets = std::min<int>(kPockets, static_cast<int>(board->Jammers.size()));
  for (int i = 0; i < pockets; ++i) {
    const ui::RectTransform* circle = pocketCirclesList[static_cast<std::size_t>(i)];
    // CircleScale clamps to this very constant, so a fully grown circle compares as equal and
    // passes.
    if (circle == nullptr || circle->transform().localScale().x < POCKET_CIRCLE_MAX_SCALE) continue;
    if (BodyEnabled(*board, i)) continue;  // that pocket is jammed already
    DrawJammer(*board, i);
  }
}

void JammerManagerScript::DrawJammer(physics::CollisionScript& board, int index) {
  if (index < 0 || index >= static_cast<int>(board.Jammers.size())) {
    engine::log::Warning(kTag, "no pocket {} to jam", index);
    return;
  }
  if (links_.uiRoot != nullptr) {
    ui::Image& image = JammerImage("Jammer", *links_.uiRoot, kDefaultSide);
    NoTouches(image.gameObject());
    ui::Image& counter = ui::CreateImage(
        "DurationCounter", image.transform(), {0.5f, 0.5f}, {0, 0}, Vec2(kDefaultSide * 1.3f),
        kCounterColour, ui::shapes::Ring(kDefaultSide * 1.3f, kDefaultSide * 0.12f));
    counter.SetType(ui::Image::Type::Filled);
    counter.SetFillMethod(ui::Image::FillMethod::Radial360);
    auto& marker = image.gameObject().AddComponent<JammerScript>(board, index);
    marker.DurationCounterImage = &counter;
    markers_ += marker.OnDestroyed.Subscribe(
        [this](physics::CollisionScript& b, int i) { OnJammerDestroyed(b, i); });
    LayOver(ui::RectOf(image), board, index);
  }
  SetJammerBody(board, index, true);
  // A jammer on this device's own board ends here: it blocks the pocket but touches neither the
  // count nor the stock.
  if (&board != links_.opponentBoard) return;
  ++opponentJammersCount;
  if (OnCountChanged.HasSubscribers()) OnCountChanged.Raise(opponentJammersCount);
  if (OnJammerAdded.HasSubscribers()) {
    OnJammerAdded.Raise();
    if (links_.SendJammer) links_.SendJammer(index);
  }
}

void JammerManagerScript::OnJammerDestroyed(physics::CollisionScript& board, int index) {
  SetJammerBody(board, index, false);
  if (&board != links_.opponentBoard) return;
  // The button compares the new count with its limit: with the default limit of 2, going from 2 to
  // 1 makes it usable again.
  opponentJammersCount = std::max(0, opponentJammersCount - 1);
  if (OnCountChanged.HasSubscribers()) OnCountChanged.Raise(opponentJammersCount);
}

void JammerManagerScript::Reset() {
  // Only the stock is affected, through the button's handler; standing jammers and their count
  // stay as they are.
  if (OnReset.HasSubscribers()) OnReset.Raise();
}

}  // namespace match
