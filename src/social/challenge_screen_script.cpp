/*
 * Runs the screen on which a player challenges a friend: first a choice of mode, then a choice of
 * table, each on its own panel. Picking a table records it, asks the game server for a private
 * room with the friend, and moves on to the challenge's main screen. The content has to be built
 * before a panel is switched, and the friend has to be set before a table is picked, because the
 * room request uses the stored id and name. `screenIndex` remembers which panel is up, and the
 * back button acts on it.
 */
#include "social/challenge_screen_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "online/player_object.h"
#include "online/server_manager.h"
#include "online/table_coins.h"
#include "screens/entry_widgets.h"
#include "screens/root_access.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/scroll_script.h"
#include "screens/table_selection_button_script.h"
#include "screens/ui_theme.h"
#include "social/fb_challenge_main_screen_script.h"
#include "social/image_loader_script.h"

namespace social {

namespace ui = engine::ui;
namespace theme = screens::theme;
namespace widgets = screens::widgets;
namespace entry = screens::entry;
using match::GameManager;

namespace {

constexpr std::string_view kTag = "friends";
constexpr engine::Vec2 kCardSize{300, 380};

struct TableLook {
  const char* name;
  engine::Color color;
};

// The tables as the table screen shows them.
const std::array<TableLook, ChallengeScreenScript::kTableCount> kTables = {{
    {"Beginner", theme::kSecondary},
    {"Amateur", engine::Color::Rgba8(0x2F, 0x6C, 0x9E)},
    {"Pro", theme::kPrimary},
    {"Expert", engine::Color::Rgba8(0x8E, 0x3B, 0x9B)},
    {"Champion", engine::Color::Rgba8(0xB8, 0x2E, 0x3A)},
}};

}  // namespace

// The links are stored first because the picture loader below is created from them.
void ChallengeScreenScript::BuildContent(Links links) {
  links_ = std::move(links);
  engine::Transform& t = transform();
  DPImage = &ImageLoaderScript::Create("DPImage", t, {0.5f, 1.0f}, {0, -300}, 100, links_.pictures);
  FriendText = &widgets::Label("FriendText", t, {0.5f, 1.0f}, {0, -380}, {620, 50}, "", theme::kBodySize, true);

  ModesPanel = &widgets::FullScreen("ModesPanel", t).gameObject();
  engine::Transform& modes = ModesPanel->transform();
  ui::RectTransform& choices = ui::CreateRect("ModeChoices", modes, {0.5f, 0.5f}, {0, -60}, {720, 1280});
  auto cards = entry::TwoChoices(
      choices.transform(), "",
      {"StandardButton", "Standard", "Pocket your colour, cover the queen.", "Classic rules", theme::kSecondary},
      {"ArcadeButton", "Arcade", "Both shoot at once, race for points.", "Quick play", theme::kPrimary},
      [this] { ShowTablesPanel(0); }, [this] { ShowTablesPanel(1); });
  // Moved into the member list so that the subscriptions outlast the local `cards`.
  for (auto& s : cards) subscriptions_.push_back(std::move(s));

  TablesPanel = &widgets::FullScreen("TablesPanel", t).gameObject();
  engine::Transform& tables = TablesPanel->transform();
  screens::ScrollScript& carousel = entry::Carousel(tables, -60, kCardSize.y);
  widgets::Label("SwipeHint", tables, {0.5f, 0.5f}, {0, -300}, {620, 40}, "Swipe to see every table.",
                 theme::kSmallSize)
      .SetColor(theme::kMuted);
  for (int i = 0; i < kTableCount; ++i) {
    const TableLook& look = kTables[static_cast<std::size_t>(i)];
    entry::CardParts card = entry::CarouselCard(carousel, kCardSize, fmt::format("Table{}", i), look.name,
                                                "Entry fee", fmt::format("{} gold", online::TableFee(i)),
                                                look.color);
    // Index, button and rectangle are filled in before Bind is called, so it finds them set; keep
    // that order.
    auto& table = card.button->gameObject().AddComponent<screens::TableSelectionButtonScript>();
    table.index = i;
    table.buttonClickComponent = card.button;
    table.rectTransform = &ui::RectOf(*card.button);
    table.Bind();
    subscriptions_.push_back(table.OnTableClickedEvent.Subscribe([this](int index) { OnTableSelected(index); }));
    Tables[static_cast<std::size_t>(i)] = &table;
  }
  ui::ButtonParts back = widgets::Button("ScreenBackButton", t, {0.5f, 0.0f}, {0, 150}, "Back",
                                         widgets::ButtonStyle::Quiet);
  subscriptions_.push_back(back.button->OnClickEvent.Subscribe([this] { OnBackButtonPressed(); }));
  // Switched off last, once its cards are built, which leaves the mode choice as the panel in
  // view.
  TablesPanel->SetActive(false);
}

// Each showing starts again at the mode choice, even if the screen was left on the tables. The
// null test covers a call made before the content is built.
void ChallengeScreenScript::SetVisible(bool value) {
  screens::NamedPanelScript::SetVisible(value);
  if (value && ModesPanel != nullptr) ShowModesPanel();
}

void ChallengeScreenScript::ShowModesPanel() {
  screenIndex = 0;
  ModesPanel->SetActive(true);
  TablesPanel->SetActive(false);
}

// May be called before the content is built: the strings are kept, while the label and picture are
// skipped. An empty name clears the label instead of leaving a bare "Challenge ".
void ChallengeScreenScript::SetFBData(const std::string& socket, const std::string& id, const std::string& name,
                                      engine::TexturePtr dpTexture) {
  socketId = socket;
  fbId = id;
  fbName = name;
  if (FriendText != nullptr) FriendText->SetText(name.empty() ? std::string() : "Challenge " + name);
  if (DPImage == nullptr) return;
  // The notification's picture shows at once; the loader then brings the friend's own.
  if (dpTexture != nullptr) DPImage->SetTexture(dpTexture);
  DPImage->LoadFBImage(id);
}

// Mode 0 is standard and every other value takes the arcade branch. Without a root the game mode
// is not set, but the tables still open; each setup callback is optional too.
void ChallengeScreenScript::ShowTablesPanel(int mode) {
  gameMode = mode;
  GameManager* root = manager() != nullptr ? screens::RootOr(manager()->services().root) : screens::RootOr(nullptr);
  if (mode == 0) {
    if (root != nullptr) root->SetCurrentGameMode(GameManager::STANDARD_MODE);
    if (links_.setupClassicScreen) links_.setupClassicScreen();
  } else {
    if (root != nullptr) root->SetCurrentGameMode(GameManager::ARCADE_MODE);
    if (links_.setupArcadeScreen) links_.setupArcadeScreen();
  }
  screenIndex = 1;
  ModesPanel->SetActive(false);
  TablesPanel->SetActive(true);
  // The first two tables are open to everyone. (The cards wake, and lock, when their panel
  // first comes on: only then can they be opened.)
  for (int i : {1, 0})
    if (screens::TableSelectionButtonScript* table = Tables[static_cast<std::size_t>(i)]) table->SetIsLocked(false);
}

void ChallengeScreenScript::OnTableSelected(int index) {
  // The range test must come before the array access. A locked or absent table ends the call here,
  // with nothing recorded and no room requested.
  if (index < 0 || index >= kTableCount) return;
  const screens::TableSelectionButtonScript* table = Tables[static_cast<std::size_t>(index)];
  if (table == nullptr || table->IsLocked()) return;
  // The room request below carries only the friend's id and name, not the table, so the choice is
  // written to both places before it is made.
  match::CarromManager::ROOM_CATEGORY = index;
  if (online::ServerManager::HasInstance())
    if (const auto& player = online::ServerManager::Instance().CurrentPlayer()) player->roomCategory = index;
  if (links_.server != nullptr) {
    links_.server->CreatePrivateRoom(fbId, fbName);
  } else {
    // Without a server only this warning marks the lost request; the screen change below still
    // happens.
    engine::log::Warning(kTag, "no game server to send the challenge to {} to", fbName);
  }
  if (manager() == nullptr) return;
  manager()->ShowScreen(screens::names::FB_CHALLENGE_MAIN_SCREEN);
  // The cast gives null when the screen is absent or of another type, and the friend's data is
  // then not passed on.
  if (auto* main = dynamic_cast<FBChallengeMainScreenScript*>(manager()->FBChallengeMainScreen))
    main->SetData(fbId, fbName);
}

void ChallengeScreenScript::OnBackButtonPressed() {
  // Back goes one step at a time: from the tables to the modes, and from the modes to the lobby.
  // The first step leaves `gameMode` as it was until a mode is picked again.
  if (screenIndex == 1) {
    ShowModesPanel();
    return;
  }
  screenIndex = 0;
  if (manager() != nullptr) manager()->ShowScreen(screens::names::LOBBY_SCREEN);
}

}  // namespace social
