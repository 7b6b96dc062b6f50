/*
 * Creates the jammer manager and a round button made of stacked images, and returns pointers to
 * both scripts. The manager is built first because the button's script takes a reference to it.
 * Every part of the button hangs from its face, so moving the face moves them all, and their sizes
 * are fractions of the face's side.
 */
#include "screens/jammer_button_builder.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/jammer_button_script.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {
namespace ui = engine::ui;
using engine::Vec2;

constexpr float kButtonSide = 84.0f;
constexpr float kBadgeSide = 36.0f;
}  // namespace

JammerParts BuildJammers(match::JammerManagerScript::Links links, engine::Transform& buttonParent,
                         Vec2 buttonAt) {
  JammerParts parts;
  // Read before `links` is moved into the manager below.
  engine::Transform* uiRoot = links.uiRoot;
  engine::GameObject& managerObject = engine::GameObject::Create("JammerManager", uiRoot);
  parts.manager = &managerObject.AddComponent<match::JammerManagerScript>(std::move(links));

  ui::Image& face =
      ui::CreateImage("JammerButton", buttonParent, {0, 0}, buttonAt, Vec2(kButtonSide),
                      engine::Color::White(), ui::shapes::Circle(kButtonSide));
  // At 0.8 of 84 the red disc is 67.2 across, which leaves a white rim of 8.4 around it.
  ui::CreateImage("JammerSign", face.transform(), {0.5f, 0.5f}, {0, 0}, Vec2(kButtonSide * 0.8f),
                  engine::Color::Rgba8(0xD6, 0x2F, 0x2F), ui::shapes::Circle(kButtonSide * 0.8f));
  ui::CreateImage("JammerBar", face.transform(), {0.5f, 0.5f}, {0, 0},
                  Vec2(kButtonSide * 0.46f, kButtonSide * 0.13f), engine::Color::White());
  // The badge's centre is 30.24 right of and above the face's centre. With half its side of 18 it
  // reaches 48.24, a little past the face's edge at 42.
  ui::Image& badge =
      ui::CreateImage("JammerCountBadge", face.transform(), {0.5f, 0.5f},
                      Vec2(kButtonSide * 0.36f, kButtonSide * 0.36f), Vec2(kBadgeSide),
                      theme::kGold, ui::shapes::Circle(kBadgeSide));
  // Empty until SetCount runs at the end.
  ui::Text& counter =
      ui::CreateText("CounterText", badge.transform(), {0.5f, 0.5f}, {0, 0}, Vec2(kBadgeSide), "",
                     theme::kSmallSize, engine::Color::Rgba8(0x10, 0x1A, 0x1C));
  // Centred 55.44 below the face's centre, so most of its 30 units of height lie under the face.
  ui::Text& caption =
      ui::CreateText("JammerCaption", face.transform(), {0.5f, 0.5f}, {0, -kButtonSide * 0.66f},
                     Vec2(140, 30), "JAMMER", theme::kSmallSize * 0.8f, engine::Color::White());
  caption.SetColor(theme::kGold);

  auto& button = face.gameObject().AddComponent<ui::Button>();
  // The face is both the image the button acts on and the one given to the script below.
  button.SetTargetGraphic(&face);
  auto& script = face.gameObject().AddComponent<match::JammerButtonScript>(*parts.manager);
  script.CounterText = &counter;
  script.JammerButtonImage = &face;
  // Comes after the counter and the image are linked, so the first count has its widgets; it
  // starts from the script's own TotalCount.
  script.SetCount(script.TotalCount);
  parts.button = &script;
  return parts;
}

}  // namespace screens
