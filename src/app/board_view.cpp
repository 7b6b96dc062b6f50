/*
 * Creates what is seen and touched of a board whose physics bodies already exist: camera, table,
 * surface, disc looks, aim lines, trail and touch regions. Building the view comes first, because
 * it places the camera and measures the pixels per scene unit from which the other dressing
 * functions size their textures. Looks and shadows are children of their bodies and so move with
 * them. The view also owns the striker's trail effect, to which the striker holds only a plain
 * pointer, so it must be kept while the striker is in use.
 */
#include "app/board_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/board_texture.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/disc_renderer.h"
#include "engine/render/disc_texture.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_trail.h"
#include "engine/render/quad_renderer.h"
#include "physics/collision_script.h"
#include "shot/arrow_script.h"
#include "shot/drag_script.h"
#include "shot/hit_region_script.h"
#include "shot/shot_views.h"
#include "shot/striker_script.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Vertical angle in degrees. The tangent of its half, about 0.364, times the camera's height is
// half of the visible height at the board.
constexpr float kCameraFov = 40.0f;

// Keeps the whole board inside its band of the portrait screen at any window shape,
// looking straight down from seat 0's side: +x (the far side) is up on the screen.
class BoardCamera : public engine::Component {
 public:
  // The half size is in scene units, the band in fractions of the screen with 0.5 as the middle.
  // The band must have a width and a height above zero, since Fit divides by both.
  BoardCamera(float halfSize, BoardBand band) : half_(halfSize), band_(band) {}
  void Fit() {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (camera == nullptr) return;
    const float t = std::tan(kCameraFov * 0.5f * engine::math::kDeg2Rad);
    const float aspect = camera->aspect();
    // Each term is the height at which the board just fills the band in one direction, and the
    // larger one fits both. With a half size of 10, an aspect of 0.5, the full width and 0.6 of
    // the height, the width asks for about 55 and the height for about 45.8, so the camera goes to
    // 55.
    const float height = std::max(half_ / (t * aspect * (band_.right - band_.left)),
                                  half_ / (t * (band_.top - band_.bottom)));
    // Shift the view so the board's centre lands in the middle of its band. Up on the
    // screen is +x; right on the screen is -z.
    const float up = ((band_.top + band_.bottom) * 0.5f - 0.5f) * 2.0f * height * t;
    const float right = ((band_.left + band_.right) * 0.5f - 0.5f) * 2.0f * height * t * aspect;
    // The camera moves against the wanted shift. For a band centred at 0.6 of the height it goes
    // towards -x, which makes the board appear higher; a shift to the right needs +z, because
    // right on the screen is -z.
    transform().SetPosition(Vec3(-up, height, right));
  }

 protected:
  void Awake() override { Fit(); }
  // Repeated each frame because the aspect changes with the window. While enabled, this overwrites
  // a position set by other code.
  void Update() override { Fit(); }

 private:
  float half_;
  BoardBand band_;
};

// Shows a body's drawn look (disc and shadow) only while the body itself is shown, so a
// pocketed disc disappears once it has sunk.
class BodyLook : public engine::Component {
 public:
  BodyLook(physics::DiscPhysicsObjectScript& body, engine::DiscRenderer& disc, engine::Renderer& shadow)
      : body_(body), disc_(disc), shadow_(shadow) {}

 protected:
  void Update() override {
    const bool shown = body_.Visible();
    disc_.SetEnabled(shown);
    // The shadow goes as soon as the body counts as potted, while the disc can still be seen
    // sinking.
    shadow_.SetEnabled(shown && !body_.IsPotted());
  }

 private:
  physics::DiscPhysicsObjectScript& body_;
  engine::DiscRenderer& disc_;
  engine::Renderer& shadow_;
};

// Without a parent the position is in the scene; with one it is relative to the parent, which is
// how the opponent's board reuses this.
engine::QuadRenderer& FlatQuad(const std::string& name, Vec3 position, float size,
                               engine::TexturePtr texture, int order, int subdivisions,
                               engine::Transform* parent = nullptr) {
  GameObject& object = GameObject::Create(name, parent);
  object.transform().SetLocalPosition(position);
  auto& quad = object.AddComponent<engine::QuadRenderer>();
  quad.SetSize(Vec2(size));
  quad.SetSubdivisions(subdivisions);
  quad.material().texture = std::move(texture);
  quad.SetSortingOrder(order);
  return quad;
}

