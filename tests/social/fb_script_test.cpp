// The social login against a scripted client library: the cancelled login that asks again,
// the player's name, the order of the completion steps, the failures that end in a false
// result, the silent login, the hide callback's time scale and the access token kept out
// of the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/credential_store.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "profile/player_stats.h"
#include "social/fb_script.h"
#include "social/scripted_social_sdk.h"

namespace social {
namespace {

using engine::json::Json;
using testing::Journal;
using testing::ScriptedSdk;

// Runs FBScript's login from the press to its result, with a scripted client library answering in
// place of the network. The library's calls, the links to the server and backend and the login
// result all write lines into one shared journal, so a test checks the order of steps by comparing
// lines. A typical test sets the player, presses with FBLogin, then answers the open dialog with
// Accept or Cancel; the Graph reads follow an accepted answer. The constants are lines the
// scripted library writes, and they are compared exactly.
constexpr const char* kInit = "sdk.init";
constexpr const char* kActivate = "sdk.activate";
constexpr const char* kAskLogin = "sdk.login:public_profile,email,user_friends";
constexpr const char* kPermissions = "graph:/me/permissions";
// The scripted answers in sdk.graph are keyed by this same path without the "graph:" prefix, so a
// change to the fields here must be made in the tests that replace or erase those answers too.
constexpr const char* kProfile = "graph:/me?fields=first_name,last_name,id";
constexpr const char* kFriends = "graph:/me/friends?fields=first_name,last_name,id";

class FBScriptTest : public ::testing::Test {
 protected:
  // Prefs and credentials are made first because the profile is built on both. The login object
  // comes after them, as its links point at the profile, the library and the journal.
  FBScriptTest() {
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.json");
    credentials = std::make_unique<engine::CredentialStore>("test", dir / "credentials.json", nullptr);
    stats = std::make_unique<profile::PlayerStats>(*prefs, *credentials);
    FBScript::Links links;
    links.sdk = &sdk;
    links.stats = stats.get();
    links.setFBId = [this](const std::string& id, const std::string& name) {
      journal.push_back("server.setFBId:" + id + "," + name);
    };
    links.registerUser = [this](const Json& player) {
      journal.push_back("backend.register:" + engine::json::Dump(player));
    };
    // Friends 20002 and 20003 give "server.notify:20002;20003; (profile empty)"; with no friends
    // the ids drop out and the rest of the line stays.
    links.notifyFriendsAboutLogin = [this](const std::vector<std::string>& ids) {
      std::string line = "server.notify:";
      for (const std::string& id : ids) line += id + ";";
      // The server hears of the friends before the profile keeps the social id.
      line += stats->FBId().empty() ? " (profile empty)" : " (profile set)";
      journal.push_back(line);
    };
    links.attach = [this](Json friends) { journal.push_back("backend.attach:" + engine::json::Dump(friends)); };
    fb = &engine::GameObject::Create("FB").AddComponent<FBScript>(std::move(links));
    // The line also shows the state at the moment of the event. A first success reads "result:true
    // id=10001" without " loggedIn", because IsLogedIn turns true only after the subscribers have
    // been told; a repeated report carries both.
    result = fb->OnFBLoginResult.Subscribe([this](bool ok) {
      // The result comes after the profile stores the id and before the backend attach.
      journal.push_back(std::string("result:") + (ok ? "true" : "false") +
                        (stats->FBId().empty() ? "" : " id=" + stats->FBId()) +
                        (fb->IsLogedIn() ? " loggedIn" : ""));
    });
  }

  /// The journal from `from` on.
  Journal Since(std::size_t from) const { return Journal(journal.begin() + static_cast<long>(from), journal.end()); }
  // Counts whole lines, not prefixes: "true id=10001" does not count the repeated report that ends
  // in " loggedIn", and "false" counts only failures with no id in the profile.
  int Results(const std::string& which) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), "result:" + which));
  }

  // Declaration order matters here. The journal precedes the library that is built on it, and the
  // engine comes last, so it is destroyed first, while the profile, journal and library used by
  // the links still exist.
  engine::testing::TempDir dir;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
  std::unique_ptr<profile::PlayerStats> stats;
  Journal journal;
  ScriptedSdk sdk{journal};
  FBScript* fb = nullptr;
  engine::Subscription result;
  engine::Engine engine;
};

