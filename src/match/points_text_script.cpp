// PointsTextScript: appear, hold, disappear.
#include "match/points_text_script.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"

namespace match {

namespace {
// Each is multiplied by the frame time to give the share of the remaining distance covered: at
// 0.02 seconds, 7 moves the scale 14% closer.
constexpr float kAppearAlpha = 5.0f;  // lerp factors per second
constexpr float kAppearScale = 7.0f;
constexpr float kExitFactor = 10.0f;
// A lerp by a fraction only nears its target, so both phases end at a threshold instead of waiting
// for the exact value.
constexpr float kHoldAt = 0.95f;    // of maxScale
constexpr float kGoneBelow = 0.1f;  // alpha
constexpr float kMultiplierHold = 2.0f;
}  // namespace

void PointsTextScript::SetText(std::string value) {
  text_ = std::move(value);
  if (textField != nullptr) textField->SetText(text_);
  if (ShadowTextField != nullptr) ShadowTextField->SetText(text_);
}

void PointsTextScript::SetBGSpriteIndex(int index) {
  if (TextColors.empty() || textField == nullptr) return;
  const int n = static_cast<int>(TextColors.size());
  // The double modulo keeps negative indices in range: with four colours, -1 picks entry 3 and 5
  // picks entry 1.
  textField->SetColor(TextColors[static_cast<std::size_t>(((index % n) + n) % n)]);
}

void PointsTextScript::SetShowMultiplierImage(bool value) {
  if (MultiplierImage != nullptr) MultiplierImage->SetActive(value);
  // Hiding the badge does not shorten the hold; the limit returns to its default when the hold
  // ends.
  if (value) waitCounterLimit = kMultiplierHold;
}

// Applied at once, so the popup is not left at full size until the next Update. The phase flags
// are not touched: a new popup already has bStart set.
void PointsTextScript::Show() {
  SetAlpha(0.0f);
  scale_ = 0.0f;
  Apply();
}

float PointsTextScript::Alpha() const {
  return group != nullptr ? group->alpha() : 1.0f;
}

void PointsTextScript::SetAlpha(float alpha) {
  if (group != nullptr) group->SetAlpha(alpha);
}

// The flags form a chain: bStart leads to bWait here, FixedUpdate turns bWait into bExit, and
// bExit ends in destruction. At 0.02 seconds a frame, growth from 0 passes 0.95 after 20 frames,
// with alpha near 0.88; it stays there through the hold, as neither branch runs. The exit then
// takes about 10 frames to bring alpha below 0.1.
void PointsTextScript::Update() {
  const float dt = engine::Time::deltaTime();
  if (bStart) {
    SetAlpha(engine::math::Lerp(Alpha(), 1.0f, kAppearAlpha * dt));
    scale_ = engine::math::Lerp(scale_, maxScale, kAppearScale * dt);
    if (scale_ > kHoldAt * maxScale) {
      bStart = false;
      bWait = true;
    }
  } else if (bExit) {
    SetAlpha(engine::math::Lerp(Alpha(), 0.0f, kExitFactor * dt));
    scale_ = engine::math::Lerp(scale_, 0.0f, kExitFactor * dt);
    if (Alpha() < kGoneBelow) {
      bExit = false;
      engine::Destroy(gameObject());
    }
  }
  Apply();
}

void PointsTextScript::FixedUpdate() {
  if (!bWait) return;
  // Counted in fixed steps, so the hold does not depend on the frame rate: with steps of 0.02
  // seconds, 0.75 is reached on about the 38th.
  waitCounter += engine::Time::fixedDeltaTime();
  if (waitCounter < waitCounterLimit) return;
  waitCounter = 0.0f;
  waitCounterLimit = defaultWaitCounterLimit;
  bWait = false;
  bExit = true;
}

void PointsTextScript::Apply() {
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
    rect->SetPresentationScale(scale_);
  }
}

// If Show is not called, the scale is already at its maximum, so the first Update goes straight to
// the hold.
PointsTextScript& CreatePointsPopup(engine::Transform& parent, engine::Vec2 position) {
  namespace ui = engine::ui;
  const engine::Vec2 size(PointsTextScript::kPopupWidth, PointsTextScript::kPopupHeight);
  ui::RectTransform& root = ui::CreateRect("PointsPopup", parent, {0.5f, 0.5f}, position, size);
  engine::GameObject& object = root.gameObject();
  auto& group = object.AddComponent<ui::CanvasGroup>();
  // Keeps the popup from catching touches meant for what lies under it.
  group.SetBlocksRaycasts(false);

  constexpr float kFont = 52.0f;
  ui::Text& shadow = ui::CreateText("Shadow", object.transform(), {0.5f, 0.5f}, {3.0f, -4.0f}, size,
                                    "", kFont, engine::Color::Rgba8(0x1A, 0x10, 0x08, 200));
  shadow.SetFontStyle(ui::FontStyle::Bold);
  shadow.SetHorizontalOverflow(ui::Text::HorizontalOverflow::Overflow);
  ui::Text& text = ui::CreateText("Text", object.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size, "",
                                  kFont, engine::Color::White());
  text.SetFontStyle(ui::FontStyle::Bold);
  text.SetHorizontalOverflow(ui::Text::HorizontalOverflow::Overflow);

  // Badges beside the text: a golden one for a multiplier, a grey one for its reset.
  // Wide enough for "MULTIPLIER" in the bold caption.
  constexpr engine::Vec2 kBadge{160.0f, 34.0f};
  // The caption is a child of the image, so switching the image's object off or on takes the
  // caption with it. That object is what the popup stores for toggling.
  auto badge = [&](const char* name, const char* caption, engine::Color color) {
    ui::Image& image = ui::CreateImage(name, object.transform(), {0.5f, 0.5f}, {0.0f, -52.0f},
                                       kBadge, color, ui::shapes::RoundedRect(17.0f));
    ui::CreateText("Caption", image.gameObject().transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kBadge,
                   caption, 22.0f, engine::Color::Rgba8(0x2B, 0x1A, 0x05))
        .SetFontStyle(ui::FontStyle::Bold);
    image.gameObject().SetActive(false);
    return &image.gameObject();
  };

  auto& popup = object.AddComponent<PointsTextScript>();
  // These pointers refer to parts of the popup's own object tree.
  popup.textField = &text;
  popup.ShadowTextField = &shadow;
  popup.group = &group;
  popup.TextColors = {engine::Color::White(), engine::Color::Rgba8(0xFF, 0xD5, 0x4A),
                      engine::Color::Rgba8(0x7C, 0xE8, 0x8E),
                      engine::Color::Rgba8(0xFF, 0x7A, 0x5C)};
  popup.MultiplierImage = badge("Multiplier", "MULTIPLIER", engine::Color::Rgba8(0xFF, 0xC8, 0x3D));
  popup.MultiplierResetImage =
      badge("MultiplierReset", "RESET", engine::Color::Rgba8(0xB8, 0xBC, 0xC4));
  return popup;
}

}  // namespace match
