// The order in which the engine calls component callbacks, and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace {

// Records every callback with its name, into a log shared by a test.
class Recorder : public Component {
 public:
  // The log is held by reference, so recorders on different objects append to one list and their
  // relative order can be checked.
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void Awake() override { log_.push_back(name_ + ".Awake"); }
  void OnEnable() override { log_.push_back(name_ + ".OnEnable"); }
  void Start() override { log_.push_back(name_ + ".Start"); }
  void FixedUpdate() override { log_.push_back(name_ + ".FixedUpdate"); }
  void Update() override { log_.push_back(name_ + ".Update"); }
  void OnDisable() override { log_.push_back(name_ + ".OnDisable"); }
  void OnDestroy() override { log_.push_back(name_ + ".OnDestroy"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

TEST(Lifecycle, AwakeAtOnceThenStartBeforeFirstFixedUpdateAndUpdate) {
  Log log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& a = GameObject::Create("a");
  a.AddComponent<Recorder>("a", log);
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
  log.clear();
  // 0.02 is long enough for one fixed step, so FixedUpdate is expected between Start and Update.
  engine.Frame(0.02);
  EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.Update"}));
}

TEST(Lifecycle, ComponentsRunInCreationOrder) {
  Log log;  // outlives the engine, whose teardown still logs
  Engine engine;
  // "b" is created before "a", so sorting by name would fail the check below.
  GameObject::Create("b").AddComponent<Recorder>("b", log);
  GameObject::Create("a").AddComponent<Recorder>("a", log);
  engine.Frame(0.001);  // no fixed step
  log.clear();
  engine.Frame(0.001);
  EXPECT_EQ(log, (Log{"b.Update", "a.Update"}));
}

TEST(Lifecycle, InactiveObjectsAreSkippedAndAwakeWaitsForActivation) {
  Log log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& parent = GameObject::Create("parent");
  // The parent is switched off before the child exists, so the recorder is added under an inactive
  // ancestor and even Awake is held back.
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.AddComponent<Recorder>("c", log);
  EXPECT_FALSE(child.activeInHierarchy());
  engine.Frame(0.02);
  EXPECT_TRUE(log.empty());

  // Activation runs the held-back callbacks inside SetActive itself: the log is checked before
  // another frame runs.
  parent.SetActive(true);
  EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
  log.clear();
  // Start was still owed from the inactive time. The frame is too short for a fixed step, so no
  // FixedUpdate is expected.
  engine.Frame(0.001);
  EXPECT_EQ(log, (Log{"c.Start", "c.Update"}));
  log.clear();

  parent.SetActive(false);
  EXPECT_EQ(log, (Log{"c.OnDisable"}));
  log.clear();
  engine.Frame(0.02);
  EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotStartedOrUpdated) {
  Log log;  // outlives the engine, whose teardown still logs
  Engine engine;
  GameObject& a = GameObject::Create("a");
  Recorder& r = a.AddComponent<Recorder>("a", log);
  // Adding the component already ran Awake, so the clear below drops it and a second Awake after
  // enabling would show up.
  r.SetEnabled(false);
  log.clear();
  engine.Frame(0.02);
  EXPECT_TRUE(log.empty());
  r.SetEnabled(true);
  engine.Frame(0.001);
  EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Log log;  // outlives the engine, whose teardown still logs
  Engine engine;

  // Destroys its target during its own Update; the target still updates this frame.
  class Destroyer : public Component {
   public:
    Destroyer(GameObject& target, Log& log) : target_(target), log_(log) {}
    bool armed = false;
    void Update() override {
      log_.push_back("destroyer.Update");
      if (armed) Destroy(target_);
      // Disarmed after one use: later frames still run this Update, when target_ refers to an
      // object that is gone.
      armed = false;
    }

   private:
    GameObject& target_;
    Log& log_;
  };

  GameObject& victim = GameObject::Create("victim");
  GameObject& child = GameObject::Create("victim-child", &victim.transform());
  // Added before the two recorders, so it updates first. Otherwise v.Update and c.Update would
  // precede the Destroy call and prove nothing about deferral.
  auto& destroyer = GameObject::Create("destroyer").AddComponent<Destroyer>(victim, log);
  victim.AddComponent<Recorder>("v", log);
  child.AddComponent<Recorder>("c", log);
  // This frame gets each Start out of the way, leaving only updates and teardown in the next log.
  engine.Frame(0.001);
  log.clear();
  destroyer.armed = true;
  engine.Frame(0.001);
  // Teardown goes in two passes, parent before child in each: the whole subtree is disabled before
  // the first OnDestroy.
  EXPECT_EQ(log, (Log{"destroyer.Update", "v.Update", "c.Update", "v.OnDisable", "c.OnDisable",
                      "v.OnDestroy", "c.OnDestroy"}));
  EXPECT_EQ(engine.Find("victim"), nullptr);
  EXPECT_EQ(engine.Find("victim-child"), nullptr);
  log.clear();
  // Long enough for a fixed step, so a surviving recorder would log FixedUpdate as well as Update.
  engine.Frame(0.02);
  EXPECT_EQ(log, (Log{"destroyer.Update"}));
}

TEST(Lifecycle, EngineTeardownDestroysEverything) {
  Log log;
  {
    // The inner scope ends the engine before the check, while the log is still alive to receive
    // the teardown callbacks.
    Engine engine;
    GameObject::Create("a").AddComponent<Recorder>("a", log);
    engine.Frame(0.001);
    log.clear();
  }
  EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(Engine::HasInstance());
}

TEST(Transform, WorldAndLocalValuesStayConsistentAcrossReparenting) {
  Engine engine;
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = GameObject::Create("child");
  child.transform().SetPosition({10, 0, 4});
  // Passing true keeps the world values. The child is (0, 0, 4) from the parent; undoing the turn
  // gives (-4, 0, 0), and dividing by the scale of 2 gives local x = -2.
  child.transform().SetParent(&parent.transform(), true);

  // World position kept; local position in the parent's rotated, scaled frame.
  EXPECT_NEAR(child.transform().position().x, 10, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 4, 1e-5);
  // Parent +z is world +x after a 90 degree turn about y; world +z is parent -x.
  EXPECT_NEAR(child.transform().localPosition().x, -2, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().z, 0, 1e-5);

  // Only the parent moves, by -10 on x, so the child's world x goes from 10 to 0 and its z stays
  // 4.
  parent.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 4, 1e-5);

  // Detaching keeps world values too, so the former parent's scale of 2 must leave no trace in the
  // child's local scale.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().z, 4, 1e-5);
  EXPECT_NEAR(child.transform().localScale().x, 1, 1e-5);
  EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(Transform, RefusesToBecomeItsOwnAncestor) {
  Engine engine;
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b", &a.transform());
  // This would close the loop a -> b -> a. The call leaves both links as they were: a stays a root
  // and b stays its child.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace
}  // namespace engine