TEST_F(FBScriptTest, TheCompletionStepsRunInTheirOrder) {
  sdk.SetPlayer("Ana", "Lee", "10001", {{"Ravi", "Kumar", "20002"}, {"Mei", "Chen", "20003"}});
  fb->FBLogin();
  sdk.Accept();

  // The press itself writes the first three lines, up to the question to the player; the rest
  // follow from Accept.
  const Journal expected = {
      kInit,
      kActivate,
      kAskLogin,
      kPermissions,
      kProfile,
      "server.setFBId:10001,Ana Lee",
      kFriends,
      "backend.register:{\"id\":\"10001\",\"name\":\"Ana Lee\"}",
      "server.notify:20002;20003; (profile empty)",
      "result:true id=10001",
      "backend.attach:[{\"id\":\"20002\",\"name\":\"Ravi Kumar\"},{\"id\":\"20003\",\"name\":\"Mei Chen\"}]",
  };
  EXPECT_EQ(journal, expected);
  EXPECT_TRUE(fb->IsLogedIn());
  EXPECT_FALSE(fb->IsLoginUnderWay());
  // "Ana" "Lee": one space between, in the login, the profile and what the server heard.
  EXPECT_EQ(fb->UserName(), "Ana Lee");
  EXPECT_EQ(fb->ID(), "10001");
  EXPECT_EQ(stats->FBName(), "Ana Lee");
  EXPECT_EQ(stats->FBId(), "10001");
  EXPECT_EQ(prefs->GetString("fbId"), "10001");
  const std::vector<FBUser> friends = fb->FBFriendsList();
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[1].fbId, "20003");
  EXPECT_EQ(friends[1].fbName, "Mei Chen");
  EXPECT_FALSE(friends[1].isOnline);
}

TEST_F(FBScriptTest, ACancelledLoginAsksAgainWithoutInitialising) {
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  fb->FBLogin();
  sdk.Cancel();
  EXPECT_TRUE(fb->IsLoginCancelled());
  EXPECT_EQ(Results("false"), 1);

  const std::size_t second = journal.size();
  // After a cancelled login the press goes straight to the question, without even marking the app
  // active.
  fb->FBLogin();
  EXPECT_EQ(Since(second), (Journal{kAskLogin}));
  // A refusal counts as a cancellation too: the third press asks straight away again.
  sdk.AnswerLogin({false, false, "permissions declined"});
  EXPECT_EQ(Results("false"), 2);
  fb->FBLogin();
  sdk.Accept();
  EXPECT_FALSE(fb->IsLoginCancelled());
  EXPECT_TRUE(fb->IsLogedIn());
  // Three presses, one initialisation.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), kInit), 1);
  EXPECT_EQ(Results("true id=10001"), 1);
}

// Every failure ends in one false result, with nothing stored and no one told of a login.
TEST_F(FBScriptTest, EachFailureEndsInAFalseResult) {
  // answerLogin is false where the login ends before a dialog opens, so there is no question to
  // accept.
  struct Case {
    const char* name;
    std::function<void(ScriptedSdk&)> script;
    bool answerLogin;
  };
  const std::vector<Case> cases = {
      {"the library does not initialise", [](ScriptedSdk& s) { s.initSucceeds = false; }, false},
      {"the profile read fails",
       [](ScriptedSdk& s) { s.graph["/me?fields=first_name,last_name,id"] = {false, "(#100) error", {}}; }, true},
      {"the profile names no id",
       [](ScriptedSdk& s) { s.graph["/me?fields=first_name,last_name,id"] = {true, "", {{"first_name", "Ana"}}}; },
       true},
      {"the friends read fails",
       [](ScriptedSdk& s) { s.graph["/me/friends?fields=first_name,last_name,id"] = {false, "timeout", {}}; }, true},
      {"the friends answer has no list",
       [](ScriptedSdk& s) { s.graph["/me/friends?fields=first_name,last_name,id"] = {true, "", Json::object()}; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    // The case's library writes to its own journal, which leaves the shared one with just the
    // lines from the copied server and backend links.
    Journal own;
    ScriptedSdk scripted(own);
    scripted.SetPlayer("Ana", "Lee", "10001", {{"Ravi", "Kumar", "20002"}});
    c.script(scripted);
    FBScript::Links links = fb->links();
    links.sdk = &scripted;
    auto& login = engine::GameObject::Create("FB2").AddComponent<FBScript>(std::move(links));
    int falses = 0;
    // A true result adds 100 and a false one 1, so the expected total of 1 means exactly one false
    // and no true; a false followed by a true would give 101.
    engine::Subscription s = login.OnFBLoginResult.Subscribe([&falses](bool ok) { falses += ok ? 100 : 1; });
    login.FBLogin();
    if (c.answerLogin) scripted.Accept();
    EXPECT_EQ(falses, 1);
    EXPECT_FALSE(login.IsLogedIn());
    EXPECT_FALSE(login.IsLoginUnderWay());
    EXPECT_EQ(stats->FBId(), "");
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. The server.setFBId line is not ruled out, since it is written before the
    // friends are read.
    for (const std::string& line : journal) {
      EXPECT_EQ(line.rfind("server.notify", 0), std::string::npos);
      EXPECT_EQ(line.rfind("backend.attach", 0), std::string::npos);
    }
  }
}

TEST_F(FBScriptTest, AnEmptyFriendListStillCompletes) {
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  fb->FBLogin();
  sdk.Accept();
  EXPECT_TRUE(fb->IsLogedIn());
  EXPECT_TRUE(fb->FBFriendsList().empty());
  EXPECT_EQ(Results("true id=10001"), 1);
  // The server and the backend are both still told, with an empty list, instead of the steps being
  // skipped.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "server.notify: (profile empty)"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "backend.attach:[]"), journal.end());
}

// A press after a login has ended still gets an answer: a completed one reports again
// without asking anyone, one that failed in the Graph reads asks for the permissions anew.
TEST_F(FBScriptTest, APressAfterAnEndedLoginIsAnswered) {
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  // Without a scripted answer the friends read fails, so the login ends after the permissions were
  // accepted. The second SetPlayer puts the answer back.
  sdk.graph.erase("/me/friends?fields=first_name,last_name,id");
  fb->FBLogin();
  sdk.Accept();
  ASSERT_EQ(Results("false"), 1);

  sdk.SetPlayer("Ana", "Lee", "10001", {});
  std::size_t from = journal.size();
  fb->FBLogin();
  // Unlike a press after a cancellation, this one marks the app active before asking; the library
  // is not initialised again.
  EXPECT_EQ(Since(from), (Journal{kActivate, kAskLogin}));
  sdk.Accept();
  ASSERT_TRUE(fb->IsLogedIn());

  from = journal.size();
  fb->FBLogin();
  // No question and no Graph read: the finished login is reported from what is already held.
  EXPECT_EQ(Since(from), (Journal{kActivate, "result:true id=10001 loggedIn"}));
}

TEST_F(FBScriptTest, APressWhileTheDialogIsOpenWaitsForIt) {
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  fb->FBLogin();
  const std::size_t from = journal.size();
  fb->FBLogin();
  // The second press opens no further dialog, and the single answer then yields a single result
  // for both presses.
  EXPECT_EQ(Since(from), (Journal{kActivate}));
  sdk.Accept();
  EXPECT_EQ(Results("true id=10001"), 1);
}

TEST_F(FBScriptTest, TheSilentLoginReadsAnExistingLoginWithoutAsking) {
  sdk.SetPlayer("Ana", "Lee", "10001", {{"Ravi", "Kumar", "20002"}});
  // The library already has a user when it initialises, which is what lets the silent login go on
  // to the profile read.
  sdk.loggedIn = true;
  fb->FBLoginIntro();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), kAskLogin), 0);
  EXPECT_NE(std::find(journal.begin(), journal.end(), kProfile), journal.end());
  EXPECT_TRUE(fb->IsLogedIn());
  // Once initialised it only marks the app active.
  const std::size_t from = journal.size();
  fb->FBLoginIntro();
  // No result line is written this time, so a caller must not wait for one from a repeated silent
  // login.
  EXPECT_EQ(Since(from), (Journal{kActivate}));
}