engine::LineRenderer& Line(const std::string& name, float startWidth, float endWidth, Color start,
                           Color end, int order = kLineOrder) {
  GameObject& object = GameObject::Create(name);
  auto& line = object.AddComponent<engine::LineRenderer>();
  line.SetWidth(startWidth, endWidth);
  line.SetColors(start, end);
  line.SetCapVertices(4);
  line.SetSortingOrder(order);
  // Hidden from the start, so no line shows before there is an aim to draw.
  line.SetEnabled(false);
  return line;
}

engine::PieceLook LookOf(physics::DiscType type) {
  switch (type) {
    case physics::DiscType::White: return engine::PieceLook::White;
    case physics::DiscType::Queen: return engine::PieceLook::Queen;
    case physics::DiscType::Striker: return engine::PieceLook::Striker;
    default: return engine::PieceLook::Black;
  }
}

// Gives a body its drawn disc and shadow (the body's scene point is on the surface; the
// disc stands on it).
void DressBody(physics::DiscPhysicsObjectScript& body, const physics::BodyDefinition& def,
               const engine::TexturePtr& top, const engine::TexturePtr& shadowTexture) {
  GameObject& look = GameObject::Create(def.name + "Look", &body.transform());
  // Raised by half the thickness because the disc is placed by its centre: a disc 0.4 thick sits
  // at 0.2 and its underside touches the surface.
  look.transform().SetLocalPosition(Vec3(0, def.thickness * 0.5f, 0));
  auto& disc = look.AddComponent<engine::DiscRenderer>();
  disc.SetRadius(def.diameter * 0.5f);
  disc.SetHeight(def.thickness);
  disc.topMaterial().texture = top;
  disc.sideMaterial().color = engine::PieceSideColor(LookOf(def.type));
  disc.SetSortingOrder(kPieceOrder);

  GameObject& shade = GameObject::Create(def.name + "Shade", &body.transform());
  // The light comes from above the far-left corner, so shadows fall towards the player's right.
  shade.transform().SetLocalPosition(Vec3(-def.diameter * 0.1f, 0.002f, -def.diameter * 0.12f));
  auto& sprite = shade.AddComponent<engine::SpriteRenderer>();
  // Wider than the disc, so that a soft edge stays visible around it despite the offset. For a
  // diameter of 2 the shadow is 2.9 wide and shifted by 0.2 and 0.24.
  sprite.SetSize(Vec2(def.diameter * 1.45f));
  sprite.material().texture = shadowTexture;
  sprite.material().color = Color::White().WithAlpha(0.55f);
  sprite.SetSortingOrder(kShadowOrder);
  body.gameObject().AddComponent<BodyLook>(body, disc, sprite);
}

float StrikerDiameter(const physics::BoardScene& board) {
  // Converts the body's fixed-point radius once for all users, so that rings, ghost, trail and
  // touch strip are sized from the same number.
  return board.striker->OriginalRadius().ToFloat() * 2.0f;
}

}  // namespace

// The limits keep a tiny piece from getting an empty texture and a large surface from getting a
// huge one. A size of 0.1 at 20 pixels per unit rounds to 2 and is raised to 8.
int TexturePixels(float size, float pixelsPerUnit) {
  return std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 8, 4096);
}

