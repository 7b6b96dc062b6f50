// The striker catalogue: reading the catalogue JSON, both pictures of every striker over
// HTTP before completion (and the timeout for pictures that never come), sorting into the
// strikers for sale and those owned, dressing strikers, buying with gold, and what a
// purchase leaves in the profile for the next start.
#include <gtest/gtest.h>

#include <memory>

#include "engine/credential_store.h"
#include "engine/file_test_support.h"
#include "engine/html_color.h"
#include "engine/prefs.h"
#include "engine/sdl/png_io.h"
#include "online/scripted_http_client.h"
#include "profile/image_loader_multi_script.h"
#include "profile/in_app_striker_manager.h"
#include "profile/player_stats.h"
#include "profile/striker_ownership.h"
#include "shot/shot_test_scene.h"

namespace profile {
namespace {

using engine::Color;
using engine::json::Json;

// A catalogue entry with the fields the shop needs; `extra` adds or replaces fields.
Json Entry(const std::string& id, int price, Json extra = Json::object()) {
  Json entry = {{"id", id},          {"title", "Striker " + id}, {"price", price},
                {"currencyType", "gold"}, {"imageUrl", id + "_shop.png"}, {"textureUrl", id + "_top.png"},
                {"sideColor", "#336699"}, {"force", 0.5},  {"mass", 0.25}, {"aim", 1.0}};
  for (auto& [key, value] : extra.items()) entry[key] = value;
  return entry;
}

// Two categories of 3 and 4 strikers, ids s002..s008.
Json TwoCategories() {
  Json first = Json::array(), second = Json::array();
  for (int i = 2; i <= 4; ++i) first.push_back(Entry("s00" + std::to_string(i), i * 100));
  for (int i = 5; i <= 8; ++i) second.push_back(Entry("s00" + std::to_string(i), i * 100));
  return {{"urlPrefix", "http://pictures.test/"},
          {"categories",
           {{{"title", "Classic"}, {"level", 1}, {"strikers", first}},
            {{"title", "Royal"}, {"level", 2.7}, {"strikers", second}}}}};
}

class InAppStrikerTest : public shot::testing::ShotTest {
 protected:
  void SetUp() override {
    shot::testing::ShotTest::SetUp();
    prefs = std::make_unique<engine::Prefs>(dir.path() / "prefs.json");
    credentials = std::make_unique<engine::CredentialStore>("test", dir.path() / "credentials.json", nullptr);
    stats = std::make_unique<PlayerStats>(*prefs, *credentials);
    ownership = std::make_unique<StrikerOwnership>(*prefs);
    auto client = std::make_unique<online::testing::ScriptedHttpClient>();
    http = client.get();
    images = std::make_unique<ImageLoaderMultiScript>(std::move(client));
    rig->striker->TopMaterial = &top;
    rig->striker->SideMaterial = &side;
    // A small real PNG, as the static files serve them.
    auto picture = std::make_shared<engine::Texture>(4, 4);
    const std::string file = (dir.path() / "picture.png").string();
    ASSERT_TRUE(engine::png::Save(*picture, file));
    png = engine::testing::ReadText(file);
  }

  InAppStrikerManager& MakeManager() {
    InAppStrikerManager::Services services;
    services.images = images.get();
    services.striker = rig->striker;
    services.DefaultStrikerTexture = defaultFace;
    services.stats = stats.get();
    services.ownership = ownership.get();
    services.sendStrikerId = [this](const std::string& id) { sent.push_back(id); };
    services.showCoinsNotEnough = [this] { ++coinsPopups; };
    services.recordPurchase = [this](const std::string& id) { recorded.push_back(id); };
    services.recordStrikerInUse = [this](const std::string& id) { inUse.push_back(id); };
    services.downloadTimeoutSeconds = 5.0f;
    return engine::GameObject::Create("InAppStrikerManager").AddComponent<InAppStrikerManager>(services);
  }

  // Answers every open download with the PNG.
  void AnswerAll() {
    while (!http->open.empty()) http->AnswerOk(png);
  }

  // A manager whose catalogue has loaded whole.
  InAppStrikerManager& Loaded(const Json& catalogue, const std::string& userData) {
    InAppStrikerManager& manager = MakeManager();
    manager.Init(engine::json::Dump(catalogue), userData, [this] { ++completions; });
    AnswerAll();
    return manager;
  }