TEST_F(FBScriptTest, TheSilentLoginWithoutAUserReportsFailure) {
  fb->FBLoginIntro();
  // The app is not marked active on this path, and the failure comes without a question to the
  // player.
  EXPECT_EQ(journal, (Journal{kInit, "result:false"}));
  // The next press asks the player.
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  fb->FBLogin();
  EXPECT_TRUE(sdk.HasPendingLogin());
}

TEST_F(FBScriptTest, WithoutAClientLibraryTheLoginFailsAtOnce) {
  FBScript::Links links = fb->links();
  // Only the library is taken away; the other links stay, so the single line in the journal shows
  // that none of them was called.
  links.sdk = nullptr;
  fb->SetLinks(std::move(links));
  fb->FBLogin();
  EXPECT_EQ(journal, (Journal{"result:false"}));
  EXPECT_EQ(fb->FBAccessToken(), "");
}

TEST_F(FBScriptTest, TheNetworksScreensHoldTheTimeScale) {
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  fb->FBLogin();
  // The hide callback is handed over during initialisation, hence the login first. Its argument
  // tells whether the game is shown: false stops time, true lets it run again.
  ASSERT_TRUE(sdk.hide);
  sdk.hide(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const double before = engine.time().time;
  engine.Frame(0.1);
  EXPECT_EQ(engine.time().time, before) << "game time stands while the game is hidden";
  sdk.hide(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FBScriptTest, TheInvitationDialogCarriesTheGamesText) {
  fb->FriendsInvitationDialogue();
  // The two texts of the request are joined by "|" in the journal, and both are the same sentence.
  EXPECT_EQ(journal, (Journal{"sdk.appRequest:Lets Play Pocketeer!|Lets Play Pocketeer!"}));
}

TEST_F(FBScriptTest, TheAccessTokenNeverReachesTheLog) {
  engine::testing::LogCapture log;
  sdk.SetPlayer("Ana", "Lee", "10001", {{"Ravi", "Kumar", "20002"}});
  fb->FBLogin();
  sdk.Accept();
  ASSERT_TRUE(fb->IsLogedIn());
  // Shows that the login really held the token, and the next check that something was logged;
  // without both, a search that finds nothing would prove little.
  EXPECT_EQ(fb->FBAccessToken(), sdk.token);
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(log.All().find(sdk.token), std::string::npos);
}

// The client library may answer after the scene is gone.
TEST_F(FBScriptTest, AnAnswerAfterTheLoginIsGoneIsDropped) {
  sdk.SetPlayer("Ana", "Lee", "10001", {});
  fb->FBLogin();
  engine::Destroy(fb->gameObject());
  engine.Frame(1.0 / 60);
  sdk.Accept();
  // The permissions read is the first step after an accepted login, so its absence shows that the
  // late answer started nothing.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), kPermissions), 0);
}

}  // namespace
}  // namespace social