BoardView BuildBoardView(engine::Engine& engine, const physics::BoardDefinition& def,
                         const physics::BoardScene& board, std::optional<BoardBand> band) {
  BoardView view;
  const Vec2 screen = engine.input().screenSize();

  // Camera: straight down, seat 0's side (-x) at the bottom of the screen.
  const float outer = def.surfaceSize + 2.0f * def.frameWidth;
  GameObject& cameraObject = GameObject::Create("MainCamera");
  // The first 90 degrees point the camera down, the second put +x at the top of the screen. The
  // signs in Fit depend on this orientation.
  cameraObject.transform().SetEulerAngles(Vec3(90, 90, 0));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetFieldOfView(kCameraFov);
  camera.SetNearClipPlane(0.5f);
  camera.SetFarClipPlane(200.0f);
  camera.SetBackgroundColor(Color::Rgba8(0x0C, 0x14, 0x15));
  auto& fit = cameraObject.AddComponent<BoardCamera>(outer * 0.5f + 0.035f * def.unitsPerMetre,
                                                     band.value_or(BoardBand{}));
  // Called here because the camera's height is read below to size every texture.
  fit.Fit();
  // Without a band the first placement stays only until the camera's owner moves it.
  if (!band) fit.SetEnabled(false);
  view.camera = &camera;

  // The table, the frame and the printed surface, textured at about their size on screen.
  const float cameraHeight = cameraObject.transform().position().y;
  // Measured at the distance of the board's surface, which lies at height 0.
  const float ppu = camera.PixelsPerUnitAt(cameraHeight);
  view.pixelsPerUnit = ppu;
  const float tableDrop = 0.04f * def.unitsPerMetre;
  // A screen without a height, which would divide by zero, counts as square.
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  // The visible extent is 2 times distance times tangent; 2.4 adds a fifth, which leaves room for
  // a camera shifted off the centre. At a distance of 50 that is about 43.7 instead of 36.4. The
  // aspect counts only above 1, since on a portrait screen the height is the longer side.
  const float tableSize = 2.4f * (cameraHeight + tableDrop) *
                          std::tan(kCameraFov * 0.5f * engine::math::kDeg2Rad) * std::max(1.0f, aspect);
  FlatQuad("Table", Vec3(0, -tableDrop, 0), tableSize,
           engine::MakeTableTexture(TexturePixels(tableSize, ppu * 0.5f), outer * 1.04f / tableSize,
                                    Vec2(0.012f, 0.016f)),
           kTableOrder, 8);
  // Lies a millimetre below the surface, so the two quads do not share a plane. The texture maker
  // takes its sizes in metres, hence the divisions.
  FlatQuad("Frame", Vec3(0, -0.001f * def.unitsPerMetre, 0), outer,
           engine::MakeBoardFrameTexture(outer / def.unitsPerMetre, def.surfaceSize / def.unitsPerMetre,
                                         TexturePixels(outer, ppu)),
           kFrameOrder, 16);
  engine::BoardMarkings markings;
  // The markings are in metres too: a surface of 14.8 units at 20 units per metre gives 0.74.
  markings.surface = def.surfaceSize / def.unitsPerMetre;
  FlatQuad("Surface", Vec3(0), def.surfaceSize,
           engine::MakeBoardSurfaceTexture(markings, TexturePixels(def.surfaceSize, ppu)), kSurfaceOrder, 16);

  const engine::TexturePtr shadowTexture = engine::MakeSoftShadowTexture(48);
  // Bodies and definitions are paired by index, so both lists must be in the same order. The loop
  // ends with the shorter one, and a disc without a definition gets no look.
  for (std::size_t i = 0; i < board.discs.size() && i < def.bodies.size(); ++i) {
    const physics::BodyDefinition& body = def.bodies[i];
    DressBody(*board.discs[i], body,
              engine::MakePieceTexture(LookOf(body.type), TexturePixels(body.diameter, ppu)), shadowTexture);
  }
  return view;
}

void DressJammers(const BoardView& view, const physics::BoardDefinition& def,
                  const physics::BoardScene& board) {
  const engine::TexturePtr shadowTexture = engine::MakeSoftShadowTexture(32);
  for (std::size_t i = 0; i < board.jammers.size() && i < def.jammers.size(); ++i) {
    // A copy, so the change of type stays out of the board's definition. The type only picks the
    // colour of the side here, as the top has its own texture.
    physics::BodyDefinition look = def.jammers[i];
    look.type = physics::DiscType::Black;
    engine::TexturePtr top =
        engine::MakeJammerTexture(TexturePixels(look.diameter, view.pixelsPerUnit));
    DressBody(*board.jammers[i], look, top, shadowTexture);
  }
}

