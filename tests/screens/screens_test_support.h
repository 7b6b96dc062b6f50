// Shared pieces of the screen tests: stand-ins for the services outside the screens, each
// writing what it was asked into one journal so tests can check order, and a scene with the
// preferences, the profile, the application root and the whole menu layer built headless.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "match/game_manager.h"
#include "match/offline_opponent.h"
#include "profile/player_stats.h"
#include "screens/base_screen.h"
#include "screens/screen_manager_script.h"
#include "screens/screens_builder.h"

namespace screens::testing {

using Journal = std::vector<std::string>;

struct FakeDisplay : MatchDisplay {
  explicit FakeDisplay(Journal& j) : journal(j) {}
  void ShowGameScreen() override { journal.push_back("display.show"); }
  void ExitGameScreen() override { journal.push_back("display.exit"); }
  Journal& journal;
};

struct FakeReplay : ReplayRecorder {
  explicit FakeReplay(Journal& j) : journal(j) {}
  void Reset() override { journal.push_back("replay.reset"); }
  void StartRecording() override { journal.push_back("replay.start"); }
  void EndRecording() override { journal.push_back("replay.end"); }
  Journal& journal;
};

// Only the two commands write to the journal. The queries answer from the public fields, which a
// test may change at any time, and leave no entry, so being asked often does not disturb a check
// of the order.
struct FakeRoom : RoomService {
  explicit FakeRoom(Journal& j) : journal(j) {}
  void LeaveTheRoom() override { journal.push_back("room.leave"); }
  void Reset() override { journal.push_back("room.reset"); }
  // The id is filled in even when the answer is false, so a caller has to go by the return value
  // and not by whether the string is empty.
  bool CurrentPlayerStriker(std::string& id) const override {
    id = strikerId;
    return hasCurrentPlayer;
  }
  std::string ConnectionId() const override { return connectionId; }
  engine::Event<const std::string&, const std::string&, const std::string&>& OnFBFriendLoggedInEvent() override {
    return friendLoggedIn;
  }
  Journal& journal;
  bool hasCurrentPlayer = true;
  std::string strikerId = "striker-7";
  std::string connectionId = "Xy12AbCdEf";
  engine::Event<const std::string&, const std::string&, const std::string&> friendLoggedIn;
};

// Requests that finish later store their callback here and do not run it. The test plays the
// answer by calling the stored member, which lets it look at the state between request and answer.
struct FakeSocial : SocialScreens {
  explicit FakeSocial(Journal& j) : journal(j) {}
  bool IsLogedIn() const override { return loggedIn; }
  std::string ID() const override { return id; }
  std::string UserName() const override { return userName; }
  void ShowLoginPopup() override { journal.push_back("social.login"); }
  void ShowFriendsList(OnFriendSelected onSelected, std::vector<std::string> excluded) override {
    // Only the number of excluded ids is logged, so an empty list gives "social.friends:0".
    journal.push_back("social.friends:" + std::to_string(excluded.size()));
    friendSelected = std::move(onSelected);
  }
  void ShowFriendNotification(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                              OnChallenge onChallenge) override {
    // The three values follow in parameter order, joined by commas: "s", "f" and "n" give
    // "social.notify:s,f,n".
    journal.push_back("social.notify:" + socketId + "," + fbId + "," + fbName);
    challenge = std::move(onChallenge);
  }
  void SetChallengeData(const std::string& socketId, const std::string& fbId, const std::string& fbName,
                        engine::TexturePtr picture) override {
    journal.push_back("social.challenge:" + socketId + "," + fbId + "," + fbName);
    // A texture has no text form for the journal, so it is kept apart for a test to compare.
    challengePicture = std::move(picture);
  }
  void LoadProfilePicture(const std::string& fbId, std::function<void(engine::TexturePtr)> onLoaded) override {
    journal.push_back("social.picture:" + fbId);
    // A second request replaces the callback of the first, so answer one before the next is made
    // if both matter.
    pictureLoaded = std::move(onLoaded);
  }
  Journal& journal;
  // Logged out by default. A test that needs a login sets this itself.
  bool loggedIn = false;
  std::string id;
  std::string userName;
  OnFriendSelected friendSelected;
  OnChallenge challenge;
  engine::TexturePtr challengePicture;
  std::function<void(engine::TexturePtr)> pictureLoaded;
};

struct FakeBanner : BannerAd {
  explicit FakeBanner(Journal& j) : journal(j) {}
  void Show() override { journal.push_back("banner.show"); }
  void Hide() override { journal.push_back("banner.hide"); }
  Journal& journal;
};

struct FakeParticles : ParticleEffect {
  explicit FakeParticles(Journal& j) : journal(j) {}
  void Play() override { journal.push_back("particles.play"); }
  void StopAndClear() override { journal.push_back("particles.stop"); }
  Journal& journal;
};

// Taking a turn does nothing and leaves no entry, so the opponent never plays in these tests and
// only its being stopped can be checked.
struct FakeOpponent : match::OfflineOpponent {
  explicit FakeOpponent(Journal& j) : journal(j) {}
  void TakeTurn(int, int) override {}
  void Stop() override { journal.push_back("opponent.stop"); }
  Journal& journal;
};

struct FakeStrikers : match::StrikerCatalogue {
  explicit FakeStrikers(Journal& j) : journal(j) {}
  void ApplyStrikerID(std::optional<std::string> id) override {
    // An id that is not set is logged as "striker:default", which keeps it apart from a real id
    // such as "striker:s001".
    journal.push_back("striker:" + id.value_or("default"));
  }
  // The callback is dropped without being called, so nothing that waits for it goes on.
  void Init(const std::string&, const std::string&, std::function<void()>) override {}
  Journal& journal;
};

/// The menu layer with every service a stand-in and the tutorial finished. Build() makes
/// the screens, runs a frame and clears the journal.
class ScreensScene : public ::testing::Test {
 protected:
  // The member initialisers have run by now, so the engine exists before the first GameObject is
  // created. The stores come before the stats, which are built on both of them.
  ScreensScene() {
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.json");
    credentials = std::make_unique<engine::CredentialStore>("test", dir / "credentials.json", nullptr);
    stats = std::make_unique<profile::PlayerStats>(*prefs, *credentials);
    // Set before the root and the screens are made, so whatever reads it while they are built
    // already finds the tutorial done.
    prefs->SetInt("Tutorial", 1);
    match::GameManager::Services rootServices;
    // The root gets its striker catalogue here, not in Build(), so its striker entries land in the
    // same journal.
    rootServices.inAppStrikerManager = &strikers;
    root = &engine::GameObject::Create("GameManager").AddComponent<match::GameManager>(rootServices);

    // These are pointers to members of this fixture. A test can change or clear an entry before
    // Build(), which passes on a copy.
    services.matchDisplay = &display;
    services.replay = &replay;
    services.room = &room;
    services.social = &social;
    services.banner = &banner;
    services.particles = &particles;
    services.offlineOpponent = &opponent;
    services.resetBoards = [this] { journal.push_back("boards.reset"); };
    services.stopWaitingSound = [this] { journal.push_back("waiting.sound.stop"); };
    services.replayContinue = [this] { journal.push_back("replay.continue"); };
    services.quitApplication = [this] { journal.push_back("quit"); };
  }

