/*
 * Lays out a two-player and a four-player view of an invitation in advance, then fills whichever
 * one a show call asks for. The show call stores the room id, ShowCommon picks the view and
 * rebuilds the table card, and ShowPlayer writes each person into a numbered seat. The stored room
 * id is what both answers hand to the server, so they concern the invitation shown last.
 * BuildContent must run before the first show call, because the panels and the title are used
 * without a null check.
 */
#include "social/fb_challenge_invitation_screen_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "online/table_coins.h"
#include "screens/entry_widgets.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/image_loader_script.h"

namespace social {

namespace ui = engine::ui;
namespace theme = screens::theme;
namespace widgets = screens::widgets;

namespace {

constexpr float kPicture = 140.0f;
constexpr float kPicture4 = 110.0f;  // four players: two rows of two
constexpr engine::Vec2 kTableSize{260, 200};

struct TableLook {
  const char* name;
  engine::Color color;
};
// The position in this array is the table index, the same number that goes to online::TableFee, so
// the order here must agree with the fees there. Index 2, for example, gives the "Pro" card.
const std::array<TableLook, 5> kTables = {{
    {"Beginner", theme::kSecondary},
    {"Amateur", engine::Color::Rgba8(0x2F, 0x6C, 0x9E)},
    {"Pro", theme::kPrimary},
    {"Expert", engine::Color::Rgba8(0x8E, 0x3B, 0x9B)},
    {"Champion", engine::Color::Rgba8(0xB8, 0x2E, 0x3A)},
}};

// Places the name half a picture plus 32 units below the picture's position, so one rule serves
// both sizes: at y = -20 with 140 the label goes to -20 - 70 - 32 = -122, and at y = 0 with 110 to
// -87.
ui::Text& NameUnder(engine::Transform& parent, engine::Vec2 at, float picture = kPicture) {
  return widgets::Label("NameText", parent, {0.5f, 0.5f}, {at.x, at.y - picture * 0.5f - 32}, {300, 44}, "",
                        theme::kBodySize, true);
}

void Versus(engine::Transform& parent, float y) {
  widgets::Label("VSText", parent, {0.5f, 0.5f}, {0, y}, {200, 90}, "VS", theme::kTitleSize, true)
      .SetColor(theme::kGold);
}

}  // namespace

// Call it once: the names are appended to NameTexts and ShowPlayer finds them by position, 0 and 1
// in the two-player view, 2 to 5 in the four-player view. Creating the seats in another order
// would put names under the wrong pictures.
void FBChallengeInvitationScreenScript::BuildContent(PictureService* pictures, ChallengeServer* server) {
  server_ = server;
  engine::Transform& t = transform();
  // It opens over the current screen: an opaque backdrop hides what lies under it.
  ui::Image& backdrop = gameObject().AddComponent<ui::Image>();
  backdrop.SetColor(theme::kBackdrop);
  TitleText = &widgets::Label("TitleText", t, {0.5f, 1.0f}, {0, -300}, {620, 70}, "", theme::kHeadingSize, true);
  TitleText->SetColor(theme::kGold);
  ui::RectTransform& container = ui::CreateRect("TableButtonContainer", t, {0.5f, 1.0f}, {0, -450}, kTableSize);
  TableButtonContainer = &container.transform();

  Players_2_Panel = &widgets::FullScreen("Players_2_Panel", t).gameObject();
  engine::Transform& two = Players_2_Panel->transform();
  Player_2P_DP = &ImageLoaderScript::Create("Player_2P_DP", two, {0.5f, 0.5f}, {-170, -20}, kPicture, pictures);
  NameTexts.push_back(&NameUnder(two, {-170, -20}));
  Versus(two, -20);
  Opponent_2P_DP = &ImageLoaderScript::Create("Opponent_2P_DP", two, {0.5f, 0.5f}, {170, -20}, kPicture, pictures);
  NameTexts.push_back(&NameUnder(two, {170, -20}));

  Players_4_Panel = &widgets::FullScreen("Players_4_Panel", t).gameObject();
  engine::Transform& four = Players_4_Panel->transform();
  // This player's side on the left, the challenger's on the right.
  const std::array<engine::Vec2, 4> at = {{{-170, 0}, {-170, -175}, {170, 0}, {170, -175}}};
  const std::array<const char*, 4> names = {"Player_4P_DP", "Player_4P_DP_Partner", "Opponent_4P_DP1",
                                            "Opponent_4P_DP2"};
  std::array<ImageLoaderScript*, 4> pictures4{};
  // The arrays run in parallel: own player, partner, first opponent, second opponent. The
  // assignments after the loop and the seat numbers in Show4PlayersScreen rely on this order.
  for (std::size_t i = 0; i < at.size(); ++i) {
    pictures4[i] = &ImageLoaderScript::Create(names[i], four, {0.5f, 0.5f}, at[i], kPicture4, pictures);
    NameTexts.push_back(&NameUnder(four, at[i], kPicture4));
  }
  Player_4P_DP = pictures4[0];
  Player_4P_DP_Partner = pictures4[1];
  Opponent_4P_DP1 = pictures4[2];
  Opponent_4P_DP2 = pictures4[3];
  // About halfway between the two rows, which lie at 0 and -175.
  Versus(four, -88);

  ui::ButtonParts accept = widgets::Button("AcceptButton", t, {0.5f, 0.0f}, {0, 290}, "Accept");
  buttons_.push_back(accept.button->OnClickEvent.Subscribe([this] { OnAcceptButton(); }));
  ui::ButtonParts cancel =
      widgets::Button("CancelButton", t, {0.5f, 0.0f}, {0, 150}, "Decline", widgets::ButtonStyle::Quiet);
  buttons_.push_back(cancel.button->OnClickEvent.Subscribe([this] { OnCancelButton(); }));
}

// Expects 2 or 4 players; another count would hide both views. Mode 0 is standard and every other
// value counts as arcade, the same split the banner's fee line makes.
void FBChallengeInvitationScreenScript::ShowCommon(int playerCount, int modeType, int tableIndex) {
  Players_2_Panel->SetActive(playerCount == 2);
  Players_4_Panel->SetActive(playerCount == 4);
  TitleText->SetText(std::string(modeType != 0 ? kArcadeTitle : kStandardTitle));
  // The former card has to go before the range check, so that an index outside 0 to 4 leaves the
  // container empty instead of showing the last invitation's table. Clearing the pointer keeps the
  // next call from destroying the same card twice.
  if (TableBtn != nullptr) engine::Destroy(*TableBtn);
  TableBtn = nullptr;
  if (tableIndex < 0 || tableIndex >= static_cast<int>(kTables.size())) return;
  const TableLook& look = kTables[static_cast<std::size_t>(tableIndex)];
  screens::entry::CardParts card =
      screens::entry::Card("TableBtn", *TableButtonContainer, {0, 0}, kTableSize, look.name, "Entry fee",
                           fmt::format("{} gold", online::TableFee(tableIndex)), look.color);
  ui::RectTransform& rt = ui::RectOf(*card.button);
  // Anchors in opposite corners with a zero size delta stretch the card over its container, so the
  // container alone decides place and size.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  TableBtn = &card.button->gameObject();
}

// A null person still writes an empty name and passes on an empty id, so that the seat does not
// keep the name from an earlier invitation.
void FBChallengeInvitationScreenScript::ShowPlayer(std::size_t seat, ImageLoaderScript* picture,
                                                   const ChallengeInvitationPlayer::Ref& who) {
  if (seat < NameTexts.size()) NameTexts[seat]->SetText(who != nullptr ? who->Name : std::string());
  if (picture != nullptr) picture->LoadFBImage(who != nullptr ? who->FBId : std::string());
}

void FBChallengeInvitationScreenScript::Show2PlayersScreen(int modeType, int tableIndex,
                                                           const ChallengeInvitationPlayer::Ref& player,
                                                           const ChallengeInvitationPlayer::Ref& opponent,
                                                           const std::string& room) {
  SetVisible(true);
  roomId = room;
  ShowCommon(2, modeType, tableIndex);
  ShowPlayer(0, Player_2P_DP, player);
  ShowPlayer(1, Opponent_2P_DP, opponent);
}

// The caller passes one person per side and the other two seats come from Partner(), so a missing
// person leaves both seats of that side without a name.
void FBChallengeInvitationScreenScript::Show4PlayersScreen(int modeType, int tableIndex,
                                                           const ChallengeInvitationPlayer::Ref& player,
                                                           const ChallengeInvitationPlayer::Ref& opponent,
                                                           const std::string& room) {
  SetVisible(true);
  roomId = room;
  ShowCommon(4, modeType, tableIndex);
  ShowPlayer(2, Player_4P_DP, player);
  ShowPlayer(3, Player_4P_DP_Partner, player != nullptr ? player->Partner() : nullptr);
  ShowPlayer(4, Opponent_4P_DP1, opponent);
  ShowPlayer(5, Opponent_4P_DP2, opponent != nullptr ? opponent->Partner() : nullptr);
}

// Only sends the request; the panel stays up, with or without a server.
void FBChallengeInvitationScreenScript::OnAcceptButton() {
  if (server_ == nullptr) {
    engine::log::Warning("friends", "no game server to join the private room on");
    return;
  }
  server_->JoinPrivateRoom(roomId);
}

// Also reached by the back key. Without a server the decline is skipped, but the panel still
// closes. It hides itself because the manager does not show it by name, so changing to the lobby
// is a separate step.
void FBChallengeInvitationScreenScript::OnCancelButton() {
  if (server_ != nullptr) server_->DeclinePrivateRoomInvitation(roomId);
  SetVisible(false);
  if (manager() != nullptr) manager()->ShowScreen(screens::names::LOBBY_SCREEN);
}

}  // namespace social