void DressOpponentBoard(const BoardView& view, const physics::BoardDefinition& def,
                        const physics::BoardScene& board) {
  // The quads hang under this board's root, so they follow wherever it is moved or scaled.
  engine::Transform* root = &board.root->transform();
  const float outer = def.surfaceSize + 2.0f * def.frameWidth;
  // Drawn small: half the main board's texture density is plenty.
  const float ppu = view.pixelsPerUnit * 0.5f;
  FlatQuad(
      "OpponentFrame", Vec3(0, -0.001f * def.unitsPerMetre, 0), outer,
      engine::MakeBoardFrameTexture(outer / def.unitsPerMetre, def.surfaceSize / def.unitsPerMetre,
                                    TexturePixels(outer, ppu)),
      kFrameOrder, 8, root);
  engine::BoardMarkings markings;
  markings.surface = def.surfaceSize / def.unitsPerMetre;
  FlatQuad("OpponentSurface", Vec3(0), def.surfaceSize,
           engine::MakeBoardSurfaceTexture(markings, TexturePixels(def.surfaceSize, ppu)),
           kSurfaceOrder, 8, root);
  const engine::TexturePtr shadowTexture = engine::MakeSoftShadowTexture(32);
  for (std::size_t i = 0; i < board.discs.size() && i < def.bodies.size(); ++i) {
    const physics::BodyDefinition& body = def.bodies[i];
    DressBody(*board.discs[i], body,
              engine::MakePieceTexture(LookOf(body.type), TexturePixels(body.diameter, ppu)),
              shadowTexture);
  }
  // Jammers take their density from the view itself, so they are not halved like the other
  // textures here.
  DressJammers(view, def, board);
}

void DressStrikerAndArrow(BoardView& view, const physics::BoardDefinition& def,
                          const physics::BoardScene& board, shot::StrikerScript& striker,
                          shot::ArrowScript& arrow) {
  GameObject& strikerObject = board.striker->gameObject();
  const float strikerDiameter = StrikerDiameter(board);
  const float ppu = view.pixelsPerUnit;

  GameObject& error = GameObject::Create("StrikerErrorSymbol", &strikerObject.transform());
  error.transform().SetLocalPosition(Vec3(0, 0.004f, 0));
  auto& errorRing = error.AddComponent<engine::SpriteRenderer>();
  // Larger than the striker, so the red ring shows around its edge.
  errorRing.SetSize(Vec2(strikerDiameter * 1.55f));
  errorRing.material().texture = engine::MakeRingTexture(TexturePixels(strikerDiameter * 1.55f, ppu), 0.72f);
  errorRing.material().color = Color::Rgba8(0xFF, 0x3B, 0x30);
  errorRing.SetSortingOrder(kMarkerOrder);
  striker.StrikerErrorSymbol = &error;

  const float u = def.unitsPerMetre;
  // Widths are given in metres and scaled to the scene. This line grows from 2 to 12 mm and
  // becomes less transparent towards its end.
  auto& ownLine = Line("ArrowLine", 0.002f * u, 0.012f * u, Color::White().WithAlpha(0.25f),
                       Color::White().WithAlpha(0.95f));
  auto& path = Line("StrikerLineRenderer", 0.0032f * u, 0.0032f * u, Color::White().WithAlpha(0.9f),
                    Color::White().WithAlpha(0.55f));
  auto& strikerAfter = Line("StrikerAngleLineRenderer", 0.0055f * u, 0.003f * u,
                            Color::Rgba8(0x3F, 0xD0, 0xFF, 0xFF), Color::Rgba8(0x3F, 0xD0, 0xFF, 0xA0),
                            kGuideOrder);
  auto& discAfter = Line("DiscAngleLineRenderer", 0.0055f * u, 0.003f * u, Color::Rgba8(0xFF, 0x9A, 0x1F),
                         Color::Rgba8(0xFF, 0x9A, 0x1F, 0xA0), kGuideOrder);
  GameObject& ghost = GameObject::Create("SphereProjectionRenderer");
  auto& ghostDisc = ghost.AddComponent<engine::DiscRenderer>();
  // Has the striker's own radius, so the outline covers just what the striker would cover. The
  // side is fully transparent, which leaves only the ring on top to be seen.
  ghostDisc.SetRadius(strikerDiameter * 0.5f);
  ghostDisc.SetHeight(0.004f * u);
  ghostDisc.topMaterial().texture = engine::MakeRingTexture(TexturePixels(strikerDiameter, ppu), 0.8f);
  ghostDisc.topMaterial().color = Color::White().WithAlpha(0.85f);
  ghostDisc.sideMaterial().color = Color::White().WithAlpha(0.0f);
  ghostDisc.SetSortingOrder(kGhostOrder);
  ghost.SetActive(false);
  // On an object of its own: the arrow's object is hidden with the arrow.
  auto& lines = GameObject::Create("ArrowLinesView").AddComponent<shot::ArrowLinesView>();
  lines.arrow = &arrow;
  lines.ownLine = &ownLine;
  lines.pathLine = &path;
  lines.strikerAngleLine = &strikerAfter;
  lines.discAngleLine = &discAfter;
  lines.ghost = &ghost;

  // The striker's trail while it runs.
  GameObject& trailObject = GameObject::Create("StrikerTrail", &strikerObject.transform());
  trailObject.transform().SetLocalPosition(Vec3(0, 0.003f * u, 0));
  auto& trail = trailObject.AddComponent<engine::ParticleTrail>();
  trail.material().texture = engine::MakeSoftDotTexture(32);
  trail.SetSize(strikerDiameter * 0.9f, strikerDiameter * 0.2f);
  trail.SetSpacing(0.003f * u);
  trail.SetLifetime(0.4f);
  trail.SetColors({Color::Rgba8(0xFF, 0xE0, 0x80, 0x90), Color::Rgba8(0xFF, 0x90, 0x30, 0x50),
                   Color::Rgba8(0xFF, 0x50, 0x20, 0x00)});
  trail.SetSortingOrder(kTrailOrder);
  // Replacing the effect frees the old one, so the striker's pointer has to be set again right
  // after it, as the next line does. Moving the view is harmless, because the effect stays at its
  // address.
  view.trail = std::make_unique<shot::ParticleTrailEffect>(trail);
  striker.particleSystem = view.trail.get();
  striker.IsTrail = true;  // the shot plays it, the reset stops it
}

