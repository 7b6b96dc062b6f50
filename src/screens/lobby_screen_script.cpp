/*
 * Builds the lobby's two mode panels and turns a press on a card or button into settings on the
 * GameManager, followed by a change of screen. BuildContent has to run before the first show,
 * because it creates the panels and records the colours that SetVisible later greys or restores.
 * SetVisible reads the current mode and the offline state afresh on each show. The online handlers
 * test the offline state themselves, since greying changes only colours. A null GameManager or
 * screen manager is tolerated: the step that needs it is skipped.
 */
#include "screens/lobby_screen_script.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/ui_factory.h"
#include "match/game_manager.h"
#include "screens/entry_widgets.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/scroll_script.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

using match::GameManager;

// The height also serves as the height of both carousels, so the cards and their strip change
// together.
constexpr engine::Vec2 kCardSize{300, 360};
constexpr float kCarouselY = 80.0f;  // from the screen's centre

}  // namespace

// Takes the image's and its texts' present colours as their normal ones, so it must run before any
// greying; called on a greyed image, it would make grey the colour that gets restored.
void LobbyScreenScript::Remember(engine::ui::Image* image, std::vector<engine::ui::Image*>& list) {
  list.push_back(image);
  baseColors_[image] = image->color();
  for (engine::ui::Text* text : image->gameObject().GetComponentsInChildren<engine::ui::Text>(true))
    labels_[image].emplace_back(text, text->color());
}

void LobbyScreenScript::BuildContent() {
  engine::Transform& t = transform();
  entry::Subtitle(t, subtitle());
  offlineHint_ = &widgets::Label("OfflineHint", t, {0.5f, 0.5f}, {0, -175}, {620, 40},
                                 "Online games need a connection.", theme::kSmallSize);
  offlineHint_->SetColor(theme::kMuted);

  // The standard panel.
  engine::ui::RectTransform& standard = widgets::FullScreen("StandardModesPanel", t);
  StandardModesPanel = &standard.gameObject();
  ScrollScript& standardGames = entry::Carousel(standard.transform(), kCarouselY, kCardSize.y);
  horizontalScroller.push_back(&standardGames);
  entry::CardParts two =
      entry::CarouselCard(standardGames, kCardSize, "Standard2PlayersButton", "2 Players",
                          "One on one online.", "Online", theme::kSecondary);
  entry::CardParts four =
      entry::CarouselCard(standardGames, kCardSize, "Standard4PlayersButton", "4 Players",
                          "Two teams of two online.", "Online", theme::kPrimary);
  entry::CardParts election =
      entry::CarouselCard(standardGames, kCardSize, "ElectionButton", "Election",
                          "Play for your party.", "Online", engine::Color::Rgba8(0x8E, 0x3B, 0x9B));
  // The two buttons sit side by side: centres at -170 and 170 are 340 apart, and with a width of
  // 320 each that leaves a gap of 20 units.
  auto teamUp =
      widgets::Button("TeamUpButton", standard.transform(), {0.5f, 0.5f}, {-170, -245}, "Team up",
                      widgets::ButtonStyle::Secondary, {320, theme::kButtonHeight});
  auto friends = widgets::Button("StandardFriendsButton", standard.transform(), {0.5f, 0.5f},
                                 {170, -245}, "Play with friends", widgets::ButtonStyle::Secondary,
                                 {320, theme::kButtonHeight});
  auto offline =
      widgets::Button("StandardOfflineButton", standard.transform(), {0.5f, 0.5f}, {0, -355},
                      "Play offline", widgets::ButtonStyle::Primary, {480, theme::kButtonHeight});
  // The offline button is left out of the list on purpose: listed images turn grey while offline,
  // and that button still works then.
  for (engine::ui::Image* image : {two.background, four.background, election.background,
                                   teamUp.background, friends.background})
    Remember(image, StandardButtonsList);

  // The arcade panel.
  engine::ui::RectTransform& arcade = widgets::FullScreen("ArcadeModesPanel", t);
  ArcadeModesPanel = &arcade.gameObject();
  ScrollScript& arcadeGames = entry::Carousel(arcade.transform(), kCarouselY, kCardSize.y);
  horizontalScroller.push_back(&arcadeGames);
  entry::CardParts arcadeTwo =
      entry::CarouselCard(arcadeGames, kCardSize, "Arcade2PlayersButton", "2 Players",
                          "Both shoot at once online.", "Online", theme::kPrimary);
  auto arcadeFriends = widgets::Button(
      "ArcadeFriendsButton", arcade.transform(), {0.5f, 0.5f}, {0, -245}, "Play with friends",
      widgets::ButtonStyle::Secondary, {480, theme::kButtonHeight});
  for (engine::ui::Image* image : {arcadeTwo.background, arcadeFriends.background})
    Remember(image, ArcadeButtonsList);

  // The subscriptions are kept in buttons_ because the handlers capture this and belong to the
  // screen's lifetime. The standard and arcade two-player cards pass the same index; the
  // GameManager's current mode, which OnGameSelected leaves alone, tells the two games apart.
  buttons_.push_back(
      two.button->OnClickEvent.Subscribe([this] { OnGameSelected(GAME_TYPE_2_PLAYERS); }));
  buttons_.push_back(
      four.button->OnClickEvent.Subscribe([this] { OnGameSelected(GAME_TYPE_4_PLAYERS); }));
  buttons_.push_back(
      arcadeTwo.button->OnClickEvent.Subscribe([this] { OnGameSelected(GAME_TYPE_2_PLAYERS); }));
  // Election bypasses OnGameSelected and the table screen, so it needs its own offline test.
  buttons_.push_back(election.button->OnClickEvent.Subscribe([this] {
    if (!IsOfflineScreen() && manager() != nullptr) manager()->ShowElectionScreen();
  }));
  buttons_.push_back(teamUp.button->OnClickEvent.Subscribe([this] { OnTeamUpButton(); }));
  buttons_.push_back(
      friends.button->OnClickEvent.Subscribe([this] { OnStandardPlayWithFriendsButton(); }));
  buttons_.push_back(
      arcadeFriends.button->OnClickEvent.Subscribe([this] { OnArcadePlayWithFriendsButton(); }));
  buttons_.push_back(offline.button->OnClickEvent.Subscribe([this] { OnStandardOfflineButton(); }));
}

