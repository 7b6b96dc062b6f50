// The menus with the friend screens in them, every outside service a stand-in: a social
// login with a friend list the test writes, a game server that journals the challenge
// requests, and an HTTP client whose answers the test gives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/png_io.h"
#include "online/scripted_http_client.h"
#include "screens/screens_test_support.h"
#include "social/friend_links.h"
#include "social/friend_screens.h"
#include "social/social_screens_link.h"

namespace social::testing {

struct FakeIdentity : SocialIdentity {
  bool IsLogedIn() const override { return loggedIn; }
  std::string ID() const override { return id; }
  std::string UserName() const override { return name; }
  std::vector<FBUser> FBFriendsList() const override { return friends; }
  bool loggedIn = true;
  std::string id = "100";
  std::string name = "Ana Lee";
  std::vector<FBUser> friends;
};

struct FakeChallengeServer : ChallengeServer {
  explicit FakeChallengeServer(screens::testing::Journal& j) : journal(j) {}
  void CreatePrivateRoom(const std::string& id, const std::string& name) override {
    journal.push_back("create:" + id + "," + name);
  }
  void CreatePrivateRoom4Players(const std::string& p, const std::string& o1, const std::string& o2) override {
    journal.push_back("create4:" + p + "," + o1 + "," + o2);
  }
  void JoinPrivateRoom(const std::string& roomId) override { journal.push_back("join:" + roomId); }
  void DeclinePrivateRoomInvitation(const std::string& roomId) override { journal.push_back("decline:" + roomId); }
  void GetOnlineFriends(const std::vector<std::string>& ids) override {
    // Journals only the number of ids, so five friends give "online?5"; the reply is separate and
    // comes when the test raises the event.
    journal.push_back("online?" + std::to_string(ids.size()));
  }
  engine::Event<const std::vector<std::string>&>& OnOnlineFriendsListEvent() override { return online; }
  screens::testing::Journal& journal;
  engine::Event<const std::vector<std::string>&> online;
};

/// A PNG of `width` x `width` pixels, as a download brings it.
inline std::string PngOfWidth(const engine::testing::TempDir& dir, int width) {
  engine::Texture picture(width, width);
  // The width is part of the name, so 64 gives picture64.png and different widths don't overwrite
  // each other.
  const std::string file = (dir / ("picture" + std::to_string(width) + ".png")).string();
  EXPECT_TRUE(engine::png::Save(picture, file));
  return engine::testing::ReadText(file);
}

class FriendScreensScene : public screens::testing::ScreensScene {
 protected:
  static constexpr const char* kGraphHost = "http://127.0.0.1:9/graph";

  /// Builds the menus with the friend screens; `friendNames` become friends "1", "2", ...
  void BuildWithFriends(const std::vector<std::string>& friendNames) {
    // Ids count from 1 by position, so {"Asha", "Bela"} become "1" and "2". Names are appended, so
    // a second call in one test would repeat ids.
    for (std::size_t i = 0; i < friendNames.size(); ++i)
      identity.friends.push_back({std::to_string(i + 1), friendNames[i], false});
    FriendScreensSetup setup;
    setup.identity = &identity;
    setup.server = &server;
    auto client = std::make_unique<online::testing::ScriptedHttpClient>();
    // Taken before the move, which empties the local pointer; the setup owns the client and this
    // only borrows it.
    http = client.get();
    setup.http = std::move(client);
    setup.graphHost = kGraphHost;
    setup.defaultPicture = defaultPicture;
    setup.setupArcadeScreen = [this] { journal.push_back("layout.arcade"); };
    setup.setupClassicScreen = [this] { journal.push_back("layout.classic"); };
    friends = std::make_unique<FriendScreens>(std::move(setup));
    link = std::make_unique<SocialScreensLink>(&identity, *friends, [this] { journal.push_back("login.popup"); });
    screens::ScreensSetup screens;
    screens.services = services;
    screens.services.social = link.get();
    screens.services.root = root;
    screens.stats = stats.get();
    FriendScreens* made = friends.get();
    screens.makePanel = [made](engine::Transform& parent, std::string_view name, screens::NamedPanelScript::Look look,
                               screens::ScreenManagerScript* m) { return made->MakePanel(parent, name, look, m); };
    manager = &screens::BuildScreensCanvas(std::move(screens));
    friends->Attach(*manager);
    // The first frame lets the new components start; clearing the journal after it leaves a test
    // only the entries it causes itself.
    engine.Frame(1.0 / 60);
    journal.clear();
  }

  /// Runs frames for `seconds` of game time.
  void RunFor(double seconds) {
    // Whole frames are run, so the end may pass the requested time by a fraction of a frame; 0.2
    // seconds takes about 12.
    const double until = engine.time().time + seconds;
    while (engine.time().time < until) engine.Frame(1.0 / 60);
  }

  FakeIdentity identity;
  FakeChallengeServer server{journal};
  online::testing::ScriptedHttpClient* http = nullptr;
  engine::TexturePtr defaultPicture = std::make_shared<engine::Texture>(8, 8);
  std::unique_ptr<FriendScreens> friends;
  std::unique_ptr<SocialScreensLink> link;
};

}  // namespace social::testing
