/*
 * Builds one row per party, fills the rows from the backend's statistics and starts an election
 * match when a row's button is pressed. BuildContent makes the rows with placeholder data; Start
 * and each SetVisible(true) ask for numbers, and the answer comes through the loaded_ subscription
 * to DB_OnElectionDataLoaded, which sorts the parties and rewrites the rows in place. Rows are
 * therefore bound to positions, not parties: a press reads the party from the row's current title.
 * SetElectionLinks must come before Start for the first request to be sent.
 */
#include "screens/election_screen_script.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/carrom_manager.h"
#include "match/election_parties.h"
#include "match/game_manager.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"
#include "screens/election_bar_script.h"
#include "screens/election_flags.h"
#include "screens/entry_widgets.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using match::GameManager;

constexpr std::string_view kTag = "election";
// Canvas units (720 x 1280), from the top of the screen.
constexpr float kListTop = 340;
constexpr float kRowPitch = 172;
constexpr Vec2 kRowSize{660, 156};
constexpr Vec2 kFlagSize{120, 80};
// Measured from the card's left edge: the flag fills 54 to 174 and the Play button starts at 660 -
// 26 - 136 = 498, so the texts and the bar fit between 202 and 478.
constexpr float kTextLeft = 202;   // the name and the bar start here
constexpr float kTextRight = 478;  // the wins end here
constexpr float kBarWidth = 190;
constexpr Vec2 kPlayButton{136, 70};
// Election rooms are played on the first table.
constexpr int kElectionTable = 0;

const Color kRowCard = Color::Rgba8(0x1B, 0x33, 0x36);
const Color kBarWell = Color::Rgba8(0x10, 0x24, 0x27);

constexpr const char* kCounting = "Counting the votes...";
constexpr const char* kCounted = "The parties' wins so far.";

ui::Text& RowText(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 at,
                  Vec2 size, float fontSize, Color color, ui::TextAnchor align) {
  ui::Text& text = ui::CreateText(name, parent, anchor, at, size, "", fontSize, color, align);
  text.SetFontStyle(ui::FontStyle::Bold);
  text.SetRaycastTarget(false);
  return text;
}

ElectionBarScript& PartyRow(engine::Transform& parent, int index) {
  // Centre of the row, downwards from the screen's top: row 0 lies at -(340 + 78) = -418 and row 1
  // at -590.
  const float y = -(kListTop + kRowPitch * static_cast<float>(index) + kRowSize.y * 0.5f);
  ui::Image& card = ui::CreateImage("PartyBar" + std::to_string(index), parent, {0.5f, 1.0f},
                                    {0, y}, kRowSize, kRowCard, ui::shapes::RoundedRect(24));
  card.SetType(ui::Image::Type::Sliced);
  card.SetRaycastTarget(false);
  engine::Transform& t = card.transform();
  auto& bar = card.gameObject().AddComponent<ElectionBarScript>();

  RowText("Rank", t, {0, 0.5f}, {26, 0}, {36, 50}, theme::kHeadingSize, theme::kMuted,
          ui::TextAnchor::MiddleCenter)
      .SetText(std::to_string(index + 1));
  ui::Image& flagEdge = ui::CreateImage("FlagEdge", t, {0, 0.5f}, {54 + kFlagSize.x * 0.5f, 0},
                                        kFlagSize + Vec2(8), kBarWell, ui::shapes::RoundedRect(8));
  flagEdge.SetRaycastTarget(false);
  bar.DPImage = &ui::CreateImage("DPImage", t, {0, 0.5f}, {54 + kFlagSize.x * 0.5f, 0}, kFlagSize,
                                 Color::White());
  bar.DPImage->SetRaycastTarget(false);

  bar.TitleText = &RowText("TitleText", t, {0, 1}, {kTextLeft + 90, -46}, {180, 50},
                           theme::kHeadingSize, theme::kCream, ui::TextAnchor::MiddleLeft);
  bar.WinCountText = &RowText("WinCountText", t, {0, 1}, {kTextRight - 50, -46}, {100, 50},
                              theme::kHeadingSize, theme::kGold, ui::TextAnchor::MiddleRight);
  RowText("WinsLabel", t, {0, 0}, {kTextRight - 40, 42}, {80, 30}, theme::kSmallSize, theme::kMuted,
          ui::TextAnchor::MiddleRight)
      .SetText("wins");

  ui::Image& well = ui::CreateImage("BarWell", t, {0, 0}, {kTextLeft + kBarWidth * 0.5f, 42},
                                    {kBarWidth, 20}, kBarWell, ui::shapes::RoundedRect(10));
  well.SetType(ui::Image::Type::Sliced);
  well.SetRaycastTarget(false);
  // The fill is a child of the well and 6 units smaller each way, so a rim of 3 shows round it; it
  // stays empty until SetShare is called.
  bar.FillImage = &ui::CreateImage("FillImage", well.transform(), {0.5f, 0.5f}, {0, 0},
                                   {kBarWidth - 6, 14}, theme::kGold);
  bar.FillImage->SetType(ui::Image::Type::Filled);
  bar.FillImage->SetFillMethod(ui::Image::FillMethod::Horizontal);
  bar.FillImage->SetFillOrigin(ui::Image::kOriginLeft);
  bar.FillImage->SetFillAmount(0);
  bar.FillImage->SetRaycastTarget(false);

  ui::ButtonParts play =
      ui::CreateButton("PlayButton", t, {1, 0.5f}, {-26 - kPlayButton.x * 0.5f, 0}, kPlayButton,
                       "Play", theme::kPrimary, theme::kCream);
  bar.BindButton(*play.button);
  return bar;
}