  engine::testing::TempDir dir;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
  std::unique_ptr<PlayerStats> stats;
  std::unique_ptr<StrikerOwnership> ownership;
  online::testing::ScriptedHttpClient* http = nullptr;
  std::unique_ptr<ImageLoaderMultiScript> images;
  engine::Material top, side;
  engine::TexturePtr defaultFace = std::make_shared<engine::Texture>(8, 8);
  std::string png;
  std::vector<std::string> sent, recorded, inUse;
  int coinsPopups = 0;
  int completions = 0;
};

TEST(HtmlColorTest, ReadsEveryHtmlFormAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"#F80", Color::Rgba8(0xFF, 0x88, 0x00)},
      {"#f808", Color::Rgba8(0xFF, 0x88, 0x00, 0x88)},
      {"#1D5FA8", Color::Rgba8(0x1D, 0x5F, 0xA8)},
      {"#1D5FA880", Color::Rgba8(0x1D, 0x5F, 0xA8, 0x80)},
      {"White", Color::White()},
      {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
      {"chartreuse-ish", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ParseHtmlColor(c.text), c.color) << c.text;
}

TEST_F(InAppStrikerTest, CompletesOnlyOnceAllSevenStrikersHaveBothPictures) {
  InAppStrikerManager& manager = MakeManager();
  manager.Init(engine::json::Dump(TwoCategories()), "", [this] { ++completions; });
  ASSERT_EQ(http->open.size(), 14u);  // two pictures for each of the 7
  EXPECT_EQ(http->sent.front().url, "http://pictures.test/s002_shop.png");
  EXPECT_EQ(http->sent[1].url, "http://pictures.test/s002_top.png");
  // Seven answers are seven single pictures, not seven whole strikers.
  for (int i = 0; i < 7; ++i) http->AnswerOk(png);
  EXPECT_FALSE(manager.TexturesLoaded());
  EXPECT_EQ(completions, 0);
  for (int i = 0; i < 6; ++i) http->AnswerOk(png);
  EXPECT_FALSE(manager.TexturesLoaded());
  // The last one fails: the striker shows the default face and the catalogue completes.
  http->Answer(online::HttpResponse{false, 404, "", "HTTP 404: no such file"});
  EXPECT_TRUE(manager.TexturesLoaded());
  EXPECT_EQ(completions, 1);
  ASSERT_NE(manager.Find("s008"), nullptr);
  EXPECT_EQ(manager.Find("s008")->mainTexture, defaultFace);
  EXPECT_EQ(manager.Find("s002")->mainTexture->width(), 4);  // the downloaded picture
  EXPECT_EQ(manager.Loader()->categoriesList[1].level, 2);
}

TEST_F(InAppStrikerTest, PicturesThatNeverArriveStopBeingWaitedForAfterTheTimeout) {
  engine::testing::LogCapture log;
  InAppStrikerManager& manager = MakeManager();
  manager.Init(engine::json::Dump(TwoCategories()), "", [this] { ++completions; });
  http->AnswerOk(png);
  // The timeout (5 s here) runs on the frames' real time, which the test drives.
  for (int i = 0; i < 4; ++i) engine.Frame(1.0);
  EXPECT_FALSE(manager.TexturesLoaded());
  engine.Frame(1.0);
  engine.Frame(1.0);
  EXPECT_TRUE(manager.TexturesLoaded());
  EXPECT_EQ(completions, 1);
  EXPECT_NE(log.All().find("striker s003: its pictures did not arrive in time"), std::string::npos);
  // A late answer changes nothing any more.
  http->AnswerOk(png);
  EXPECT_EQ(completions, 1);
}

std::string TrailId(std::size_t i) {
  static const char* const kIds[] = {"t0", "t1", "t2"};
  return i < std::size(kIds) ? kIds[i] : "";
}

TEST_F(InAppStrikerTest, TrailIsReadOnlyWhenPresentAndVisible) {
  struct Case {
    const char* name;
    Json trail;  // null: no "trail" field
    bool isTrail;
    std::size_t colours;
  };
  const Case cases[] = {
      {"no trail", nullptr, false, 0},
      {"hidden trail", {{"visible", false}, {"trailColors", {"#FF0000", "#00FF00"}}}, false, 0},
      {"visible trail", {{"visible", true}, {"trailColors", {"#FF0000", "not a colour", "blue"}}}, true, 2},
  };
  Json strikers = Json::array();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Json extra = Json::object();
    if (!cases[i].trail.is_null()) extra["trail"] = cases[i].trail;
    strikers.push_back(Entry(TrailId(i), 10, extra));
  }
  InAppStrikerManager& manager =
      Loaded({{"urlPrefix", ""}, {"categories", {{{"title", "T"}, {"level", 1}, {"strikers", strikers}}}}}, "");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto* striker = manager.Find(TrailId(i));
    ASSERT_NE(striker, nullptr);
    EXPECT_EQ(striker->isTrail, cases[i].isTrail) << cases[i].name;
    EXPECT_EQ(striker->TrailColors.size(), cases[i].colours) << cases[i].name;
  }
  EXPECT_EQ(manager.Find("t2")->TrailColors[1], Color::Rgba8(0, 0, 255));
}

