// The social login dialog against a real carrom-server's social network: it lists the
// people this profile may log in as, checks a new person's names before they travel,
// creates and logs in, befriends, and answers its chooser once (Done, Cancel or the back
// key), as the stand-in SDK expects.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "online/http/curl_http_client.h"
#include "server/server.h"
#include "social/social_login_dialog_script.h"
#include "social/social_server_support.h"

namespace social {
namespace {

class SocialLoginDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    servers = testing::StartSocialServer(dir / "server", error);
    ASSERT_NE(servers, nullptr) << error;
    http = std::make_unique<online::CurlHttpClient>(engine.jobs());
    service = std::make_unique<StandInSocialService>(*http, servers->BackendUrl() + "graph",
                                                     SocialKeyRing::InMemory());
    dialog = &SocialLoginDialogScript::Create();
    engine.Frame(0.0);
  }
  void TearDown() override { http.reset(); }

  // Runs frames in real time until `done` or ten seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  bool Settled() {
    return RunUntil([this] {
      return !dialog->Busy() && dialog->StatusText().find("...") == std::string::npos;
    });
  }
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < SocialLoginDialogScript::kRows; ++i) {
      engine::GameObject* row = engine.Find("Row" + std::to_string(i));
      if (row == nullptr || !row->activeSelf()) continue;
      names.push_back(
          row->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()->text());
    }
    return names;
  }
  engine::testing::TempDir dir;
  engine::Engine engine;
  std::unique_ptr<server::RunningServer> servers;
  std::unique_ptr<online::HttpClient> http;
  std::unique_ptr<StandInSocialService> service;
  SocialLoginDialogScript* dialog = nullptr;
};

TEST_F(SocialLoginDialogTest, CreatesChecksLogsInBefriendsAndAnswersOnce) {
  // Somebody else is on the network already.
  std::optional<StandInSocialService::Outcome<SocialPerson>> bo;
  service->CreatePerson("Bo", "Kim", [&bo](auto made) { bo = made; });
  ASSERT_TRUE(RunUntil([&bo] { return bo.has_value(); }));
  StandInSocialService other(*http, servers->BackendUrl() + "graph", SocialKeyRing::InMemory());

  int answers = 0;
  std::optional<ChosenLogin> outcome;
  dialog->Show(other, [&](ChosenLogin chosen) {
    ++answers;
    outcome = chosen;
  });
  EXPECT_TRUE(dialog->Visible());
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(RowNames().empty()) << "Bo is not this profile's to log in as";

  // Names are checked here, before anything travels.
  dialog->FillNewPerson("  ", "Lee");
  dialog->OnCreate();
  EXPECT_EQ(dialog->StatusText(), "Please enter a first name.");
  dialog->FillNewPerson("Ana", std::string(41, 'e'));
  dialog->OnCreate();
  EXPECT_EQ(dialog->StatusText(), "The last name is too long.");

  dialog->FillNewPerson(" Ana ", "Lee");
  dialog->OnCreate();
  ASSERT_TRUE(RunUntil([this] { return dialog->OnFriendsPage(); }));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Bo Kim"});
  dialog->OnRow(0);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(dialog->StatusText(), "You and Bo Kim are friends.");
  EXPECT_EQ(answers, 0);

  dialog->OnBackButtonPressed();  // after the login the back key is Done
  ASSERT_EQ(answers, 1);
  EXPECT_FALSE(dialog->Visible());
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->cancelled);
  EXPECT_EQ(outcome->login.person.Name(), "Ana Lee");
  EXPECT_EQ(outcome->login.accessToken.size(), 48u);
  std::optional<StandInSocialService::Outcome<std::vector<std::string>>> friends;
  other.FriendIds(outcome->login.accessToken, [&friends](auto ids) { friends = ids; });
  ASSERT_TRUE(RunUntil([&friends] { return friends.has_value(); }));
  EXPECT_EQ(friends->value, std::vector<std::string>{bo->value.id});

  // Opened again, the profile's own Ana is there to log in as.
  std::optional<ChosenLogin> second;
  dialog->Show(other, [&second](ChosenLogin chosen) { second = chosen; });
  ASSERT_TRUE(Settled());
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Ana Lee"});
  dialog->OnBackButtonPressed();  // before a login the back key cancels
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(second->cancelled);
  EXPECT_EQ(answers, 1);
}

TEST_F(SocialLoginDialogTest, AnUnreachableNetworkIsSaidAndCancelStillAnswers) {
  StandInSocialService nowhere(*http, "http://127.0.0.1:1/graph", SocialKeyRing::InMemory());
  std::optional<ChosenLogin> outcome;
  dialog->Show(nowhere, [&outcome](ChosenLogin chosen) { outcome = chosen; });
  ASSERT_TRUE(RunUntil([this] { return !dialog->Busy(); }));
  EXPECT_EQ(dialog->StatusText().rfind("The social network cannot be reached: ", 0), 0u)
      << dialog->StatusText();
  dialog->OnCancel();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->cancelled);
}

}  // namespace
}  // namespace social
