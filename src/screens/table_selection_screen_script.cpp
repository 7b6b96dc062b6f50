/*
 * Builds a carousel of five priced table cards and turns a press on one into the next step of the
 * game. BuildContent makes each card, lays a padlock veil over it and subscribes its click to
 * OnTableClicked; Start then unlocks the first two. OnTableClicked stores the choice in
 * CarromManager::ROOM_CATEGORY, compares the player's gold with the fee and picks the next screen
 * from the game root's mode and the lobby's choice. ROOM_CATEGORY is shared state that the fee
 * lookup depends on, so it has to be set before a fee is asked for.
 */
#include "screens/table_selection_screen_script.h"

#include <fmt/format.h>

#include <string>

#include "engine/game_object.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"
#include "screens/entry_widgets.h"
#include "screens/lobby_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/scroll_script.h"
#include "screens/table_selection_button_script.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

using match::GameManager;

// Used for the card, the veil over it and the carousel's height, so the three stay in step when it
// changes.
constexpr engine::Vec2 kCardSize{300, 380};

struct TableLook {
  const char* name;
  engine::Color color;
};

// A row's position is the table index, which becomes the room category when picked, so reordering
// the rows changes which fee goes with which name.
const std::array<TableLook, TableSelectionScreenScript::kTableCount> kTables = {{
    {"Beginner", theme::kSecondary},
    {"Amateur", engine::Color::Rgba8(0x2F, 0x6C, 0x9E)},
    {"Pro", theme::kPrimary},
    {"Expert", engine::Color::Rgba8(0x8E, 0x3B, 0x9B)},
    {"Champion", engine::Color::Rgba8(0xB8, 0x2E, 0x3A)},
}};

// The table's entry fee, as the match controller charges it.
int FeeOf(int index) {
  // GetCoinsByTableID takes no index, so the category is switched for the call and put back
  // afterwards; without the restore, building the cards would leave the last table selected.
  const int saved = match::CarromManager::ROOM_CATEGORY;
  match::CarromManager::ROOM_CATEGORY = index;
  const int fee = match::CarromManager::GetCoinsByTableID();
  match::CarromManager::ROOM_CATEGORY = saved;
  return fee;
}

// A dark veil in the card's own shape with a small padlock above the table's name, clear of
// the name, "Entry fee" and the fee, which a locked table still shows.
engine::ui::Image& LockOverlay(const entry::CardParts& card) {
  namespace shapes = engine::ui::shapes;
  engine::Transform& t = card.button->transform();
  engine::ui::Image& veil =
      engine::ui::CreateImage("LockImage", t, {0.5f, 0.5f}, {0, 0}, kCardSize,
                              engine::Color::Black().WithAlpha(0.55f), card.background->sprite());
  // Presses pass through the veil and the padlock's parts to the card's button underneath.
  veil.SetRaycastTarget(false);
  engine::Transform& v = veil.transform();
  // 380 * 0.5 - 62 puts the body's centre 128 above the card's middle. The shackle's centre is 24
  // higher, so it spans 130 to 174 while the body spans 105 to 151, and the ring's lower half
  // tucks into the body.
  constexpr float kLockY = kCardSize.y * 0.5f - 62;  // the body's centre, under the top edge
  engine::ui::Image& shackle = engine::ui::CreateImage(
      "Shackle", v, {0.5f, 0.5f}, {0, kLockY + 24}, {44, 44}, theme::kCream, shapes::Ring(44, 8));
  shackle.SetRaycastTarget(false);
  engine::ui::Image& body = engine::ui::CreateImage("LockBody", v, {0.5f, 0.5f}, {0, kLockY}, {62, 46},
                                                    theme::kCream, shapes::RoundedRect(9));
  body.SetRaycastTarget(false);
  engine::ui::Image& keyhole = engine::ui::CreateImage("Keyhole", body.transform(), {0.5f, 0.5f}, {0, 2},
                                                       {12, 12}, theme::kPanelSolid, shapes::Circle(12));
  keyhole.SetRaycastTarget(false);
  return veil;
}

}  // namespace