TEST_F(InAppStrikerTest, AnOwnedStrikerLeavesItsCategoryWhichKeepsTheOthersInOrder) {
  InAppStrikerManager& manager = Loaded(TwoCategories(), R"({"ownedIds": ["s003"], "currentId": "s003"})");
  ASSERT_EQ(manager.OwnedStrikers().size(), 1u);
  EXPECT_EQ(manager.OwnedStrikers()[0]->id, "s003");
  EXPECT_TRUE(manager.OwnedStrikers()[0]->IsInUse);
  std::vector<std::string> classic;
  for (const auto& s : manager.CategoriesList()[0].strikers) classic.push_back(s->id);
  EXPECT_EQ(classic, (std::vector<std::string>{"s002", "s004"}));
  EXPECT_EQ(manager.CategoriesList()[1].strikers.size(), 4u);
  // The shop's copies carry no trail data; the board striker wears the one in use.
  EXPECT_EQ(top.texture, manager.Find("s003")->mainTexture);
  EXPECT_EQ(side.color, Color::Rgba8(0x33, 0x66, 0x99));
}

TEST_F(InAppStrikerTest, ApplyStrikerIdDressesACatalogueStrikerAndTheDefaultForNoneOrUnknown) {
  Json catalogue = TwoCategories();
  catalogue["categories"][0]["strikers"][0]["trail"] = {{"visible", true}, {"trailColors", {"#FF0000"}}};
  InAppStrikerManager& manager = Loaded(catalogue, "");
  manager.ApplyStrikerID(std::string("s002"));
  EXPECT_EQ(top.texture, manager.Find("s002")->mainTexture);
  EXPECT_TRUE(rig->striker->IsTrail);
  EXPECT_EQ(rig->striker->TrailColors(), std::vector<Color>{Color::Red()});
  for (std::optional<std::string> id : {std::optional<std::string>(), std::optional<std::string>("nope"),
                                        std::optional<std::string>("s001")}) {
    manager.ApplyStrikerID("s002");
    manager.ApplyStrikerID(id);
    EXPECT_EQ(top.texture, defaultFace) << id.value_or("<none>");
    EXPECT_EQ(side.color, Color::White());
    EXPECT_FALSE(rig->striker->IsTrail);
  }
  EXPECT_EQ(manager.StrikerSprite(std::nullopt)->texture, defaultFace);
  EXPECT_EQ(manager.StrikerSprite(std::string("s005"))->texture, manager.Find("s005")->mainTexture);
}

