/*
 * Builds the players panel in one of two layouts, fills it and handles its exit. Create lays out
 * the widgets and leaves the panel inactive; OnEnable loads the players from the match seats when
 * the panel is activated, and Show(bool) sets the badges, the wording and the medal for the
 * outcome. The continue button leads to OnContinueButtonPressed, which uses the manager's services
 * to leave the room, change screen and reset the boards.
 */
#include "screens/results_players_panel_script.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "online/server_manager.h"
#include "screens/ad_service.h"
#include "screens/player_info_thumb_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/result_graphics.h"
#include "screens/root_access.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Vec2;

// A gold "WINNER" ribbon centred at `position`.
engine::GameObject& WinnerBadge(const std::string& name, engine::Transform& parent, Vec2 position) {
  // The radius is half the ribbon's height, which makes its ends fully round.
  ui::Image& ribbon = ui::CreateImage(name, parent, {0.5f, 0.5f}, position, {220, 60}, theme::kGold,
                                      ui::shapes::RoundedRect(30));
  ribbon.SetRaycastTarget(false);
  ui::Text& text = ui::CreateText("Text", ribbon.transform(), {0.5f, 0.5f}, {0, 0}, {220, 60}, "WINNER",
                                  theme::kSmallSize + 4, engine::Color::Rgba8(0x3A, 0x22, 0x08));
  text.SetFontStyle(ui::FontStyle::Bold);
  text.SetRaycastTarget(false);
  // The label is a child of the ribbon, so switching this one object shows or hides both.
  return ribbon.gameObject();
}

}  // namespace

// `manager` may be null: the thumbnails then get no social service and the continue button does
// nothing.
ResultsPlayersPanelScript& ResultsPlayersPanelScript::Create(engine::Transform& parent, bool fourPlayers,
                                                             ScreenManagerScript* manager) {
  ui::RectTransform& root = widgets::FullScreen(fourPlayers ? "Players_4_Panel" : "Players_2_Panel", parent);
  engine::Transform& t = root.transform();
  auto& panel = root.gameObject().AddComponent<ResultsPlayersPanelScript>();
  panel.manager_ = manager;
  SocialScreens* social = manager != nullptr ? manager->services().social : nullptr;
  const ui::SpritePtr defaultPicture = MakePanelSprites()->DefaultDP;

  // From the top: the medal, the result, the card with the players (two columns: this
  // side on the left, the opponents on the right, "VS" between them); the continue button
  // keeps to the bottom edge, clear of the card.
  const float cardHeight = fourPlayers ? 620.0f : 440.0f;
  const float cardY = fourPlayers ? 0.0f : 40.0f;
  // The medal and the result text hang from the card's top edge, so they follow its height: the
  // edge is at 310 for four players and at 260 for two.
  const float cardTop = cardY + cardHeight * 0.5f;
  const float picture = fourPlayers ? 120.0f : 170.0f;
  const float left = -165, right = 165;
  // `bottom` is the partners' row and matters only with four players; two players share the single
  // row at 80.
  const float top = fourPlayers ? cardY + 150.0f : 80.0f, bottom = cardY - 130.0f;
  // Keeps the badges below the pictures and inside the card. With four players a badge spans -300
  // to -240, between the lower pictures' edge at -190 and the card's at -310.
  const float badgeY = fourPlayers ? cardY - 270.0f : -110.0f;

  // Starts without a sprite, which Show(bool) supplies; white leaves the medal's own colours
  // unchanged.
  panel.ResultMedalImage = &ui::CreateImage("ResultMedal", t, {0.5f, 0.5f}, {0, cardTop + 190}, {170, 170},
                                            engine::Color::White(), nullptr);
  panel.ResultMedalImage->SetRaycastTarget(false);
  panel.ResultText = &widgets::Label("ResultText", t, {0.5f, 0.5f}, {0, cardTop + 58}, {640, 80}, "",
                                     theme::kTitleSize, true);
  ui::Image& card = ui::CreateImage("Card", t, {0.5f, 0.5f}, {0, cardY}, {660, cardHeight}, theme::kPanelSolid,
                                    ui::shapes::RoundedRect(36));
  // Slicing keeps the rounded corners undistorted when the shape is stretched to the card's size.
  card.SetType(ui::Image::Type::Sliced);
  card.SetRaycastTarget(false);
  // With four players "VS" sits midway between the rows: (150 - 130) / 2 = 10.
  widgets::Label("Versus", t, {0.5f, 0.5f}, {0, fourPlayers ? (top + bottom) * 0.5f : 60.0f}, {120, 80}, "VS",
                 theme::kHeadingSize, true)
      .SetColor(theme::kMuted);

  panel.PlayerDP = &PlayerInfoThumbScript::Create("PlayerDP", t, {0.5f, 0.5f}, {left, top}, picture,
                                                  defaultPicture, social);
  panel.OpponentDP = &PlayerInfoThumbScript::Create("OpponentDP", t, {0.5f, 0.5f}, {right, top}, picture,
                                                    defaultPicture, social);
  // In the two-player layout both partner pointers stay null, so code using them must check first.
  if (fourPlayers) {
    panel.ParnterDP = &PlayerInfoThumbScript::Create("ParnterDP", t, {0.5f, 0.5f}, {left, bottom}, picture,
                                                     defaultPicture, social);
    panel.OpponentPartnerDP = &PlayerInfoThumbScript::Create("OpponentPartnerDP", t, {0.5f, 0.5f}, {right, bottom},
                                                             picture, defaultPicture, social);
  }
  panel.PlayerWinnerImage = &WinnerBadge("PlayerWinnerImage", t, {left, badgeY});
  panel.OpponentWinnerImage = &WinnerBadge("OpponentWinnerImage", t, {right, badgeY});

  auto button = widgets::Button("ContinueButton", t, {0.5f, 0.0f}, {0, 180}, "Continue");
  // `panel` is a reference to the component, so the captured reference stays valid after Create
  // returns, for as long as the component lives.
  panel.continue_ = button.button->OnClickEvent.Subscribe([&panel] { panel.OnContinueButtonPressed(); });
  root.gameObject().SetActive(false);
  return panel;
}

