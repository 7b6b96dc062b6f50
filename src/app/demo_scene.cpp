#include "app/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/demo_ui.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/board_texture.h"
#include "engine/render/camera.h"
#include "engine/render/disc_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_trail.h"
#include "engine/render/quad_renderer.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::PieceLook;
using engine::Vec3;

namespace {

using namespace demo;

// Draw order of the layers of the scene, bottom to top.
enum Order {
  kTableOrder = -50,
  kFrameOrder = -30,
  kSurfaceOrder = -20,
  kPieceShadowOrder = -12,
  kRingOrder = -11,
  kLineOrder = -10,
  kTrailOrder = -9,
  kPieceOrder = 0,
};

constexpr float kBaselineOuter = kSurface * 0.5f - 0.1015f * kUnitsPerMetre;
constexpr float kBaselineInner = kBaselineOuter - 0.0318f * kUnitsPerMetre;
constexpr float kStrikerZ = -(kBaselineOuter + kBaselineInner) * 0.5f;
constexpr float kCameraFov = 40.0f;
constexpr float kViewMargin = 0.035f * kUnitsPerMetre;  // around the frame
constexpr float kTableDrop = 0.04f * kUnitsPerMetre;   // the table's top below the playing surface

// Keeps the whole board in view at any window shape, looking straight down.
class FitBoardCamera : public engine::Component {
 public:
  static float HeightFor(float aspect) {
    const float half = kSurface * 0.5f + kFrameWidth + kViewMargin;
    const float t = std::tan(kCameraFov * 0.5f * engine::math::kDeg2Rad);
    return std::max(half / (t * aspect), half / t);
  }

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (camera != nullptr) transform().SetPosition(Vec3(0, HeightFor(camera->aspect()), 0));
  }
};

// Slides the striker along its baseline as a player placing it would, and keeps the
// arrow and the preview aimed at one man of the formation.
class StrikerPlacementDemo : public engine::Component {
 public:
  StrikerPlacementDemo(engine::LineRenderer& arrow, engine::LineRenderer& path,
                       engine::LineRenderer& after, engine::ParticleTrail& trail, Vec3 target)
      : arrow_(arrow), path_(path), after_(after), trail_(trail), target_(target) {}

 protected:
  void Start() override {
    trail_.Play();
    Place(0.0f);
  }
  void Update() override { Place(static_cast<float>(gameObject().engine().time().time)); }

 private:
  void Place(float t) {
    const float reach = (0.47f * 0.5f - 0.025f) * kUnitsPerMetre;
    Vec3 striker(reach * std::sin(t * 0.9f + 0.5f), kStrikerThickness * 0.5f, kStrikerZ);
    transform().SetPosition(striker);
    Vec3 flat(striker.x, 0.0f, striker.z);
    const Vec3 dir = engine::math::Normalized(Vec3(target_.x, 0, target_.z) - flat);
    const float lift = 0.0006f * kUnitsPerMetre;
    // The arrow is drawn behind the striker, pointing along the shot.
    const Vec3 tail = flat - dir * 0.75f + Vec3(0, lift, 0);
    arrow_.SetPositions(std::vector<Vec3>{tail, flat - dir * (kStrikerDiameter * 0.6f) + Vec3(0, lift, 0)});
    // The preview runs to where the striker would touch the man, then the man's path.
    const Vec3 contact = Vec3(target_.x, 0, target_.z) - dir * ((kStrikerDiameter + kManDiameter) * 0.5f);
    path_.SetPositions(std::vector<Vec3>{flat + Vec3(0, lift, 0), contact + Vec3(0, lift, 0)});
    const Vec3 away = engine::math::Normalized(Vec3(target_.x, 0, target_.z) - contact);
    after_.SetPositions(std::vector<Vec3>{Vec3(target_.x, lift, target_.z),
                                          Vec3(target_.x, lift, target_.z) + away * 0.75f});
  }

