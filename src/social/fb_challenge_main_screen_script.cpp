/*
 * Keeps a two-player and a four-player seating plan side by side and collects friends until the
 * visible one is full. A click on an empty seat opens the friends list, the list's answer goes to
 * the seat, and the seat's event comes back to OnFriendSelected, which counts it and finally
 * enables Done. Done locks the seats and sends the ids they hold. Showing the screen wipes all
 * choices, so SetData must come after SetVisible(true), and both need the seats that BuildContent
 * creates.
 */
#include "social/fb_challenge_main_screen_script.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/fb_friend_invite_button_script.h"
#include "social/image_loader_script.h"

namespace social {

namespace ui = engine::ui;
namespace theme = screens::theme;
namespace widgets = screens::widgets;

namespace {

constexpr std::string_view kTag = "friends";
constexpr float kOwnPicture = 150.0f;

engine::GameObject& Panel(const std::string& name, engine::Transform& parent) {
  return widgets::FullScreen(name, parent).gameObject();
}

// "You" under this player's picture, as the seats name their friends.
void YouLabel(engine::Transform& parent, engine::Vec2 at) {
  widgets::Label("YouText", parent, {0.5f, 0.5f}, {at.x, at.y - 112}, {260, 44}, "You", theme::kBodySize, true);
}

void VersusLabel(engine::Transform& parent, float y) {
  ui::Text& vs = widgets::Label("VSText", parent, {0.5f, 0.5f}, {0, y}, {200, 90}, "VS", theme::kTitleSize, true);
  vs.SetColor(theme::kGold);
}

}  // namespace

void FBChallengeMainScreenScript::BuildContent(Links links) {
  links_ = links;
  engine::Transform& t = transform();
  // Despite their names these are plain colours, with which SetDoneEnabled tints the button's
  // background.
  DoneBtnEnableTexture = theme::kPrimary;
  DoneBtnDisableTexture = theme::kDisabled;
  widgets::Label("Hint", t, {0.5f, 1.0f}, {0, -280}, {600, 80}, "Pick the friends you want to play with.",
                 theme::kBodySize)
      .SetColor(theme::kMuted);

  _2_PlayersPanel = &Panel("_2_PlayersPanel", t);
  engine::Transform& two = _2_PlayersPanel->transform();
  _2_DPImage = &ImageLoaderScript::Create("_2_DPImage", two, {0.5f, 0.5f}, {0, 250}, kOwnPicture, links.pictures);
  YouLabel(two, {0, 250});
  VersusLabel(two, 50);
  _2_OpponentButton = &FBFriendInviteButtonScript::Create("_2_OpponentButton", two, {0, -170}, "Opponent",
                                                          links.pictures);

  _4_PlayersPanel = &Panel("_4_PlayersPanel", t);
  engine::Transform& four = _4_PlayersPanel->transform();
  _4_DPImage = &ImageLoaderScript::Create("_4_DPImage", four, {0.5f, 0.5f}, {-150, 250}, kOwnPicture,
                                          links.pictures);
  YouLabel(four, {-150, 250});
  _4_PartnerButton = &FBFriendInviteButtonScript::Create("_4_PartnerButton", four, {150, 200}, "Partner",
                                                         links.pictures);
  VersusLabel(four, 10);
  _4_Opponent_1_Button = &FBFriendInviteButtonScript::Create("_4_Opponent_1_Button", four, {-150, -200},
                                                             "Opponent", links.pictures);
  _4_Opponent_2_Button = &FBFriendInviteButtonScript::Create("_4_Opponent_2_Button", four, {150, -200},
                                                             "Opponent", links.pictures);

  ui::ButtonParts done = widgets::Button("DoneButton", t, {0.5f, 0.0f}, {0, 290}, "Send invitations");
  doneButton_ = done.button;
  DoneButton = done.background;
  subscriptions_.push_back(done.button->OnClickEvent.Subscribe([this] { OnDoneButtonClicked(); }));
  ui::ButtonParts back = widgets::Button("ScreenBackButton", t, {0.5f, 0.0f}, {0, 150}, "Back",
                                         widgets::ButtonStyle::Quiet);
  subscriptions_.push_back(back.button->OnClickEvent.Subscribe([this] { OnBackButtonPressed(); }));

  // Index 0 is the two-player seat, 1 to 3 the four-player seats. Resetting and locking run over
  // all four, whichever panel is up.
  inviteButtonsArray = {_2_OpponentButton, _4_PartnerButton, _4_Opponent_1_Button, _4_Opponent_2_Button};
  for (FBFriendInviteButtonScript* seat : inviteButtonsArray) {
    subscriptions_.push_back(
        seat->OnFriendSelectedEvent.Subscribe([this](const std::string& fbId) { OnFriendSelected(fbId); }));
    // The seat passes itself along, so one handler serves all four and still knows which one the
    // chosen friend belongs to.
    subscriptions_.push_back(seat->OnAddButtonClickedEvent.Subscribe(
        [this](FBFriendInviteButtonScript& button) { OnFriendAddButtonClicked(button); }));
  }
  // Comes last because it switches the panels and loads a picture, all of which must exist by now.
  SetScreenType(std::string(_2_PLAYERS));
}

// Each showing starts from empty seats; hiding leaves the choices alone. Before BuildContent has
// run there is no Done button, and only the base class's part takes place.
void FBChallengeMainScreenScript::SetVisible(bool value) {
  screens::NamedPanelScript::SetVisible(value);
  if (!value || DoneButton == nullptr) return;
  selectedIds.clear();
  selectedFirendsCount = 0;
  // SetData hides the button for a challenge already sent, so it has to be brought back for an
  // ordinary visit.
  DoneButton->gameObject().SetActive(true);
  SetDoneEnabled(false);
  for (FBFriendInviteButtonScript* seat : inviteButtonsArray)
    if (seat != nullptr) seat->Reset();
  // The player's own picture shows again on whichever panel is up.
  SetScreenType(screenType);
}

// The colour is only the visible side. The button itself still takes clicks, and it is the flag,
// checked in OnDoneButtonClicked, that turns them away.
void FBChallengeMainScreenScript::SetDoneEnabled(bool enabled) {
  isDoneButtonEnabled = enabled;
  if (DoneButton != nullptr) DoneButton->SetColor(enabled ? DoneBtnEnableTexture : DoneBtnDisableTexture);
}

void FBChallengeMainScreenScript::ShowOwnPicture(ImageLoaderScript* image) {
  if (image == nullptr) return;
  image->LoadFBImage(links_.identity != nullptr ? links_.identity->ID() : std::string());
}

// Before the panels exist only the string is stored. The count includes this player, so 2 stands
// for one friend to choose and 4 for three. Choices already made are not cleared here;
// SetVisible(true) does that.
void FBChallengeMainScreenScript::SetScreenType(const std::string& value) {
  screenType = value;
  if (_2_PlayersPanel == nullptr) return;
  if (value == _2_PLAYERS) {
    _2_PlayersPanel->SetActive(true);
    _4_PlayersPanel->SetActive(false);
    totalFriendsCount = 2;
    ShowOwnPicture(_2_DPImage);
  } else if (value == _4_PLAYERS) {
    _2_PlayersPanel->SetActive(false);
    _4_PlayersPanel->SetActive(true);
    totalFriendsCount = 4;
    ShowOwnPicture(_4_DPImage);
  }
}

// Seating the friend raises the same event as a choice from the list, so the count reaches its
// goal and Done becomes enabled. Hiding the button keeps the player from sending the request a
// second time.
void FBChallengeMainScreenScript::SetData(const std::string& opponentFBId, const std::string& opponentFBName) {
  if (DoneButton != nullptr) DoneButton->gameObject().SetActive(false);
  SetScreenType(std::string(_2_PLAYERS));
  _2_OpponentButton->SetData(opponentFBId, opponentFBName);
}

void FBChallengeMainScreenScript::SetData(const FBUser& partner, const FBUser& opponent1, const FBUser& opponent2) {
  if (DoneButton != nullptr) DoneButton->gameObject().SetActive(false);
  SetScreenType(std::string(_4_PLAYERS));
  _4_PartnerButton->SetData(partner.fbId, partner.fbName);
  _4_Opponent_1_Button->SetData(opponent1.fbId, opponent1.fbName);
  _4_Opponent_2_Button->SetData(opponent2.fbId, opponent2.fbName);
}

void FBChallengeMainScreenScript::OnFriendAddButtonClicked(FBFriendInviteButtonScript& button) {
  if (manager() == nullptr) return;
  // The list's callback keeps this pointer, so the seat must still exist when the friend is
  // picked. It calls the seat's OnFriendSelected, not this screen's, and the screen hears of the
  // choice through the seat's event.
  FBFriendInviteButtonScript* seat = &button;
  manager()->ShowFBFriendsList(
      [seat](const std::string& fbId, const std::string& fbName) { seat->OnFriendSelected(fbId, fbName); },
      selectedIds);
}

// With four players the first two friends bring the count to 1 and 2, and the third makes it 3 ==
// 4 - 1, which enables Done. The id is remembered so that the next seat's list can leave this
// friend out.
void FBChallengeMainScreenScript::OnFriendSelected(const std::string& fbId) {
  selectedIds.push_back(fbId);
  selectedFirendsCount += 1;
  if (selectedFirendsCount == totalFriendsCount - 1) SetDoneEnabled(true);
}

void FBChallengeMainScreenScript::OnDoneButtonClicked() {
  if (!isDoneButtonEnabled) return;
  // Disabling before anything is sent makes a second click fall out at the check above, so one
  // filling of the seats gives at most one request.
  SetDoneEnabled(false);
  for (FBFriendInviteButtonScript* seat : inviteButtonsArray) seat->SetIsLocked(true);
  if (links_.server == nullptr) {
    engine::log::Warning(kTag, "no game server to send the private-room request to");
    return;
  }
  if (screenType == _2_PLAYERS) {
    links_.server->CreatePrivateRoom(_2_OpponentButton->FBId(), _2_OpponentButton->FBName());
  } else {
    // The order carries the roles: the partner first, then the two opponents. Unlike the
    // two-player request this one takes ids without names.
    links_.server->CreatePrivateRoom4Players(_4_PartnerButton->FBId(), _4_Opponent_1_Button->FBId(),
                                             _4_Opponent_2_Button->FBId());
  }
}

}  // namespace social