void AddTouchRegions(const physics::BoardDefinition& def, const physics::BoardScene& board,
                     shot::StrikerScript& striker, shot::TouchContext& touch) {
  const float outer = def.surfaceSize + 2.0f * def.frameWidth;
  const float strikerDiameter = StrikerDiameter(board);
  // The first seat and both range points are used unchecked and must exist.
  const Vec3 seat0 = board.seats[0]->transform().position();
  // Only z counts, as the baseline runs along it, and the absolute value makes the order of the
  // two points irrelevant: -5 and 5 give 10.
  const float baselineLength = std::fabs(board.strikerRangePoint2->transform().position().z -
                                         board.strikerRangePoint1->transform().position().z);
  GameObject& strikerRegion = GameObject::Create("StrikerHitRegion");
  strikerRegion.transform().SetPosition(Vec3(seat0.x, 0.3f, seat0.z));
  // One striker diameter is added at each end, so the striker can still be grabbed at the end of
  // its range. A diameter of 0.8 and a baseline of 10 give a strip of 1.44 by 11.6.
  strikerRegion.AddComponent<engine::BoxCollider>().SetSize(
      Vec3(strikerDiameter * 1.8f, 0.1f, baselineLength + strikerDiameter * 2.0f));
  auto& drag = strikerRegion.AddComponent<shot::DragScript>(touch);
  striker.HitRegion = &drag;
  GameObject& aimRegion = GameObject::Create("AimHitRegion");
  // Lower than the striker's strip: this box ends at a height of 0.15 and the strip begins at
  // 0.25, so a ray from the camera above meets the strip first where they overlap.
  aimRegion.transform().SetPosition(Vec3(0, 0.1f, 0));
  // Reaches well past the frame, so an aiming touch may also lie beside the board.
  aimRegion.AddComponent<engine::BoxCollider>().SetSize(Vec3(outer * 1.6f, 0.1f, outer * 1.6f));
  aimRegion.AddComponent<shot::HitRegionScript>(touch);
}

engine::SpriteRenderer& AddStrikerRing(const BoardView& view, const physics::BoardScene& board,
                                       const std::string& name, float relativeSize, Color color) {
  const float size = StrikerDiameter(board) * relativeSize;
  GameObject& ringObject = GameObject::Create(name, &board.striker->gameObject().transform());
  // A little below the error ring at 0.004, which has the same sorting order, so the two do not
  // share a plane.
  ringObject.transform().SetLocalPosition(Vec3(0, 0.003f, 0));
  auto& ring = ringObject.AddComponent<engine::SpriteRenderer>();
  ring.SetSize(Vec2(size));
  ring.material().texture = engine::MakeRingTexture(TexturePixels(size, view.pixelsPerUnit), 0.8f);
  ring.material().color = color;
  ring.SetSortingOrder(kMarkerOrder);
  return ring;
}

}  // namespace app
