// The election screen: the statistics fill the party rows, leader first (equal wins keep
// the alphabetical order), with each party's flag; a win count that is not a text counts 0;
// a row's Play button chooses the party's striker, starts the election mode and asks for an
// election room from the waiting screen; the lobby leads there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "match/carrom_manager.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/election_bar_script.h"
#include "screens/election_screen_script.h"
#include "screens/entry_screens.h"
#include "screens/lobby_screen_script.h"
#include "screens_test_support.h"

namespace screens {
namespace {

using engine::json::Json;
using match::GameManager;
using Row = std::pair<std::string, int>;

// Drives the election screen through the real screen manager and records what it asks for. SetUp
// hands the screen callbacks that write to the shared journal instead of reaching a server, so a
// test feeds statistics in or raises a row's button event, then reads the rows, the manager, the
// root and the journal. Journal order matters: it shows that the striker is chosen before the room
// is asked for. Each test clears the journal after its own navigation, so the entries it checks
// come from the action under test.
class ElectionScreenTest : public testing::ScreensScene {
 protected:
  void SetUp() override {
    match::CarromManager::ROOM_CATEGORY = 0;
    Build();
    links.root = root;
    links.stats = stats.get();
    links.setupClassicScreen = [this] { journal.push_back("layout.classic"); };
    SetEntryLinks(*manager, links);
    ElectionScreenScript::ElectionLinks election;
    election.sendStrikerId = [this](const std::string& id) {
      journal.push_back("election.striker:" + id);
    };
    // The screen's name is read at the moment of the call, so the entry also proves that the
    // waiting screen was already up when the room was asked for.
    election.joinElectionRoom = [this](const std::string& party) {
      journal.push_back("election.join:" + party + " on " +
                        std::string(manager->CurrentScreenName()));
    };
    Screen().SetElectionLinks(std::move(election));
    // Enough gold for the first table's fee, so Play goes through unless a test lowers it.
    stats->SetGold(1000);
    journal.clear();
  }
  // The category is static and outlives the fixture; a test here sets it to 3, which would
  // otherwise reach whatever runs next in the process.
  void TearDown() override { match::CarromManager::ROOM_CATEGORY = 0; }

  // Aborts on a wrong type because a function returning a reference has no null to hand back, and
  // a fatal gtest assertion needs a void function.
  ElectionScreenScript& Screen() {
    auto* screen = dynamic_cast<ElectionScreenScript*>(manager->ElectionScreen);
    if (screen == nullptr) std::abort();
    return *screen;
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const ElectionBarScript* bar : Screen().PartiesListBars)
      rows.emplace_back(bar->Title(), bar->WinCount());
    return rows;
  }
  // What the screen asked of the striker and the waiting screen, in order.
  std::vector<std::string> Requests() const {
    // Keeps the entries that start with "election." and cuts those nine characters, so
    // "election.join:PPP on WAIT_SCREEN" becomes "join:PPP on WAIT_SCREEN". Other entries, such as
    // "layout.classic", are dropped.
    std::vector<std::string> asked;
    for (const std::string& line : journal)
      if (line.rfind("election.", 0) == 0) asked.push_back(line.substr(9));
    return asked;
  }
  static Json Answer(const Json& parties) { return Json{{"parties", parties}}; }

  EntryLinks links;
};

TEST_F(ElectionScreenTest, TheStatisticsFillTheRowsByWinsThenByNameWithEachPartysFlag) {
  ElectionScreenScript& screen = Screen();
  ASSERT_EQ(screen.PartiesListBars.size(), 4u);
  // PTI comes before PPP here with the same 5 wins, so merely keeping the answer's order for ties
  // would fail: the name has to decide.
  screen.DB_OnElectionDataLoaded(Answer(Json::array({{{"partyName", "PML"}, {"winCount", "3"}},
                                                     {{"partyName", "PTI"}, {"winCount", "5"}},
                                                     {{"partyName", "PPP"}, {"winCount", "5"}},
                                                     {{"partyName", "MQM"}, {"winCount", "0"}}})));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"PPP", 5}, {"PTI", 5}, {"PML", 3}, {"MQM", 0}}));
  // Listed in the sorted order, not the answer's, since a flag must move with its party.
  const std::vector<engine::ui::SpritePtr> flags = {screen.PPPSprite, screen.PTISprite,
                                                    screen.PMLSprite, screen.MQMSprite};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(screen.PartiesListBars[i]->MainSprite(), flags[i]) << i;
  EXPECT_EQ(screen.PartiesListBars[0]->WinCountText->text(), "5");
}

