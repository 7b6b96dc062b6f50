// The striker shop screen: the strikers for sale under their headings, the owned tab with
// Use and Using, buying through the confirmation, and the tabs.
#include <gtest/gtest.h>

#include "online/scripted_http_client.h"
#include "profile/image_loader_multi_script.h"
#include "profile/in_app_striker_manager.h"
#include "screens/exit_alert_script.h"
#include "screens/in_app_striker_bar_script.h"
#include "screens/in_app_striker_category_script.h"
#include "screens/in_app_striker_view_script.h"
#include "screens/screens_test_support.h"
#include "screens/toggle_button_script.h"
#include "shot/strength_bars_script.h"

namespace screens::testing {
namespace {

using engine::json::Json;

// Builds the catalogue the tests count on: two headings with two strikers each, at prices 0, 500,
// 900 and 1200. The row counts, gold amounts and ids in the tests below come from these numbers,
// so a change here has to be carried through to them.
Json Catalogue() {
  // Title and picture names are derived from the id, so a row's title alone shows which entry it
  // was filled from.
  auto entry = [](const std::string& id, int price) {
    return Json{{"id", id}, {"title", "Striker " + id}, {"price", price}, {"imageUrl", id + ".png"},
                {"textureUrl", id + "_top.png"}, {"sideColor", "#FFFFFF"}, {"force", 0.3}, {"mass", 0.6},
                {"aim", 0.9}};
  };
  return {{"urlPrefix", "http://pictures.test/"},
          {"categories",
           {{{"title", "Classic"}, {"level", 1}, {"strikers", {entry("s001", 0), entry("s002", 500)}}},
            {{"title", "Royal"}, {"level", 2}, {"strikers", {entry("s003", 900), entry("s004", 1200)}}}}}};
}

// Runs the real striker manager on scripted HTTP, then opens the shop on top of the menu layer.
// The tests press rows through their scripts and read back the rows, the gold, the owned ids and
// the journal.
class StrikerShopTest : public ScreensScene {
 protected:
  void SetUp() override {
    auto client = std::make_unique<online::testing::ScriptedHttpClient>();
    // The image loader takes ownership of the client on the next line, so this plain pointer is
    // kept to answer its requests. It is valid only while `images` lives.
    http = client.get();
    images = std::make_unique<profile::ImageLoaderMultiScript>(std::move(client));
    profile::InAppStrikerManager::Services catalogue;
    catalogue.images = images.get();
    catalogue.stats = stats.get();
    // Equipping a striker is announced through this hook, so it shows in the journal as "equip:"
    // and the id.
    catalogue.sendStrikerId = [this](const std::string& id) { journal.push_back("equip:" + id); };
    strikers_ = &engine::GameObject::Create("InAppStrikerManager")
                     .AddComponent<profile::InAppStrikerManager>(catalogue);
    // The player starts out owning s001 and using it, which is why it is missing from the strikers
    // for sale.
    strikers_->Init(engine::json::Dump(Catalogue()), R"({"ownedIds": ["s001"], "currentId": "s001"})", nullptr);
    // Every picture fails: the rows show the default look, the catalogue completes all the same.
    while (!http->open.empty()) http->Answer(online::HttpResponse{false, 0, "", "Connection refused"});
    ASSERT_TRUE(strikers_->TexturesLoaded());
    // Comes after the catalogue is complete, and clears the journal of anything logged while it
    // was loading.
    Build();
    manager->ShowScreen(names::IN_APP_STRIKER_SCRREEN);
    Settle();
    shop = dynamic_cast<InAppStrikerViewScript*>(manager->InAppStrikerScreen);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `shop`
    // without checking it.
    ASSERT_NE(shop, nullptr);
  }

  // Gives null both for a row that does not exist and for one without the script, so callers check
  // once.
  InAppStrikerBarScript* RowOf(int category, int index) const {
    engine::GameObject* row = shop->listView->Row(category, index);
    return row != nullptr ? row->GetComponent<InAppStrikerBarScript>() : nullptr;
  }
  // Calls the row's handler directly instead of tapping, so it does not matter whether the row is
  // scrolled into view.
  void Press(int category, int index) const {
    InAppStrikerBarScript* row = RowOf(category, index);
    ASSERT_NE(row, nullptr) << category << "/" << index;
    row->OnButtonPressed();
  }
  // The owned tab's rows as "id:caption".
  std::vector<std::string> OwnedRows() const {
    std::vector<std::string> rows;
    // The owned tab has its rows under category 0, whatever heading they were sold under.
    for (int i = 0; i < shop->listView->RowCount(0); ++i) {
      if (const InAppStrikerBarScript* row = RowOf(0, i)) rows.push_back(row->Id() + ":" + row->ButtonTitle());
    }
    return rows;
  }
  std::string HeadingTitle(int category) const {
    engine::GameObject* heading = shop->listView->Heading(category);
    auto* script = heading != nullptr ? heading->GetComponent<InAppStrikerCategoryScript>() : nullptr;
    // A missing heading gives a text that no category has, so the comparison fails with a readable
    // message instead of a crash.
    return script != nullptr ? script->Title() : "<none>";
  }