TEST_F(InAppStrikerTest, BuyingWithExactlyThePriceSucceedsAndOneGoldLessShowsThePopup) {
  InAppStrikerManager& manager = Loaded(TwoCategories(), R"({"ownedIds": [], "currentId": ""})");
  std::vector<std::string> purchased;
  engine::Subscription sub = manager.OnStrikerPurchasedEvent.Subscribe(
      [&purchased](const std::string& id) { purchased.push_back(id); });

  stats->SetGold(399);  // s004 costs 400
  manager.PurchaseTheStriker("s004");
  EXPECT_EQ(coinsPopups, 1);
  EXPECT_EQ(stats->Gold(), 399);
  EXPECT_TRUE(manager.OwnedIds().empty());
  EXPECT_TRUE(purchased.empty());
  EXPECT_TRUE(sent.empty());

  stats->SetGold(400);
  manager.PurchaseTheStriker("s004");
  EXPECT_EQ(coinsPopups, 1);
  EXPECT_EQ(stats->Gold(), 0);
  EXPECT_EQ(manager.CurrentStrikerID(), "s004");
  EXPECT_EQ(purchased, std::vector<std::string>{"s004"});
  EXPECT_EQ(sent, std::vector<std::string>{"s004"});      // announced to the room
  EXPECT_EQ(recorded, std::vector<std::string>{"s004"});  // recorded by the backend
  EXPECT_EQ(inUse, std::vector<std::string>{"s004"});     // and equipped there
  ASSERT_EQ(manager.OwnedStrikers().size(), 1u);
  EXPECT_EQ(manager.OwnedStrikers()[0]->id, "s004");
  EXPECT_EQ(top.texture, manager.Find("s004")->mainTexture);
}

TEST_F(InAppStrikerTest, WhatWasBoughtSurvivesARestartAndTheBackendsListIsMergedIn) {
  {
    InAppStrikerManager& manager = Loaded(TwoCategories(), R"({"ownedIds": ["s002"], "currentId": "s002"})");
    stats->SetGold(1000);
    manager.PurchaseTheStriker("s005");
    engine::Destroy(manager.gameObject());
    engine.Frame(0.0);
  }
  // The next start: a fresh profile and manager on the same preferences.
  stats = std::make_unique<PlayerStats>(*prefs, *credentials);
  EXPECT_EQ(stats->Gold(), 500);
  InAppStrikerManager& manager = Loaded(TwoCategories(), R"({"ownedIds": ["s002"], "currentId": "s002"})");
  EXPECT_EQ(manager.OwnedIds(), (std::vector<std::string>{"s002", "s005"}));
  EXPECT_EQ(manager.CurrentStrikerID(), "s005");
  EXPECT_EQ(top.texture, manager.Find("s005")->mainTexture);
  // The account's list from the sign-in adds what another device bought.
  manager.MergeOwnedIds({"s005", "s007"});
  EXPECT_EQ(manager.OwnedStrikers().size(), 3u);
  EXPECT_EQ(ownership->OwnedIds(), (std::vector<std::string>{"s002", "s005", "s007"}));
}

// The sign-in names the account's striker in use: this device takes it when it owns it,
// without sending it back; an equip here is recorded for the account.
TEST_F(InAppStrikerTest, TheAccountsStrikerInUseIsTakenOnlyWhenOwnedHere) {
  InAppStrikerManager& manager =
      Loaded(TwoCategories(), R"({"ownedIds": ["s001", "s002"], "currentId": "s002"})");
  manager.AdoptStrikerInUse("s005");  // bought on another device, not merged here
  manager.AdoptStrikerInUse("s999");  // not in the catalogue
  EXPECT_EQ(manager.CurrentStrikerID(), "s002");

  manager.MergeOwnedIds({"s005"});
  manager.AdoptStrikerInUse("s005");
  EXPECT_EQ(manager.CurrentStrikerID(), "s005");
  EXPECT_EQ(top.texture, manager.Find("s005")->mainTexture);
  EXPECT_EQ(ownership->InUse(), "s005");  // kept for the next start
  EXPECT_TRUE(inUse.empty()) << "what came from the account is not sent back";

  manager.SetCurrentStrikerID("s002");
  EXPECT_EQ(inUse, std::vector<std::string>{"s002"});
  EXPECT_EQ(top.texture, manager.Find("s002")->mainTexture);
}

// The sign-in can arrive before the pictures: the striker it names is worn once they have.
TEST_F(InAppStrikerTest, TheAccountsStrikerInUseArrivingBeforeThePicturesIsWornOnceTheyHave) {
  InAppStrikerManager& manager = MakeManager();
  manager.Init(engine::json::Dump(TwoCategories()),
               R"({"ownedIds": ["s001", "s004"], "currentId": "s001"})", nullptr);
  manager.AdoptStrikerInUse("s004");
  AnswerAll();
  ASSERT_TRUE(manager.TexturesLoaded());
  EXPECT_EQ(manager.CurrentStrikerID(), "s004");
  EXPECT_EQ(top.texture, manager.Find("s004")->mainTexture);
}

}  // namespace
}  // namespace profile
