// Striker purchases through the account backend (the catalogue's prices, the gold and the
// owned list changing together, the sign-in handing the list back), the striker in use
// (only an owned one, handed to a new device at sign-in), and the striker
// pictures served as static files with nothing outside their folder reachable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/backend/backend_fixture.h"
#include "server/http/static_files.h"

namespace server::testing {
namespace {

using nlohmann::json;
using StrikerPurchaseTest = BackendTest;

json Buy(std::int64_t id, const std::string& strikerId) {
  return {{"userId", std::to_string(id)}, {"password", "pw"}, {"strikerId", strikerId}};
}

// The game's own catalogue prices the strikers: Jade (s003) 900, Teak (s002) 500. A new
// account starts with 1000 gold.
TEST_P(StrikerPurchaseTest, PaysTheCataloguePriceRefusesWhatItCannotPayAndSignInListsTheStrikers) {
  std::int64_t id = 0;
  auto client = SignedUp("pw", id);
  json answer;
  ASSERT_EQ(client->Call("purchaseStriker", Buy(id, "s003"), &answer), 200) << client->last.body;
  EXPECT_EQ(answer["gold"], 100);
  EXPECT_EQ(answer["ownedStrikers"], json::array({"s003"}));

  // 100 gold left: Teak's 500 is refused and nothing changes.
  EXPECT_EQ(client->Call("purchaseStriker", Buy(id, "s002")), 409);
  EXPECT_EQ(client->last.body, "not enough gold\n");
  EXPECT_EQ(client->Call("purchaseStriker", Buy(id, "s003")), 409);  // owned already
  EXPECT_EQ(client->Call("purchaseStriker", Buy(id, "s999")), 404);  // not in the catalogue
  EXPECT_EQ(store_->GetAccount(id).value.counters.gold, 100);

  // A new device of the same account learns what it owns at sign-in.
  auto other = NewClient();
  ASSERT_EQ(other->HandShake(), 200);
  json signedIn;
  ASSERT_EQ(other->Call("signIn", {{"userId", std::to_string(id)}, {"password", "pw"}}, &signedIn),
            200);
  EXPECT_EQ(signedIn["ownedStrikers"], json::array({"s003"}));
  EXPECT_EQ(signedIn["gold"], 100);
}

TEST_P(StrikerPurchaseTest, AnotherAccountsPasswordBuysNothing) {
  std::int64_t alice = 0, bob = 0;
  auto aliceClient = SignedUp("pw", alice);
  auto bobClient = SignedUp("other", bob);
  EXPECT_EQ(bobClient->Call("purchaseStriker", Buy(alice, "s002")), 403);
  EXPECT_EQ(store_->GetAccount(alice).value.counters.gold, 1000);
}

TEST_P(StrikerPurchaseTest, OnlyAnOwnedStrikerIsPutInUseAndANewDeviceLearnsIt) {
  std::int64_t id = 0, bob = 0;
  auto client = SignedUp("pw", id);
  auto bobClient = SignedUp("other", bob);
  // Signing in from a new device ends the account's other sessions: the test goes on with
  // the device that signed in last.
  json signedIn;
  auto signInAnew = [&] {
    auto device = NewClient();
    EXPECT_EQ(device->HandShake(), 200);
    EXPECT_EQ(
        device->Call("signIn", {{"userId", std::to_string(id)}, {"password", "pw"}}, &signedIn),
        200)
        << device->last.body;
    return device;
  };
  ASSERT_EQ(client->Call("purchaseStriker", Buy(id, "s002")), 200) << client->last.body;
  client = signInAnew();
  EXPECT_EQ(signedIn["strikerInUse"], "s001");

  struct Case {
    const char* strikerId;
    int status;
    const char* inUseAfter;  // what a new device then learns
  };
  const Case cases[] = {
      {"s002", 200, "s002"},  // bought
      {"s003", 409, "s002"},  // in the catalogue, not bought: nothing changes
      {"s999", 409, "s002"},  // not in the catalogue
      {"s001", 200, "s001"},  // the default, never bought
      {"s002", 200, "s002"},
  };
  for (const Case& c : cases) {
    json answer;
    EXPECT_EQ(client->Call("setStrikerInUse", Buy(id, c.strikerId), &answer), c.status)
        << c.strikerId << ": " << client->last.body;
    if (c.status == 200) {
      EXPECT_EQ(answer["strikerInUse"], c.strikerId);
    }
    client = signInAnew();
    EXPECT_EQ(signedIn["strikerInUse"], c.inUseAfter) << c.strikerId;
  }

  // A wrong password, or another account's, changes nothing.
  json wrong = Buy(id, "s001");
  wrong["password"] = "nope";
  EXPECT_EQ(client->Call("setStrikerInUse", wrong), 401);
  EXPECT_EQ(bobClient->Call("setStrikerInUse", Buy(id, "s001")), 403);
  EXPECT_EQ(store_->GetAccount(id).value.strikerInUse, "s002");
}

CARROM_STORE_ON_BOTH_ENGINES(StrikerPurchaseTest);

TEST(StaticFilesTest, ServesPlainNamesOfTheFolderAndNothingElse) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("carrom-static-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "strikers");
  std::ofstream(root / "strikers" / "s001_top.png") << "PNG";
  std::ofstream(root / "secret.txt") << "outside";
  std::filesystem::create_symlink(root / "secret.txt", root / "strikers" / "link.png");
  http::StaticFiles files;
  files.root = (root / "strikers").string();

  struct Case {
    const char* method;
    const char* target;
    int status;  // 0: not a static file, another handler's
  };
  const Case cases[] = {
      {"GET", "/static/s001_top.png", 200},
      {"GET", "/static/s001_top.png?v=2", 200},
      {"POST", "/static/s001_top.png", 405},
      {"GET", "/static/../secret.txt", 404},
      {"GET", "/static/%2e%2e/secret.txt", 404},
      {"GET", "/static/.hidden", 404},
      {"GET", "/static/", 404},
      {"GET", "/static/missing.png", 404},
      {"GET", "/static/link.png", 404},  // a symbolic link leads out of the folder
      {"GET", "/signIn", 0},
  };
  for (const Case& c : cases) {
    backend::HttpRequest request;
    request.method = c.method;
    request.target = c.target;
    std::optional<backend::HttpResponse> response = files.Serve(request);
    if (c.status == 0) {
      EXPECT_FALSE(response.has_value()) << c.target;
      continue;
    }
    ASSERT_TRUE(response.has_value()) << c.target;
    EXPECT_EQ(response->status, c.status) << c.method << " " << c.target;
    if (c.status == 200) {
      EXPECT_EQ(response->body, "PNG");
      EXPECT_EQ(response->contentType, "image/png");
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace server::testing