  engine::LineRenderer& arrow_;
  engine::LineRenderer& path_;
  engine::LineRenderer& after_;
  engine::ParticleTrail& trail_;
  Vec3 target_;
};

// A highlight ring that breathes around the striker.
class PulsingRing : public engine::Component {
 protected:
  void Update() override {
    const float t = static_cast<float>(gameObject().engine().time().time);
    const float k = 0.5f + 0.5f * std::sin(t * 4.0f);
    transform().SetLocalScale(Vec3(1.0f + 0.12f * k));
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) r->material().SetAlpha(0.55f + 0.4f * k);
  }
};

int TexturePixels(float worldSize, float pixelsPerUnit) {
  return std::clamp(static_cast<int>(std::lround(worldSize * pixelsPerUnit)), 8, 4096);
}

// The width in whole pixels that a square of `size` lying flat at `center` covers on
// screen: a texture of exactly this size is drawn texel for pixel.
int OnScreenPixels(const engine::Camera& camera, Vec3 center, float size) {
  const float left = camera.WorldToScreenPoint(center - Vec3(size * 0.5f, 0, 0)).x;
  const float right = camera.WorldToScreenPoint(center + Vec3(size * 0.5f, 0, 0)).x;
  return std::clamp(static_cast<int>(std::round(right) - std::round(left)), 8, 4096);
}

engine::QuadRenderer& AddQuad(const std::string& name, Vec3 position, float size,
                              engine::TexturePtr texture, int order, int subdivisions) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetPosition(position);
  auto& quad = object.AddComponent<engine::QuadRenderer>();
  quad.SetSize(engine::Vec2(size));
  quad.SetSubdivisions(subdivisions);
  quad.material().texture = std::move(texture);
  quad.SetSortingOrder(order);
  return quad;
}

GameObject& AddPiece(const std::string& name, const DemoPiece& piece, engine::TexturePtr top,
                     const engine::TexturePtr& shadow) {
  const bool striker = piece.look == PieceLook::Striker;
  const float diameter = striker ? kStrikerDiameter : kManDiameter;
  const float thickness = striker ? kStrikerThickness : kManThickness;
  GameObject& object = GameObject::Create(name);
  object.transform().SetPosition(piece.position);
  auto& disc = object.AddComponent<engine::DiscRenderer>();
  disc.SetRadius(diameter * 0.5f);
  disc.SetHeight(thickness);
  disc.topMaterial().texture = std::move(top);
  disc.sideMaterial().color = engine::PieceSideColor(piece.look);
  disc.SetSortingOrder(kPieceOrder);

  // The shadow lies on the board, a little towards the bottom-right of the light.
  GameObject& shade = GameObject::Create("Shadow", &object.transform());
  shade.transform().SetLocalPosition(Vec3(0.0035f, 0, -0.0045f) * kUnitsPerMetre +
                                     Vec3(0, -thickness * 0.5f + 0.001f, 0));
  auto& sprite = shade.AddComponent<engine::SpriteRenderer>();
  sprite.SetSize(engine::Vec2(diameter * 1.45f));
  sprite.material().texture = shadow;
  sprite.material().color = Color::White().WithAlpha(0.55f);
  sprite.SetSortingOrder(kPieceShadowOrder);
  return object;
}

engine::LineRenderer& AddLine(const std::string& name, float startWidth, float endWidth,
                              Color start, Color end) {
  GameObject& object = GameObject::Create(name);
  auto& line = object.AddComponent<engine::LineRenderer>();
  line.SetWidth(startWidth, endWidth);
  line.SetColors(start, end);
  line.SetCapVertices(4);
  line.SetSortingOrder(kLineOrder);
  return line;
}

}  // namespace

