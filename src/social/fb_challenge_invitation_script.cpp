/*
 * Holds one pending challenge from the moment the banner opens until the player answers it. Both
 * show methods copy the challenge into the members and end in ShowChallenge, which fills the
 * banner's texts and opens it. The button handlers then work from those members alone, so a newer
 * challenge replaces the one before it. Viewing only passes the data on to the invitation panel,
 * while declining goes straight to the server.
 */
#include "social/fb_challenge_invitation_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/table_coins.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/fb_challenge_invitation_screen_script.h"

namespace social {

namespace ui = engine::ui;
namespace theme = screens::theme;
namespace widgets = screens::widgets;

// Builds on the parts that Banner returns and leaves the popup hidden until a challenge arrives.
// invitationScreen is still null afterwards, so the owner has to set it before the View button can
// open the panel. The click handlers hold a reference to the component, which must therefore
// outlive its subscriptions.
FBChallengeInvitationScript& FBChallengeInvitationScript::Create(engine::Transform& parent, PictureService* pictures,
                                                                 ChallengeServer* server) {
  Parts parts = Banner("FBChallengeInvitation", parent, 210, pictures);
  auto& popup = parts.root->AddComponent<FBChallengeInvitationScript>(server);
  popup.text = parts.text;
  popup.DPImage = parts.picture;
  popup.CoinsText = &widgets::Label("CoinsText", *parts.card, {0.0f, 1.0f}, {140 + 260, -92}, {520, 36}, "",
                                    theme::kSmallSize, false, ui::TextAnchor::MiddleLeft);
  popup.CoinsText->SetColor(theme::kGold);
  ui::ButtonParts view = widgets::Button("ViewButton", *parts.card, {1.0f, 0.0f}, {-120, 50}, "View",
                                         widgets::ButtonStyle::Primary, {200, 64});
  popup.buttons_.push_back(view.button->OnClickEvent.Subscribe([&popup] { popup.OnViewButton(); }));
  ui::ButtonParts cancel = widgets::Button("CancelButton", *parts.card, {1.0f, 0.0f}, {-336, 50}, "Decline",
                                           widgets::ButtonStyle::Quiet, {180, 64});
  popup.buttons_.push_back(cancel.button->OnClickEvent.Subscribe([&popup] { popup.OnCancelButton(); }));
  popup.SetVisible(false);
  return popup;
}

void FBChallengeInvitationScript::Show2Players(ChallengeInvitationPlayer::Ref challengerValue,
                                               ChallengeInvitationPlayer::Ref playerValue, int modeValue, int table,
                                               const std::string& room) {
  challenger = std::move(challengerValue);
  player = std::move(playerValue);
  // Drops the opponent of an earlier four-player challenge; with two players the challenger
  // himself is the other side.
  opponent = nullptr;
  mode = modeValue;
  tableIndex = table;
  roomId = room;
  is2Players = true;
  ShowChallenge();
}

void FBChallengeInvitationScript::Show4Players(ChallengeInvitationPlayer::Ref challengerValue,
                                               ChallengeInvitationPlayer::Ref playerValue,
                                               ChallengeInvitationPlayer::Ref opponents, int modeValue, int table,
                                               const std::string& room) {
  challenger = std::move(challengerValue);
  player = std::move(playerValue);
  opponent = std::move(opponents);
  mode = modeValue;
  tableIndex = table;
  roomId = room;
  is2Players = false;
  ShowChallenge();
}

// The members of a const invitation are copied into the by-value parameters, so the moves further
// on leave the caller's invitation intact.
void FBChallengeInvitationScript::ShowInvitation(const ChallengeInvitation& c) {
  if (c.is2Players) {
    Show2Players(c.challenger, c.player, c.mode, c.tableIndex, c.roomId);
  } else {
    Show4Players(c.challenger, c.player, c.opponent, c.mode, c.tableIndex, c.roomId);
  }
}

// Expects the members to be set already. A missing challenger gives an empty id and name. The
// socket id is cleared because both answers go by room id.
void FBChallengeInvitationScript::ShowChallenge() {
  socketId.clear();
  fbId = challenger != nullptr ? challenger->FBId : std::string();
  fbName = challenger != nullptr ? challenger->Name : std::string();
  Open(fbId, fbName, kChallengedText);
  if (CoinsText != nullptr) {
    // Mode 1 with is2Players false reads "Arcade, 4 players, entry fee ... gold", the amount
    // coming from the table index.
    CoinsText->SetText(fmt::format("{}, {} players, entry fee {} gold", mode == 0 ? "Standard" : "Arcade",
                                   is2Players ? 2 : 4, online::TableFee(tableIndex)));
  }
}

// For two players the challenger takes the opponent's place, since opponent is null then. For
// four, opponent stands for the whole other side and the panel asks him for his partner. Nothing
// goes to the server here: the challenge is still open until the panel's own buttons answer it.
void FBChallengeInvitationScript::OnViewButton() {
  if (invitationScreen != nullptr) {
    if (is2Players) {
      invitationScreen->Show2PlayersScreen(mode, tableIndex, player, challenger, roomId);
    } else {
      invitationScreen->Show4PlayersScreen(mode, tableIndex, player, opponent, roomId);
    }
  }
  Hide();
}

// The banner closes even when there is no server to tell.
void FBChallengeInvitationScript::OnCancelButton() {
  if (server_ != nullptr) {
    server_->DeclinePrivateRoomInvitation(roomId);
  } else {
    engine::log::Warning("friends", "no game server to decline the challenge with");
  }
  Hide();
}

}  // namespace social