  /// Builds the screens with `services` as they stand.
  ScreenManagerScript& Build() {
    ScreensSetup setup;
    setup.services = services;
    // Root and stats are set last, on the copy, so they are the fixture's own whatever the test
    // did to `services`.
    setup.services.root = root;
    setup.stats = stats.get();
    manager = &BuildScreensCanvas(std::move(setup));
    engine.Frame(1.0 / 60);
    // Entries made while the screens start up are dropped, so a test sees only what its own steps
    // caused.
    journal.clear();
    return *manager;
  }

  /// The panel of a screen name.
  BaseScreen* Panel(std::string_view name) const {
    // The name's position in kAll is also the panel's index in ScreensArray, so the two must keep
    // the same order. The search stops at the last index: an unknown name fails the check below
    // but still returns the last panel, not something past the end.
    std::size_t i = 0;
    while (i + 1 < names::kAll.size() && names::kAll[i] != name) ++i;
    EXPECT_EQ(names::kAll[i], name);
    return manager->ScreensArray[i];
  }
  /// The names of the panels that are visible now.
  std::vector<std::string> VisiblePanels() const {
    std::vector<std::string> out;
    // Uses the same pairing of indexes as Panel(), so the result is in the order of kAll and not
    // in the order the panels were opened.
    for (std::size_t i = 0; i < names::kAll.size(); ++i)
      if (manager->ScreensArray[i]->Visible()) out.emplace_back(names::kAll[i]);
    return out;
  }
  bool Logged(const std::string& entry) const {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
  }

  /// The button of that name under `root`'s object.
  static engine::ui::Button* ButtonNamed(const engine::Component& root, const std::string& name) {
    // The parameter hides the fixture's own `root`. If several buttons share the name, the first
    // one found is returned.
    for (auto* b : root.gameObject().GetComponentsInChildren<engine::ui::Button>(true))
      if (b->gameObject().name() == name) return b;
    // This marks the test as failed without stopping it, so the caller gets null and must cope
    // with it.
    ADD_FAILURE() << "no button " << name;
    return nullptr;
  }
  /// Runs a second of frames, so what just opened has risen into place.
  void Settle() {
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  }

  // Takes the result of ButtonNamed() directly. A null ends this call with a failure, but the test
  // itself runs on, as an ASSERT only leaves the function it stands in.
  void Tap(const engine::Component* element) {
    ASSERT_NE(element, nullptr);
    Tap(*element);
  }
  /// Presses and releases the pointer over the centre of an element, a frame each.
  void Tap(const engine::Component& element) {
    const auto* rt = element.gameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The point is taken once, before the press, so the release lands on the same spot even if the
    // element moves in between.
    const engine::Vec2 p = rt->ComputeScreenRect().center();
    engine.input().PointerDown(p);
    // A frame between press and release lets the input be handled as two separate steps.
    engine.Frame(1.0 / 60);
    engine.input().PointerUp(p);
    engine.Frame(1.0 / 60);
  }

  // Declared before the stores, so it is destroyed after them and their files have a directory for
  // as long as they live.
  engine::testing::TempDir dir;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
  // Holds on to the two stores above, so it has to come after them.
  std::unique_ptr<profile::PlayerStats> stats;
  Journal journal;
  FakeDisplay display{journal};
  FakeReplay replay{journal};
  FakeRoom room{journal};
  FakeSocial social{journal};
  FakeBanner banner{journal};
  FakeParticles particles{journal};
  FakeOpponent opponent{journal};
  FakeStrikers strikers{journal};
  match::GameManager* root = nullptr;
  ScreenManagerScript::Services services;
  // Null until Build() has run. Panel() and VisiblePanels() use it unchecked.
  ScreenManagerScript* manager = nullptr;
  // Last, so the scene's objects go before the services and stores they hold.
  engine::Engine engine;
};

}  // namespace screens::testing