std::string UpperCase(std::string text) {
  // std::toupper is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

ElectionScreenScript* instance = nullptr;

}  // namespace

ElectionScreenScript::ElectionScreenScript() {
  instance = this;
}

ElectionScreenScript::~ElectionScreenScript() {
  // An older screen destroyed after a newer one was built must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}

ElectionScreenScript& ElectionScreenScript::Instance() {
  assert(instance != nullptr && "no election screen has been built");
  return *instance;
}

bool ElectionScreenScript::HasInstance() {
  return instance != nullptr;
}

ElectionBarScript* ElectionScreenScript::BarOf(const std::string& partyName) const {
  for (ElectionBarScript* bar : PartiesListBars)
    if (bar->Title() == partyName) return bar;
  return nullptr;
}

// A second call would append another set of rows. The sprites come first because AddPartyFlag
// hands them to the rows, and FindParty's results are dereferenced, so these four codes must stay
// in the party table.
void ElectionScreenScript::BuildContent() {
  engine::Transform& t = transform();
  StatusText = &entry::Subtitle(t, kCounting);
  PTISprite = PartyFlagSprite(*match::election::FindParty("PTI"));
  PMLSprite = PartyFlagSprite(*match::election::FindParty("PML"));
  PPPSprite = PartyFlagSprite(*match::election::FindParty("PPP"));
  MQMSprite = PartyFlagSprite(*match::election::FindParty("MQM"));
  for (std::size_t i = 0; i < match::election::kParties.size(); ++i) {
    ElectionBarScript& bar = PartyRow(t, static_cast<int>(i));
    // Until the statistics come, the parties stand in their table's order with no wins.
    const std::string code(match::election::kParties[i].code);
    bar.SetTitle(code);
    bar.SetWinCount(0);
    AddPartyFlag(code, bar);
    buttons_.push_back(bar.OnButtonPressedEvent.Subscribe(
        [this](ElectionBarScript& b) { OnPlayButtonPressed(b); }));
    PartiesListBars.push_back(&bar);
  }
  // Placed for four rows: the last one ends at 340 + 3 * 172 + 156 = 1012 and this text spans 1038
  // to 1078, so another number of rows means moving it.
  engine::ui::Text& hint =
      widgets::Label("Hint", t, {0.5f, 1.0f}, {0, -(kListTop + kRowPitch * 4 + 30)}, {640, 40},
                     "Pick a party: every match you win counts for it.", theme::kSmallSize);
  hint.SetColor(theme::kMuted);
}

void ElectionScreenScript::SetElectionLinks(ElectionLinks value) {
  election_ = std::move(value);
  // The former subscription is let go first, so that links without a db leave no handler on the
  // old backend.
  loaded_ = {};
  if (election_.db != nullptr)
    loaded_ = election_.db->OnElectionDataLoaded.Subscribe(
        [this](const engine::json::Json& data) { DB_OnElectionDataLoaded(data); });
}

void ElectionScreenScript::Start() {
  LoadElectionData();
}

void ElectionScreenScript::LoadElectionData() {
  if (election_.db != nullptr) election_.db->LoadElectionData();
}

// Hiding ends after the base class's work. Showing also puts the game back in standard mode and
// the one-board layout, and asks for fresh numbers; until they come the rows keep the old ones.
void ElectionScreenScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  if (!value) return;
  if (GameManager* root = links.Root()) root->SetCurrentGameMode(GameManager::STANDARD_MODE);
  if (links.setupClassicScreen) links.setupClassicScreen();
  LoadElectionData();
}

// The second sort must be stable to keep the name order among equal wins: B 5, A 5, C 9 becomes A
// 5, B 5, C 9 and then C 9, A 5, B 5.
void ElectionScreenScript::OrderParties(std::vector<ElectionPartyStruct>& parties) {
  std::stable_sort(parties.begin(), parties.end(),
                   [](const auto& a, const auto& b) { return a.partyName < b.partyName; });
  std::stable_sort(parties.begin(), parties.end(),
                   [](const auto& a, const auto& b) { return a.winCount > b.winCount; });
}