// Without a GameManager the screen counts as online.
bool LobbyScreenScript::IsOfflineScreen() const {
  const GameManager* root = links.Root();
  return root != nullptr && root->IsOfflineScreen();
}

// A social service set in links wins outright: if it says logged out, the manager's service is not
// asked. With neither present the player counts as logged out.
bool LobbyScreenScript::IsSocialLoggedIn() const {
  if (links.social != nullptr) return links.social->IsLogedIn();
  const SocialScreens* social = manager() != nullptr ? manager()->services().social : nullptr;
  return social != nullptr && social->IsLogedIn();
}

void LobbyScreenScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  if (!value) return;
  const GameManager* root = links.Root();
  // Without a GameManager the mode is empty and matches neither constant, so both panels are
  // hidden.
  const std::string mode = root != nullptr ? root->CurrentGameMode() : std::string();
  const bool standard = mode == GameManager::STANDARD_MODE;
  if (StandardModesPanel != nullptr) StandardModesPanel->SetActive(standard);
  if (ArcadeModesPanel != nullptr) ArcadeModesPanel->SetActive(mode == GameManager::ARCADE_MODE);
  const bool offline = IsOfflineScreen();
  // Only the list of the panel being shown is recoloured; the other one is brought up to date when
  // its own mode is shown.
  for (engine::ui::Image* image : standard ? StandardButtonsList : ArcadeButtonsList) {
    // Starts from the remembered colour, not the present one, so showing the screen offline
    // several times does not darken it further, and a later online show passes factor 1.0 with the
    // original colour.
    entry::Tint(*image, baseColors_[image], offline ? entry::kGreyTint : 1.0f);
    for (auto& [text, color] : labels_[image]) text->SetColor(offline ? entry::GreyedText(color) : color);
  }
  if (offlineHint_ != nullptr) offlineHint_->gameObject().SetActive(offline);
  for (ScrollScript* carousel : horizontalScroller) carousel->Reset();
}

void LobbyScreenScript::ShowTables() {
  if (manager() != nullptr) manager()->ShowScreen(names::TABLE_SELECTION_SCREEN);
}

void LobbyScreenScript::OnGameSelected(int index) {
  if (IsOfflineScreen()) return;
  GameManager* root = links.Root();
  if (root != nullptr) {
    // Clears what an earlier team-up or private table choice left behind, so that an ordinary game
    // does not inherit it.
    root->FBMode.clear();
    if (index == GAME_TYPE_2_PLAYERS) root->CurrentGameType = std::string(GameManager::PLAYERS_2);
    if (index == GAME_TYPE_4_PLAYERS) root->CurrentGameType = std::string(GameManager::PLAYERS_4);
  }
  // Set before ShowTables, because the table screen reads it. For example, the four-player card
  // stores 1 here and PLAYERS_4 on the GameManager, and only then does the screen change.
  SelectedGameType = index;
  ShowTables();
}

// On false the caller drops the press. Nothing here resumes it after the login, so the player has
// to press the button again.
bool LobbyScreenScript::CheckSocialLogin() {
  if (IsSocialLoggedIn()) return true;
  if (manager() != nullptr) manager()->ShowFBLoginPopup();
  return false;
}

void LobbyScreenScript::OnTeamUpButton() {
  // The offline test comes first so that its short circuit keeps the login popup from opening
  // while offline.
  if (IsOfflineScreen() || !CheckSocialLogin()) return;
  if (GameManager* root = links.Root()) root->FBMode = std::string(GameManager::TEAM_UP_MODE);
  ShowTables();
}

// Shared by both play-with-friends buttons, which differ only in the mode and the login check.
// Private tables are set to two players, and the settings are written before the table screen
// opens.
void LobbyScreenScript::OpenPrivateTable(std::string_view mode) {
  if (GameManager* root = links.Root()) {
    root->SetCurrentGameMode(mode);
    root->CurrentGameType = std::string(GameManager::PLAYERS_2);
    root->FBMode = std::string(GameManager::PRIVATE_TABLE_MODE);
  }
  ShowTables();
}

void LobbyScreenScript::OnStandardPlayWithFriendsButton() {
  if (IsOfflineScreen() || !CheckSocialLogin()) return;
  OpenPrivateTable(GameManager::STANDARD_MODE);
}

void LobbyScreenScript::OnArcadePlayWithFriendsButton() {
  // The arcade private table asks for no social login.
  if (IsOfflineScreen()) return;
  OpenPrivateTable(GameManager::ARCADE_MODE);
}

void LobbyScreenScript::OnStandardOfflineButton() {
  if (manager() != nullptr) manager()->ShowScreen(names::STANDARD_OFFLINE_SCREEN);
}

}  // namespace screens