std::vector<DemoPiece> DemoPieces() {
  const float d = kManDiameter;
  const float y = kManThickness * 0.5f;
  std::vector<DemoPiece> pieces;
  pieces.push_back({PieceLook::Queen, Vec3(0, y, 0)});
  // Angles count from +x towards +z. The inner ring alternates colours; in the outer
  // ring the whites continue the three inner whites outwards and add three between, so
  // the whites form a "Y" whose stem points at the far side.
  auto at = [&](float degrees, float distance) {
    const float a = degrees * engine::math::kDeg2Rad;
    return Vec3(std::cos(a) * distance, y, std::sin(a) * distance);
  };
  for (int i = 0; i < 6; ++i) {
    const float angle = 30.0f + 60.0f * static_cast<float>(i);
    // Whites at 90, 210 and 330 degrees.
    pieces.push_back({i % 2 == 1 ? PieceLook::White : PieceLook::Black, at(angle, d)});
  }
  for (int i = 0; i < 6; ++i) {
    const float angle = 30.0f + 60.0f * static_cast<float>(i);
    pieces.push_back({i % 2 == 1 ? PieceLook::White : PieceLook::Black, at(angle, 2.0f * d)});
  }
  for (int i = 0; i < 6; ++i) {
    const float angle = 60.0f * static_cast<float>(i);
    // Whites at 60, 180 and 300 degrees.
    pieces.push_back({i % 2 == 1 ? PieceLook::White : PieceLook::Black, at(angle, std::sqrt(3.0f) * d)});
  }
  pieces.push_back({PieceLook::Striker, Vec3(0, kStrikerThickness * 0.5f, kStrikerZ)});
  return pieces;
}

Vec3 DemoPocketPosition(int index) {
  const float c = kSurface * 0.5f - kPocketDiameter * 0.5f;
  return Vec3((index & 1) ? c : -c, 0.0f, (index & 2) ? c : -c);
}