// Reads the seats at each activation, because the panel is built before the result is known.
// Offline, or without a CarromManager, the thumbnails keep what they already show.
void ResultsPlayersPanelScript::OnEnable() {
  const match::GameManager* root = RootOr(nullptr);
  if (root != nullptr && root->IsOfflineGameMode()) return;
  if (!match::CarromManager::HasInstance()) return;
  match::CarromManager& carrom = match::CarromManager::Instance();
  match::PlayerSeats& seats = carrom.Seats();
  PlayerDP->SetPlayerInfo(&carrom.CurrentPlayerInfo());
  OpponentDP->SetPlayerInfo(&seats.OpponentInfo1);
  // The partners are filled by the number of turns in the server room, not by the layout. A
  // four-player panel with any other count leaves them untouched, and the null checks below cover
  // a two-player panel with four in the room.
  const bool fourInRoom = online::ServerManager::HasInstance() &&
                          online::ServerManager::Instance().Room().turnIndices.size() == 4;
  if (!fourInRoom) return;
  if (ParnterDP != nullptr) ParnterDP->SetPlayerInfo(&seats.PlayerInfo2);
  if (OpponentPartnerDP != nullptr) OpponentPartnerDP->SetPlayerInfo(&seats.OpponentInfo2);
}

// The two badges get opposite states, so exactly one side is marked as the winner.
void ResultsPlayersPanelScript::Show(bool isWinner) {
  Show();
  PlayerWinnerImage->SetActive(isWinner);
  OpponentWinnerImage->SetActive(!isWinner);
  ResultText->SetText(isWinner ? "You won!" : "You lost");
  ResultText->SetColor(isWinner ? theme::kGold : theme::kCream);
  if (ResultMedalImage != nullptr) {
    // Painted on first use: most panels are built and never shown.
    ui::SpritePtr& medal = isWinner ? wonMedal_ : lostMedal_;
    // `medal` refers to the member for this outcome, so the assignment keeps the sprite and later
    // shows reuse it. The 170 matches the image's side in Create.
    if (medal == nullptr) medal = ResultMedal(isWinner, 170);
    ResultMedalImage->SetSprite(medal);
  }
}

// Takes effect at once. ResultsScreenScript hides both layouts this way before it picks the one to
// show.
void ResultsPlayersPanelScript::Hide() { gameObject().SetActive(false); }

void ResultsPlayersPanelScript::OnContinueButtonPressed() {
  if (manager_ == nullptr) return;
  const ScreenManagerScript::Services& services = manager_->services();
  // The room is left whatever the game mode, before any screen change.
  if (services.room != nullptr) services.room->LeaveTheRoom();
  const match::GameManager* root = RootOr(services.root);
  // Only a standard game has replays to go to. An unknown root counts as any other mode and leads
  // to the lobby with the advert.
  if (root != nullptr && root->CurrentGameMode() == match::GameManager::STANDARD_MODE) {
    manager_->ShowScreen(names::REPLAY_SCREEN);
  } else {
    manager_->ShowScreen(names::LOBBY_SCREEN);
    if (AdService::HasInstance()) AdService::Instance().ShowDefaultAdvert();
  }
  // Runs on both routes, after the next screen has been requested; the callback may be unset.
  if (services.resetBoards) services.resetBoards();
}

}  // namespace screens