int ElectionScreenScript::ParseWinCount(const engine::json::Json& value) {
  if (!value.is_string()) return 0;
  const std::string& text = value.get_ref<const std::string&>();
  int count = 0;
  // from_chars takes no leading space or plus sign, and `end` must reach the end of the text: "12"
  // gives 12 and "-3" gives -3, while "12a", an empty text or a number too large for int gives 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() ? count : 0;
}

void ElectionScreenScript::DB_OnElectionDataLoaded(const engine::json::Json& data) {
  if (!data.is_object() || !data.contains("parties") || !data["parties"].is_array()) {
    engine::log::Warning(kTag, "the election statistics have no list of parties");
    return;
  }
  const engine::json::Json& list = data["parties"];
  std::vector<ElectionPartyStruct> parties;
  // Stopping at the shorter of the two keeps the indexes into PartiesListBars below valid; with a
  // shorter list the remaining rows keep what they showed.
  for (std::size_t i = 0; i < PartiesListBars.size() && i < list.size(); ++i) {
    ElectionPartyStruct party;
    // An entry that is not an object, or lacks a field, still takes a row, with an empty name or 0
    // wins.
    if (list[i].is_object()) {
      if (list[i].contains("partyName") && list[i]["partyName"].is_string())
        party.partyName = list[i]["partyName"].get<std::string>();
      if (list[i].contains("winCount")) party.winCount = ParseWinCount(list[i]["winCount"]);
    }
    parties.push_back(std::move(party));
  }
  OrderParties(parties);
  // After sorting, the front has the most wins. With 8 there, a party with 6 gets a share of 0.75;
  // negative counts are raised to 0, and when nobody has won the division is skipped.
  const int most = parties.empty() ? 0 : std::max(0, parties.front().winCount);
  for (std::size_t i = 0; i < parties.size(); ++i) {
    ElectionBarScript& bar = *PartiesListBars[i];
    bar.SetTitle(parties[i].partyName);
    bar.SetWinCount(parties[i].winCount);
    bar.SetShare(most > 0 ? static_cast<float>(std::max(0, parties[i].winCount)) / most : 0.0f);
    AddPartyFlag(parties[i].partyName, bar);
  }
  if (StatusText != nullptr) StatusText->SetText(kCounted);
}

void ElectionScreenScript::AddPartyFlag(const std::string& partyName, ElectionBarScript& bar) {
  const std::string code = match::election::CodeOf(partyName);
  // A party needs both a sprite here and an entry in the table; otherwise the row's flag and bar
  // colour stay unchanged. A party added to the table therefore also needs a branch here and a
  // sprite made in BuildContent.
  const engine::ui::SpritePtr* flag = code == "PTI"   ? &PTISprite
                                      : code == "PML" ? &PMLSprite
                                      : code == "PPP" ? &PPPSprite
                                      : code == "MQM" ? &MQMSprite
                                                      : nullptr;
  const match::election::Party* party = match::election::FindParty(code);
  if (flag == nullptr || party == nullptr) return;
  bar.SetMainSprite(*flag);
  if (bar.FillImage != nullptr) bar.FillImage->SetColor(party->field);
}

void ElectionScreenScript::OnPlayButtonPressed(ElectionBarScript& bar) {
  // The lookup uses the upper-case code, but the room request below sends the code as CodeOf
  // returned it.
  const std::string typed = match::election::CodeOf(bar.Title());
  const match::election::Party* party = match::election::FindParty(UpperCase(typed));
  const std::string strikerId = party != nullptr ? std::string(party->strikerId) : std::string();

  // The match is one of the first table's: its fee is taken when it starts.
  match::CarromManager::ROOM_CATEGORY = kElectionTable;
  if (online::ServerManager::HasInstance())
    if (const auto& player = online::ServerManager::Instance().CurrentPlayer())
      player->roomCategory = kElectionTable;
  const profile::PlayerStats* stats = links.Stats();
  // Without a profile the gold counts as 0; gold equal to the fee is enough. The return comes
  // before the election mode, the striker and the screen change, so a refused press leaves those
  // untouched.
  if ((stats != nullptr ? stats->Gold() : 0) < match::CarromManager::GetCoinsByTableID()) {
    if (manager() != nullptr) manager()->ShowCoinsNotEnoughPopup();
    return;
  }

  GameManager* root = links.Root();
  if (root != nullptr) root->IsElectionMode = true;
  if (election_.sendStrikerId) {
    election_.sendStrikerId(strikerId);
  } else {
    DropRequest("OnStrikerIdUpdated");
  }
  if (root != nullptr) root->CurrentGameType = std::string(GameManager::PLAYERS_2);
  if (manager() != nullptr) manager()->ShowScreen(names::WAIT_SCREEN);
  if (election_.joinElectionRoom) {
    election_.joinElectionRoom(typed);
  } else {
    DropRequest("JoinElectionRoom");
  }
}

}  // namespace screens
