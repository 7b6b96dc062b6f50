// The menus' motion: an animated element's entrance and exit, an animation group following
// a click to its target group, a panel's 3D model sliding in and out, the scene camera
// easing to a screen's camera point, and turning a model by dragging it.
#include "screens/menu_animation_script.h"

#include <gtest/gtest.h>

#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/quad_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui_test_support.h"
#include "screens/animation_group.h"
#include "screens/base_screen.h"
#include "screens/camera_3d_object_script.h"
#include "screens/camera_scene_position_script.h"
#include "screens/model_controller.h"

namespace screens {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Builds small menus on the scene's canvas and drives them frame by frame. A test calls Show() or
// Hide() on a group or element, reads what changed at once, then uses Run() to let the motion go
// on before it looks again.
class MenuAnimationTest : public engine::ui::testing::UiScene {
 protected:
  // Cuts the time down to whole frames of 1/60 s: 0.4 s gives 24 frames, and anything shorter than
  // one frame runs none. Time passes only through these calls, so checks made between them see a
  // still scene.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0 / 60);
  }
  // The marker has no size and uses the same centre anchor as the button, so its position can be
  // compared directly with the button's anchoredPosition.
  static MenuAnimationHandleScript& Marker(engine::Transform& parent, const std::string& name, Vec2 at) {
    GameObject& o = GameObject::Create(name, &parent);
    o.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, at, {0, 0});
    return o.AddComponent<MenuAnimationHandleScript>();
  }
  // A group with one animated button at (100, 200) that enters from the left and leaves
  // to the right.
  struct Menu {
    UIAnimation::BaseScreen* group = nullptr;
    MenuAnimationScript* element = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::CanvasGroup* fade = nullptr;
  };
  // The name prefixes every object made here, so one test can hold two menus. Without an intro
  // marker IntroHandle is left untouched, and the element has no place to enter from.
  Menu MakeMenu(const std::string& name, bool withIntro = true) {
    Menu m;
    GameObject& panel = GameObject::Create(name, &canvasObject->transform());
    panel.AddComponent<engine::ui::RectTransform>().Stretch();
    GameObject& item = GameObject::Create(name + "Item", &panel.transform());
    m.rect = &item.AddComponent<engine::ui::RectTransform>();
    m.rect->Place({0.5f, 0.5f}, {100, 200}, {200, 80});
    item.AddComponent<engine::ui::Image>();
    item.AddComponent<engine::ui::Button>();
    m.fade = &item.AddComponent<engine::ui::CanvasGroup>();
    m.element = &item.AddComponent<MenuAnimationScript>();
    // Markers are siblings of the button, not its children. As children they would travel with the
    // button and the goal would move away from it.
    if (withIntro) m.element->IntroHandle = &Marker(panel.transform(), name + "Intro", {-500, 200});
    m.element->ExitHandle = &Marker(panel.transform(), name + "Exit", {600, 200});
    // Half a second is 30 frames at the rate Run() uses, so a test can stop short of it and see
    // the element still waiting.
    m.element->StartTime = 0.5f;
    m.element->StartScale = 0.5f;
    m.element->StartAlpha = 0.0f;
    m.group = &panel.AddComponent<UIAnimation::BaseScreen>();
    // Lists the element in its group, so that showing or hiding the group also starts the
    // element's entrance or exit.
    m.group->MenuAnimationButtons = {m.element};
    return m;
  }
};