  online::testing::ScriptedHttpClient* http = nullptr;
  std::unique_ptr<profile::ImageLoaderMultiScript> images;
  profile::InAppStrikerManager* strikers_ = nullptr;
  InAppStrikerViewScript* shop = nullptr;
};

TEST_F(StrikerShopTest, TheStrikersTabListsWhatIsForSaleUnderItsHeadings) {
  EXPECT_TRUE(shop->StrikersButton->Selected());
  EXPECT_FALSE(shop->OwnedButton->Selected());
  EXPECT_EQ(HeadingTitle(0), "Classic");
  ASSERT_EQ(shop->listView->RowCount(0), 1);  // the owned s001 is not for sale
  InAppStrikerBarScript* teak = RowOf(0, 0);
  ASSERT_NE(teak, nullptr);
  EXPECT_EQ(teak->Id(), "s002");
  EXPECT_EQ(teak->Title(), "Striker s002");
  EXPECT_EQ(teak->ButtonTitle(), "Buy");
  EXPECT_EQ(teak->Price(), 500);
  EXPECT_FLOAT_EQ(teak->Aim(), 0.9f);
  // An aim of 0.9 lights 9 bars.
  EXPECT_EQ(teak->AimBar->LitBars(), 9);
  EXPECT_EQ(shop->listView->RowCount(1), 2);
}

// The gold equals the price exactly, so this also covers the limit: 900 - 900 leaves 0 and the
// purchase still goes through.
TEST_F(StrikerShopTest, BuyingAsksFirstThenShowsTheOwnedTabWithTheNewStrikerUsing) {
  stats->SetGold(900);
  Press(1, 0);  // s003, 900
  EXPECT_TRUE(manager->ExitPopup->Visible());
  EXPECT_EQ(stats->Gold(), 900) << "nothing is bought before the player says yes";
  manager->ExitPopup->OnYesButton();
  EXPECT_EQ(stats->Gold(), 0);
  EXPECT_TRUE(shop->OwnedButton->Selected());
  // Buying also equips: the new striker is in use and s001 falls back to "Use".
  EXPECT_EQ(OwnedRows(), (std::vector<std::string>{"s001:Use", "s003:Using"}));
  EXPECT_EQ(journal.back(), "equip:s003");
}

// One coin short of the 900 that s003 costs. The player still says yes, so it is the purchase
// itself that has to refuse, leaving gold, tab and owned ids as they were.
TEST_F(StrikerShopTest, TooLittleGoldShowsTheCoinsPopupAndBuysNothing) {
  stats->SetGold(899);
  Press(1, 0);
  manager->ExitPopup->OnYesButton();
  EXPECT_EQ(stats->Gold(), 899);
  EXPECT_TRUE(shop->StrikersButton->Selected());
  EXPECT_EQ(strikers_->OwnedIds(), std::vector<std::string>{"s001"});
}

TEST_F(StrikerShopTest, UseEquipsAndAnnouncesEvenTheStrikerInUseAndTheOpenTabIgnoresPresses) {
  strikers_->MergeOwnedIds({"s004"});
  shop->SetVisible(true);  // shown again: the lists are taken afresh
  engine::GameObject* firstRow = shop->listView->Row(0, 0);
  shop->StrikersButton->OnClicked();  // open already: nothing is rebuilt
  // Comparing addresses shows that the row is the same object and not a new one with the same
  // content.
  EXPECT_EQ(shop->listView->Row(0, 0), firstRow);

  shop->OwnedButton->OnClicked();
  // Merging an id adds it to the owned ones without equipping it, so s001 is still in use.
  EXPECT_EQ(OwnedRows(), (std::vector<std::string>{"s001:Using", "s004:Use"}));
  Press(0, 1);
  EXPECT_EQ(OwnedRows(), (std::vector<std::string>{"s001:Use", "s004:Using"}));
  EXPECT_EQ(strikers_->CurrentStrikerID(), "s004");
  // The press before has already logged the same entry. Without clearing, the next check could not
  // tell the two apart.
  journal.clear();
  Press(0, 1);  // Using, pressed again
  EXPECT_EQ(journal, Journal{"equip:s004"});
}

// Royal holds just s003 and s004, so owning both empties it. The heading has to stay, as
// categories are addressed by index.
TEST_F(StrikerShopTest, ACategoryWhoseStrikersAreAllOwnedKeepsItsHeadingWithNoRows) {
  strikers_->MergeOwnedIds({"s003", "s004"});
  shop->SetVisible(true);
  EXPECT_EQ(HeadingTitle(1), "Royal");
  EXPECT_EQ(shop->listView->RowCount(1), 0);
}

}  // namespace
}  // namespace screens::testing
