/*
 * Each builder assembles one overlay under the canvas: a root rect, the images and text below it,
 * and a script component on the root whose public fields are pointed at those parts. The caller
 * gets the script back by reference and drives the overlay through it. BoldText and Overlay supply
 * the shared text style and the full-canvas root. Nothing is kept between calls, so calling a
 * builder twice makes two separate overlays.
 */
#include "screens/match_overlays_builder.h"

#include "engine/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/disc_popup_script.h"
#include "screens/error_bar_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/queen_animation_script.h"
#include "screens/status_message_script.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// `position` counts from the parent's centre, because the anchor is fixed at 0.5, 0.5.
ui::Text& BoldText(const std::string& name, engine::Transform& parent, Vec2 position, Vec2 size,
                   const std::string& text, float fontSize, Color color) {
  ui::Text& t = ui::CreateText(name, parent, {0.5f, 0.5f}, position, size, text, fontSize, color);
  t.SetFontStyle(ui::FontStyle::Bold);
  t.SetShadowColor(Color::Black().WithAlpha(0.45f));
  t.SetRaycastTarget(false);
  return t;
}

// An element stretched over the whole canvas that lets the pointer through.
ui::RectTransform& Overlay(const std::string& name, engine::Transform& canvas) {
  ui::RectTransform& root = ui::CreateRect(name, canvas, {0, 0}, {0, 0}, {0, 0});
  root.Stretch();
  // The group's setting reaches the children too, so parts placed under the root later also let
  // the pointer through.
  root.gameObject().AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  return root;
}

}  // namespace

ErrorBarScript& BuildErrorBar(engine::Transform& canvas, Vec2 position) {
  constexpr Vec2 size{660, 84};
  ui::RectTransform& root = ui::CreateRect("ErrorBar", canvas, {0, 0}, position, size);
  // Background and text both start at alpha 0, so the bar stays invisible until both alphas are
  // raised.
  ui::Image& bg = ui::CreateImage("BG", root.transform(), {0.5f, 0.5f}, {0, 0}, size,
                                  theme::kDanger.WithAlpha(0.0f), ui::shapes::RoundedRect(24));
  bg.SetType(ui::Image::Type::Sliced);
  bg.SetRaycastTarget(false);
  // The text box is the bar less 32 by 8, so 628 by 76: 16 units stay clear at each side and 4
  // above and below.
  ui::Text& text = BoldText("ErrorText", root.transform(), {0, 0}, size - Vec2(32, 8), "",
                            theme::kSmallSize + 2, theme::kCream.WithAlpha(0.0f));
  auto& bar = root.gameObject().AddComponent<ErrorBarScript>();
  bar.BG = &bg;
  bar.ErrorText = &text;
  return bar;
}

StatusMessageScript& BuildStatusLine(engine::Transform& canvas, Vec2 position) {
  constexpr Vec2 size{520, 64};
  ui::RectTransform& root = ui::CreateRect("StatusMessage", canvas, {0, 0}, position, size);
  // The script is added before the parts because the text below takes its first colour from
  // status.YellowColor.
  auto& status = root.gameObject().AddComponent<StatusMessageScript>();
  // A corner of 32 is half the height of 64, which rounds the ends fully.
  ui::Image& pill = ui::CreateImage("Line", root.transform(), {0.5f, 0.5f}, {0, 0}, size, theme::kPanel,
                                    ui::shapes::RoundedRect(32));
  pill.SetType(ui::Image::Type::Sliced);
  // The text is a child of the pill, so deactivating the object stored in status.Line hides the
  // message along with its background.
  ui::Text& text = BoldText("Message", pill.transform(), {0, 0}, size - Vec2(24, 4), "-", theme::kBodySize,
                            status.YellowColor);
  status.Line = &pill.gameObject();
  status.MessageText = &text;
  status.TextAnimator = &text.gameObject().AddComponent<ui::Animator>();
  return status;
}

DiscPopupScript& BuildDiscPopup(engine::Transform& canvas) {
  constexpr Vec2 size{440, 280};
  constexpr float discSize = 120;
  ui::RectTransform& root = ui::CreateRect("DiscPopup", canvas, {0.5f, 0.5f}, {0, 40}, size);
  auto& group = root.gameObject().AddComponent<ui::CanvasGroup>();
  // Set once on the root, this covers the shadow, card and disc, which get no raycast setting of
  // their own.
  group.SetBlocksRaycasts(false);
  // The shadow is 480 by 320, 20 units past the card on each side; lowered by 8, it shows 12 above
  // the card and 28 below.
  ui::CreateImage("Shadow", root.transform(), {0.5f, 0.5f}, {0, -8}, size + Vec2(40), Color::Black().WithAlpha(0.5f),
                  ui::shapes::SoftRect(40, 20))
      .SetType(ui::Image::Type::Sliced);
  ui::Image& card = ui::CreateImage("Card", root.transform(), {0.5f, 0.5f}, {0, 0}, size, theme::kPanelSolid,
                                    ui::shapes::RoundedRect(36));
  card.SetType(ui::Image::Type::Sliced);
  // Measured from the card's centre, the caption spans 63 to 113 and the disc -94 to 26, inside a
  // card that spans -140 to 140. A larger font or disc has to fit the 37 units between them.
  ui::Text& caption = BoldText("DisplayText", root.transform(), {0, 88}, {400, 50}, "Your colour",
                               theme::kHeadingSize - 6, theme::kCream);
  ui::Image& disc = ui::CreateImage("Disc", root.transform(), {0.5f, 0.5f}, {0, -34}, Vec2(discSize), Color::White());
  auto& popup = root.gameObject().AddComponent<DiscPopupScript>();
  popup.canvasGroup = &group;
  popup.DiscImage = &disc;
  popup.displayText = &caption;
  popup.WhiteDisc = MakePieceSprite(engine::PieceLook::White, discSize);
  popup.BlackDisc = MakePieceSprite(engine::PieceLook::Black, discSize);
  // The disc was created without a sprite, so it gets the white one here and has a picture before
  // a colour is chosen.
  disc.SetSprite(popup.WhiteDisc);
  return popup;
}

QueenAnimationScript& BuildQueenAnimation(engine::Transform& canvas) {
  ui::RectTransform& root = Overlay("QueenAnimation", canvas);
  // Rays and queen share the centre {0, 60}, so the rays reach 210 units past the picture on each
  // side; move both together.
  ui::RectTransform& rays = ui::CreateRect("Rays", root.transform(), {0.5f, 0.5f}, {0, 60}, {620, 620});
  auto& raysGraphic = rays.gameObject().AddComponent<QueenRaysGraphic>();
  raysGraphic.SetColor(theme::kGold.WithAlpha(0.55f));
  raysGraphic.SetRaycastTarget(false);
  ui::Image& queen = ui::CreateImage("QueenImage", root.transform(), {0.5f, 0.5f}, {0, 60}, {200, 200},
                                     Color::White(), MakeQueenSprite(200));
  queen.SetRaycastTarget(false);
  auto& animation = root.gameObject().AddComponent<QueenAnimationScript>();
  animation.QueenImage = &queen;
  animation.Rays = &raysGraphic;
  return animation;
}

}  // namespace screens