TEST_F(MenuAnimationTest, AnElementWaitsItsStartTimeThenFliesInGrowingAndFadingIn) {
  Menu m = MakeMenu("Menu");
  m.group->Show();
  // No frame has run yet, so Show() itself must put the element in its start pose: at the intro
  // marker, half size and fully transparent.
  EXPECT_EQ(m.rect->anchoredPosition(), Vec2(-500, 200));
  EXPECT_FLOAT_EQ(m.element->transform().localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(m.fade->alpha(), 0.0f);

  Run(0.4);  // before the start time nothing moves
  EXPECT_FALSE(m.element->isStarted());
  EXPECT_EQ(m.rect->anchoredPosition(), Vec2(-500, 200));

  // Together with the 0.4 s above this makes 3.4 s, which leaves about 2.9 s of motion after the
  // start time.
  Run(3.0);
  EXPECT_TRUE(m.element->isDone());
  // The motion only has to come close to its goal: isDone() may be true while position and scale
  // are still up to 0.1 away and the opacity is just above 0.95.
  EXPECT_NEAR(m.rect->anchoredPosition().x, 100.0f, 0.1f);
  EXPECT_NEAR(m.element->transform().localScale().x, 1.0f, 0.1f);
  EXPECT_GT(m.fade->alpha(), 0.95f);

  m.group->Show();  // every show starts the entrance again
  EXPECT_FALSE(m.element->isDone());
  EXPECT_EQ(m.rect->anchoredPosition(), Vec2(-500, 200));
}

TEST_F(MenuAnimationTest, WithoutAnIntroMarkerOnlyTheOpacityMovesAndHidingNeedsAnExitMarker) {
  Menu m = MakeMenu("Menu", false);
  m.group->Show();
  Run(2.0);
  EXPECT_EQ(m.rect->anchoredPosition(), Vec2(100, 200));
  EXPECT_FLOAT_EQ(m.element->transform().localScale().x, 0.5f);
  EXPECT_GT(m.fade->alpha(), 0.9f);

  m.element->Hide();
  EXPECT_TRUE(m.element->isExiting());
  m.element->ExitHandle = nullptr;
  // Shows the element between the two hides, so that the second Hide() begins from an entrance and
  // not from the exit already under way.
  m.element->Show();
  m.element->Hide();
  EXPECT_FALSE(m.element->isExiting());
}

TEST_F(MenuAnimationTest, HidingAGroupStopsItsDrawingAndShowingBringsItBack) {
  Menu m = MakeMenu("Menu");
  const auto* image = m.element->gameObject().GetComponent<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  // The button's own canvas group serves as the group's BG too, so its alpha shows what Hide()
  // does to the backdrop.
  m.group->BG = m.fade;
  m.group->Show();
  m.group->Hide();
  // All of this is read without running a frame: the group is switched off at once, although its
  // element is already marked as leaving.
  EXPECT_FALSE(m.group->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(m.fade->alpha(), 0.0f);
  EXPECT_FALSE(image->enabled());
  EXPECT_TRUE(m.element->isExiting());
  m.group->Show();
  EXPECT_TRUE(m.group->gameObject().activeSelf());
  // Hide() turned off both the group object and the image, so Show() has to undo both. Activating
  // the object alone would leave the button undrawn.
  EXPECT_TRUE(image->enabled());
}

TEST_F(MenuAnimationTest, ClickingAnElementHidesItsGroupAndShowsItsTarget) {
  Menu first = MakeMenu("First", false);
  Menu second = MakeMenu("Second", false);
  first.element->TargetScreen = second.group;
  // With no delay and no intro marker the button already stands at its final place, so half a
  // second is enough before it is tapped.
  first.element->StartTime = 0;
  // The target starts hidden, so finding it active after the tap proves that the click showed it.
  second.group->Hide();
  first.group->Show();
  Run(0.5);
  int clicks = 0;
  // The handler writes to clicks by reference, so clicks is declared before counted and is
  // destroyed after it.
  auto counted = first.element->ButtonClickEvent.Subscribe([&](MenuAnimationScript&) { ++clicks; });
  Tap(engine::ui::RectOf(*first.element).ComputeScreenRect().center());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(first.group->gameObject().activeSelf());
  EXPECT_TRUE(second.group->gameObject().activeSelf());
}

TEST_F(MenuAnimationTest, AHeldElementShowsItsSelectedPicture) {
  Menu m = MakeMenu("Menu", false);
  auto normal = std::make_shared<engine::Texture>(2, 2);
  auto selected = std::make_shared<engine::Texture>(2, 2);
  // A raw-image element of its own: the picture belongs to the element, not the Image above.
  GameObject& rawItem = GameObject::Create("RawItem", &m.group->transform());
  // Placed clear of the menu's own button: this one covers y from -240 to -160 and the other 160
  // to 240, so the press can reach only this element.
  rawItem.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, {-100, -200}, {160, 80});
  auto& raw = rawItem.AddComponent<engine::ui::RawImage>();
  // The normal picture is set before the script is added. It is the one that must come back on
  // release.
  raw.SetTexture(normal);
  rawItem.AddComponent<engine::ui::Button>();
  auto& element = rawItem.AddComponent<MenuAnimationScript>();
  element.SelectedStateImage = selected;
  m.group->Show();
  engine.Frame(1.0 / 60);
  const Vec2 at = engine::ui::RectOf(raw).ComputeScreenRect().center();
  Down(at);
  EXPECT_EQ(raw.texture(), selected);
  Up(at);
  EXPECT_EQ(raw.texture(), normal);
}

// Adds a camera and a 3D model to the menu scene. The model stands in world space, outside the
// canvas, and finds its place from a UI placeholder seen through the camera.
class MenuModelTest : public MenuAnimationTest {
 protected:
  MenuModelTest() {
    camera = &GameObject::Create("Camera").AddComponent<engine::Camera>();
    GameObject& placeholder = GameObject::Create("Placeholder", &canvasObject->transform());
    // The placeholder sits in the middle of the canvas, so the expected resting place can be
    // written as the viewport point (0.5, 0.5).
    placeholder.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject& modelObject = GameObject::Create("Model");
    renderer = &modelObject.AddComponent<engine::QuadRenderer>();
    model = &modelObject.AddComponent<Camera3DObjectScript>();
    model->canvas = canvas;
    model->camera = camera;
    model->TargetObj = &placeholder;
  }
  engine::Camera* camera = nullptr;
  engine::QuadRenderer* renderer = nullptr;
  Camera3DObjectScript* model = nullptr;
};

TEST_F(MenuModelTest, TheModelSlidesInToItsPlaceholderAndOutToTheRight) {
  engine.Frame(1.0 / 60);
  // The third component is the distance from the camera, so the model should rest 4 units in front
  // of it, behind the placeholder's centre.
  const Vec3 rest = camera->ViewportToWorldPoint({0.5f, 0.5f, 4.0f});
  EXPECT_NEAR(glm::distance(model->restPosition(), rest), 0.0f, 1e-3f);
  model->Show();
  // Show() moves the model to its intro position at once, before any frame. The slide starts from
  // there wherever the model was.
  EXPECT_NEAR(glm::distance(model->transform().position(), model->introPosition()), 0.0f, 1e-3f);
  Run(3.0);
  EXPECT_LT(glm::distance(model->transform().position(), rest), 0.05f);

  model->Hide();
  // Taken before any frame of the exit, as the distance to beat. The test asks only that the model
  // gets nearer, not that it arrives within a second.
  const float before = glm::distance(model->transform().position(), model->exitPosition());
  Run(1.0);
  EXPECT_LT(glm::distance(model->transform().position(), model->exitPosition()), before);
  // A model sliding out must stay drawn or the exit would not be seen. HideImmediate() is the call
  // that stops the drawing at once, and Show() must turn it on again.
  EXPECT_TRUE(renderer->enabled());
  model->HideImmediate();
  EXPECT_FALSE(renderer->enabled());
  model->Show();
  EXPECT_TRUE(renderer->enabled());
  EXPECT_FALSE(model->isExit());
}

TEST_F(MenuModelTest, DraggingTheModelSidewaysTurnsItAndDraggingElsewhereDoesNot) {
  GameObject& modelObject = model->gameObject();
  auto& collider = modelObject.AddComponent<engine::BoxCollider>();
  collider.SetSize({2, 2, 2});
  auto& turner = modelObject.AddComponent<ModelController>();
  turner.camera = camera;
  engine.Frame(1.0 / 60);
  // Set after the frame because Camera3DObjectScript on the same object also places the model and
  // could replace an earlier position. The collider then spans z from 4 to 6 on the camera's axis.
  modelObject.transform().SetPosition({0, 0, 5});
  const Vec2 onModel = Vec2(camera->WorldToScreenPoint({0, 0, 5}));

  Down(onModel);
  EXPECT_TRUE(turner.isDragging());
  MoveTo(onModel + Vec2(40, 0));
  // Angles are read back in the range 0 to 360, so a turn of -1 degree appears as 359.
  const float yaw = engine::quaternion::EulerAngles(turner.targetRotation()).y;
  EXPECT_NEAR(yaw, 359.0f, 0.01f);  // one degree to the left for a move to the right
  // Measured from the last pointer position this move is (0, 60), and from the press it is (40,
  // 60). The vertical part is the larger either way.
  MoveTo(onModel + Vec2(40, 60));   // mostly vertical: no turn
  EXPECT_NEAR(engine::quaternion::EulerAngles(turner.targetRotation()).y, yaw, 0.01f);
  Up(onModel + Vec2(40, 60));
  EXPECT_FALSE(turner.isDragging());

  Down({5, 5});  // away from the model
  EXPECT_FALSE(turner.isDragging());
  Up({5, 5});
  turner.Reset();
  EXPECT_NEAR(engine::quaternion::Angle(modelObject.transform().localRotation(), engine::quaternion::Identity()),
              0.0f, 1e-3f);
}

TEST_F(MenuModelTest, TheSceneCameraEasesToThePointOfTheTableUnlessAReplayPlays) {
  GameObject& table = GameObject::Create("Table");
  table.transform().SetPosition({10, 0, 0});
  GameObject& point = GameObject::Create("Point");
  point.transform().SetPosition({10, 6, -4});
  point.transform().SetRotation(engine::quaternion::Euler(50, 0, 0));
  auto& scene = GameObject::Create("SceneCamera").AddComponent<CameraScenePositionScript>();
  scene.CameraPoints = {&point.transform()};
  scene.table = &table.transform();
  scene.camera = camera;
  bool replaying = false;
  // The flag is captured by reference, so the test can start and stop the replay while the script
  // keeps the same callback.
  scene.isReplayPlaying = [&] { return replaying; };
  // This frame runs while the table is still at x = 10, where the point's offset from it is (0, 6,
  // -4). With the table at x = 20 that offset gives the target (20, 6, -4).
  engine.Frame(1.0 / 60);

  table.transform().SetPosition({20, 0, 0});  // the point follows the table
  scene.SetIsEnabled(true);
  scene.SetCurrentIndex(0);
  EXPECT_EQ(scene.targetPosition(), Vec3(20, 6, -4));
  replaying = true;
  Run(1.0);
  // An exact comparison: during a replay the camera must not move at all, even though the script
  // is enabled and has a target.
  EXPECT_EQ(camera->transform().position(), Vec3(0, 0, 0));
  replaying = false;
  Run(3.0);
  EXPECT_LT(glm::distance(camera->transform().position(), Vec3(20, 6, -4)), 0.01f);
  EXPECT_LT(engine::quaternion::Angle(camera->transform().rotation(), point.transform().rotation()), 0.5f);

  scene.SetCurrentIndex(3);  // no such point: kept
  EXPECT_EQ(scene.CurrentIndex(), 0);
  scene.SetIsEnabled(false);
  // Puts the camera far from the target, so that any easing still at work would pull it off the
  // origin.
  camera->transform().SetPosition({0, 0, 0});
  Run(0.5);
  EXPECT_EQ(camera->transform().position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace screens