TEST_F(ElectionScreenTest, AWinCountThatIsNotATextCountsNothingAndAnUnknownNameKeepsItsRowsFlag) {
  struct Case {
    const char* what;
    Json parties;
    std::vector<Row> rows;
  };
  // In the first case the number 7, the null and "4 votes" all count 0, so PML leads with 2 and
  // the other three follow by name. In the second, five parties meet four rows: PML comes fifth in
  // the answer and is left out despite its 8 wins, so the cut happens before the sorting.
  const Case cases[] = {
      {"counts of other kinds",
       Json::array({{{"partyName", "PTI"}, {"winCount", 7}},
                    {{"partyName", "PML"}, {"winCount", "2"}},
                    {{"partyName", "PPP"}, {"winCount", nullptr}},
                    {{"partyName", "MQM"}, {"winCount", "4 votes"}}}),
       {{"PML", 2}, {"MQM", 0}, {"PPP", 0}, {"PTI", 0}}},
      {"a name of no party, and more parties than rows",
       Json::array({{{"partyName", "Zed"}, {"winCount", "9"}},
                    {{"partyName", "PPP"}, {"winCount", "1"}},
                    {{"partyName", "PTI"}, {"winCount", "1"}},
                    {{"partyName", "MQM"}, {"winCount", "1"}},
                    {{"partyName", "PML"}, {"winCount", "8"}}}),
       {{"Zed", 9}, {"MQM", 1}, {"PPP", 1}, {"PTI", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before loading, because Zed's row must still show the flag that the previous case left
    // there; the order of the cases therefore matters.
    const engine::ui::SpritePtr firstFlag = Screen().PartiesListBars[0]->MainSprite();
    Screen().DB_OnElectionDataLoaded(Answer(c.parties));
    EXPECT_EQ(Rows(), c.rows);
    if (c.rows[0].first == "Zed") {
      EXPECT_EQ(Screen().PartiesListBars[0]->MainSprite(), firstFlag);
    }
  }
  // An answer without its list changes nothing.
  const std::vector<Row> before = Rows();
  Screen().DB_OnElectionDataLoaded(Json{{"error", "busy"}});
  EXPECT_EQ(Rows(), before);
}

TEST_F(ElectionScreenTest,
       PlayChoosesThePartysStrikerAndAsksForAnElectionRoomFromTheWaitingScreen) {
  struct Case {
    std::string title;
    std::vector<std::string> journal;
  };
  // "ptiX" finds the same striker as PTI would, whatever the case of its letters, yet the room
  // request keeps the lower-case "pti". A title of no party still sends both requests.
  const Case cases[] = {
      {"PPP", {"striker:e003", "join:PPP on WAIT_SCREEN"}},
      {"ptiX", {"striker:e001", "join:pti on WAIT_SCREEN"}},  // as typed, cut to three letters
      {"Zed", {"striker:", "join:Zed on WAIT_SCREEN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Passing through the lobby ends the election mode left by the previous case, so the check
    // after the press can't succeed on a stale flag.
    manager->ShowScreen(names::LOBBY_SCREEN);
    manager->ShowElectionScreen();
    // Four players and category 3 are deliberately the wrong values: the press itself has to bring
    // back two players and category 0.
    root->CurrentGameType = std::string(GameManager::PLAYERS_4);
    match::CarromManager::ROOM_CATEGORY = 3;
    journal.clear();
    ElectionBarScript& bar = *Screen().PartiesListBars[2];
    bar.SetTitle(c.title);
    // The row is passed along with its event, and the title just set on it decides the party,
    // whichever row it is.
    bar.OnButtonPressedEvent.Raise(bar);
    EXPECT_EQ(Requests(), c.journal);
    EXPECT_TRUE(root->IsElectionMode);
    EXPECT_EQ(root->CurrentGameType, GameManager::PLAYERS_2);
    EXPECT_EQ(match::CarromManager::ROOM_CATEGORY, 0) << "election rooms are the first table's";
  }
  // Back in the lobby the election is over.
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_FALSE(root->IsElectionMode);
}

TEST_F(ElectionScreenTest, WithoutTheFirstTablesFeeTheCoinsPopupShowsAndNothingIsAsked) {
  // One coin short of the fee, the smallest shortfall that must be refused.
  stats->SetGold(match::CarromManager::GetCoinsByTableID() - 1);
  manager->ShowElectionScreen();
  journal.clear();
  ElectionBarScript& bar = *Screen().PartiesListBars[0];
  bar.OnButtonPressedEvent.Raise(bar);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(manager->CoinsNotEnough->Visible());
  EXPECT_FALSE(root->IsElectionMode);
  // A refused press leaves the player on the election screen, not on the waiting screen.
  EXPECT_EQ(manager->CurrentScreenName(), names::ELECTION_SCREEN);
}

TEST_F(ElectionScreenTest,
       TheLobbysElectionCardLeadsToTheScreenInTheStandardModeWithTheClassicLayout) {
  root->SetCurrentGameMode(GameManager::ARCADE_MODE);
  manager->ShowScreen(names::LOBBY_SCREEN);
  root->SetCurrentGameMode(GameManager::STANDARD_MODE);
  manager->ShowScreen(names::LOBBY_SCREEN);
  auto& lobby = *dynamic_cast<LobbyScreenScript*>(manager->LobbyScreen);
  engine::ui::Button* card = ButtonNamed(lobby, "ElectionButton");
  ASSERT_NE(card, nullptr);
  // The mode changes while the lobby stays up, so the standard mode expected below has to come
  // from pressing the card.
  root->SetCurrentGameMode(GameManager::ARCADE_MODE);
  journal.clear();
  card->OnClickEvent.Raise();
  EXPECT_EQ(manager->CurrentScreenName(), names::ELECTION_SCREEN);
  EXPECT_EQ(root->CurrentGameMode(), GameManager::STANDARD_MODE);
  // Searches for the entry instead of comparing the whole journal, so other entries made on the
  // way don't matter.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "layout.classic"), journal.end());
}

}  // namespace
}  // namespace screens