void TableSelectionScreenScript::BuildContent() {
  engine::Transform& t = transform();
  entry::Subtitle(t, subtitle());
  horizontalScroller = &entry::Carousel(t, 60, kCardSize.y);
  engine::ui::Text& hint = widgets::Label("SwipeHint", t, {0.5f, 0.5f}, {0, -230}, {620, 40},
                                          "Swipe to see every table.", theme::kSmallSize);
  hint.SetColor(theme::kMuted);
  for (int i = 0; i < kTableCount; ++i) {
    const TableLook& look = kTables[static_cast<std::size_t>(i)];
    entry::CardParts card =
        entry::CarouselCard(*horizontalScroller, kCardSize, fmt::format("Table{}", i), look.name,
                            "Entry fee", fmt::format("{} gold", FeeOf(i)), look.color);
    auto& table = card.button->gameObject().AddComponent<TableSelectionButtonScript>();
    table.index = i;
    table.buttonClickComponent = card.button;
    table.rectTransform = &engine::ui::RectOf(*card.button);
    table.LockImage = &LockOverlay(card);
    table.Bind();
    // The handler captures this, so the subscription is kept in a member of the same screen.
    clicks_.push_back(
        table.OnTableClickedEvent.Subscribe([this](int index) { OnTableClicked(index); }));
    Tables[static_cast<std::size_t>(i)] = &table;
  }
}

void TableSelectionScreenScript::Start() {
  // The first two tables are open to everyone; the others stay shut.
  for (int i : {1, 0})
    if (TableSelectionButtonScript* table = Tables[static_cast<std::size_t>(i)])
      table->SetIsLocked(false);
}

void TableSelectionScreenScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  if (value && horizontalScroller != nullptr) horizontalScroller->Reset();
}

void TableSelectionScreenScript::OnTableClicked(int index) {
  if (index < 0 || index >= kTableCount) return;
  const TableSelectionButtonScript* table = Tables[static_cast<std::size_t>(index)];
  if (table == nullptr || table->IsLocked()) return;

  // Set before the gold check because the fee below is that of the current category. The choice
  // stays stored even when the gold falls short.
  match::CarromManager::ROOM_CATEGORY = index;
  if (online::ServerManager::HasInstance())
    if (const auto& player = online::ServerManager::Instance().CurrentPlayer())
      player->roomCategory = index;
  const profile::PlayerStats* stats = links.Stats();
  // Missing stats count as no gold. Having exactly the fee is enough: for a fee of 500, 499 gold
  // brings the popup and 500 goes on.
  const int gold = stats != nullptr ? stats->Gold() : 0;
  if (gold < match::CarromManager::GetCoinsByTableID()) {
    if (manager() != nullptr) manager()->ShowCoinsNotEnoughPopup();
    return;
  }

  const GameManager* root = links.Root();
  const std::string fbMode = root != nullptr ? root->FBMode : std::string();
  // root is dereferenced in this branch without a null check. A missing root gives an empty
  // fbMode, so the private mode's name must stay non-empty.
  if (fbMode == GameManager::PRIVATE_TABLE_MODE) {
    if (manager() != nullptr) manager()->ShowScreen(names::FB_CHALLENGE_MAIN_SCREEN);
    const bool two = root->CurrentGameType == GameManager::PLAYERS_2;
    if (setFriendChallengeScreenType) setFriendChallengeScreenType(two ? "2Players" : "4Players");
  } else if (fbMode == GameManager::TEAM_UP_MODE) {
    if (manager() != nullptr) manager()->ShowScreen(names::TEAM_UP_SCREEN);
  } else if (fbMode.empty() &&
             (LobbyScreenScript::SelectedGameType == LobbyScreenScript::GAME_TYPE_2_PLAYERS ||
              LobbyScreenScript::SelectedGameType == LobbyScreenScript::GAME_TYPE_4_PLAYERS)) {
    // Needs an empty mode and a two- or four-player lobby choice; other combinations leave this
    // screen up.
    if (manager() != nullptr) manager()->ShowScreen(names::WAIT_SCREEN);
    if (links.joinRoom) {
      links.joinRoom();
    } else {
      DropRequest("join room");
    }
  }
}

}  // namespace screens