void BuildDemoScene(engine::Engine& engine) {
  const engine::Vec2 screen = engine.input().screenSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;

  GameObject& cameraObject = GameObject::Create("MainCamera");
  cameraObject.transform().SetPosition(Vec3(0, FitBoardCamera::HeightFor(aspect), 0));
  cameraObject.transform().SetEulerAngles(Vec3(90, 0, 0));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetFieldOfView(kCameraFov);
  camera.SetNearClipPlane(0.5f);
  camera.SetFarClipPlane(200.0f);
  camera.SetBackgroundColor(Color::Rgba8(0x0C, 0x14, 0x15));
  cameraObject.AddComponent<FitBoardCamera>();

  // Textures are made at about the size they appear on screen, so no detail is lost
  // and fine lines do not shimmer when sampled.
  const float ppu = camera.PixelsPerUnitAt(cameraObject.transform().position().y);
  const float outer = kSurface + 2.0f * kFrameWidth;
  // The table fills the view around the board, with the board's shadow painted on it.
  const float tableDepth = cameraObject.transform().position().y + kTableDrop;
  const float tableSize = 1.1f * 2.0f * tableDepth * std::tan(kCameraFov * 0.5f * engine::math::kDeg2Rad) *
                          std::max(1.0f, aspect);
  AddQuad("Table", Vec3(0, -kTableDrop, 0), tableSize,
          engine::MakeTableTexture(OnScreenPixels(camera, Vec3(0, -kTableDrop, 0), tableSize),
                                   outer * 1.04f / tableSize, engine::Vec2(0.012f, 0.016f)),
          kTableOrder, 8);
  AddQuad("Frame", Vec3(0, -0.001f * kUnitsPerMetre, 0), outer,
          engine::MakeBoardFrameTexture(outer / kUnitsPerMetre, kSurface / kUnitsPerMetre,
                                        OnScreenPixels(camera, Vec3(0, -0.001f * kUnitsPerMetre, 0), outer)),
          kFrameOrder, 16);
  AddQuad("Board", Vec3(0), kSurface,
          engine::MakeBoardSurfaceTexture(engine::BoardMarkings{}, OnScreenPixels(camera, Vec3(0), kSurface)),
          kSurfaceOrder, 16);

  const int manPixels = TexturePixels(kManDiameter, ppu);
  const engine::TexturePtr looks[] = {
      engine::MakePieceTexture(PieceLook::White, manPixels),
      engine::MakePieceTexture(PieceLook::Black, manPixels),
      engine::MakePieceTexture(PieceLook::Queen, manPixels),
      engine::MakePieceTexture(PieceLook::Striker, TexturePixels(kStrikerDiameter, ppu)),
  };
  const engine::TexturePtr shadow = engine::MakeSoftShadowTexture(32);
  std::vector<DemoPiece> pieces = DemoPieces();
  GameObject* striker = nullptr;
  int white = 0, black = 0;
  for (const DemoPiece& piece : pieces) {
    std::string name;
    switch (piece.look) {
      case PieceLook::White: name = fmt::format("White{}", ++white); break;
      case PieceLook::Black: name = fmt::format("Black{}", ++black); break;
      case PieceLook::Queen: name = "Queen"; break;
      case PieceLook::Striker: name = "Striker"; break;
    }
    GameObject& object = AddPiece(name, piece, looks[static_cast<int>(piece.look)], shadow);
    if (piece.look == PieceLook::Striker) striker = &object;
  }

  // The striker's highlight ring and trail.
  GameObject& ring = GameObject::Create("StrikerRing", &striker->transform());
  ring.transform().SetLocalPosition(Vec3(0, -kStrikerThickness * 0.5f + 0.002f, 0));
  auto& ringSprite = ring.AddComponent<engine::SpriteRenderer>();
  ringSprite.SetSize(engine::Vec2(kStrikerDiameter * 1.7f));
  ringSprite.material().texture = engine::MakeRingTexture(TexturePixels(kStrikerDiameter * 1.7f, ppu), 0.78f);
  ringSprite.material().color = Color::Rgba8(0xFF, 0xD2, 0x4A);
  ringSprite.SetSortingOrder(kRingOrder);
  ring.AddComponent<PulsingRing>();

  GameObject& trailObject = GameObject::Create("StrikerTrail", &striker->transform());
  trailObject.transform().SetLocalPosition(Vec3(0, -kStrikerThickness * 0.5f + 0.003f, 0));
  auto& trail = trailObject.AddComponent<engine::ParticleTrail>();
  trail.material().texture = engine::MakeSoftDotTexture(32);
  trail.SetSize(kStrikerDiameter * 0.9f, kStrikerDiameter * 0.2f);
  trail.SetSpacing(0.003f * kUnitsPerMetre);
  trail.SetLifetime(0.45f);
  trail.SetColors({Color::Rgba8(0xFF, 0xE0, 0x80, 0xA0), Color::Rgba8(0xFF, 0x90, 0x30, 0x60),
                   Color::Rgba8(0xFF, 0x50, 0x20, 0x00)});
  trail.SetSortingOrder(kTrailOrder);

  auto& arrow = AddLine("AimArrow", 0.002f * kUnitsPerMetre, 0.011f * kUnitsPerMetre, Color::White().WithAlpha(0.35f), Color::White().WithAlpha(0.95f));
  auto& path = AddLine("PreviewPath", 0.0035f * kUnitsPerMetre, 0.0035f * kUnitsPerMetre, Color::White().WithAlpha(0.85f), Color::White().WithAlpha(0.6f));
  auto& after = AddLine("DiscDirection", 0.003f * kUnitsPerMetre, 0.001f * kUnitsPerMetre, Color::Rgba8(0xFF, 0xD2, 0x4A, 0xE0),
                        Color::Rgba8(0xFF, 0xD2, 0x4A, 0x30));
  // Aim at the inner man to the lower left of the queen.
  const Vec3 target = pieces[4].position;
  striker->AddComponent<StrikerPlacementDemo>(arrow, path, after, trail, target);

  BuildDemoUi(engine);
}

}  // namespace app
