/*
 * Builds the friend screens in two stages and then forwards requests to them. MakePanel creates a
 * panel by name and keeps its pointer; Attach, which must come after, creates the popups and
 * passes two of those pointers on. The pieces are handed a raw pointer to the one PictureService
 * owned here. The Show and Set methods for friends and challenges test the kept pointers, so a
 * request for a piece that was not built is dropped.
 */
#include "social/friend_screens.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "screens/player_info_view_builder.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_names.h"
#include "screens/table_selection_screen_script.h"
#include "social/challenge_invitation_player.h"
#include "social/challenge_screen_script.h"
#include "social/fb_challenge_invitation_screen_script.h"
#include "social/fb_challenge_invitation_script.h"
#include "social/fb_challenge_main_screen_script.h"
#include "social/fb_friends_list_script.h"
#include "social/fb_notification_popup_script.h"
#include "social/picture_service.h"

namespace social {

namespace names = screens::names;
using screens::NamedPanelScript;

namespace {

constexpr std::string_view kTag = "friends";

// The given picture wins, then the texture of the menus' DefaultDP sprite; with neither, the
// result is nullptr, which callers must expect.
engine::TexturePtr DefaultPicture(engine::TexturePtr given) {
  if (given != nullptr) return given;
  const auto sprites = screens::MakePanelSprites();
  return sprites != nullptr && sprites->DefaultDP != nullptr ? sprites->DefaultDP->texture : nullptr;
}

}  // namespace

FriendScreens::FriendScreens(FriendScreensSetup setup) : setup_(std::move(setup)) {
  // The client is moved out, so setup_.http is empty from here on; the host and the picture stay
  // readable in setup_.
  pictures_ = std::make_unique<PictureService>(std::move(setup_.http), setup_.graphHost,
                                               DefaultPicture(setup_.defaultPicture));
}

// Defined here because the header only declares PictureService, and unique_ptr needs the complete
// type to delete it.
FriendScreens::~FriendScreens() = default;

void FriendScreens::SetGraphHost(std::string host) {
  // Assigned before the move below, which may leave host empty.
  setup_.graphHost = host;
  pictures_->SetGraphHost(std::move(host));
}

screens::BaseScreen* FriendScreens::MakePanel(engine::Transform& parent, std::string_view name,
                                              NamedPanelScript::Look look, screens::ScreenManagerScript* manager) {
  // Each screen draws its own Back button: its back key does more than the table's entry.
  look.backButton = false;
  if (name == names::CHALLENGE_SCREEN) {
    look.subtitle.clear();
    auto& screen = NamedPanelScript::Create<ChallengeScreenScript>(parent, name, look, manager);
    screen.BuildContent({setup_.server, pictures_.get(), setup_.setupClassicScreen, setup_.setupArcadeScreen});
    challengeScreen = &screen;
    return &screen;
  }
  if (name == names::FB_CHALLENGE_MAIN_SCREEN) {
    auto& screen = NamedPanelScript::Create<FBChallengeMainScreenScript>(parent, name, look, manager);
    screen.BuildContent({setup_.identity, setup_.server, pictures_.get()});
    challengeMainScreen = &screen;
    return &screen;
  }
  if (name == FBChallengeInvitationScreenScript::kPanelName) {
    look.subtitle.clear();
    auto& screen = NamedPanelScript::Create<FBChallengeInvitationScreenScript>(parent, name, look, manager);
    screen.BuildContent(pictures_.get(), setup_.server);
    invitationScreen = &screen;
    return &screen;
  }
  return nullptr;
}

void FriendScreens::Attach(screens::ScreenManagerScript& manager) {
  engine::Transform& parent = manager.transform();
  notification = &FBNotificationPopupScript::Create(parent, pictures_.get());
  invitation = &FBChallengeInvitationScript::Create(parent, pictures_.get(), setup_.server);
  // Copies the pointer as it stands now: a panel made by MakePanel after Attach would not reach
  // the popup.
  invitation->invitationScreen = invitationScreen;
  friendsList = &FBFriendsListScript::Create(parent, {setup_.identity, setup_.server, pictures_.get()});
  // The lambda captures this pointer rather than the FriendScreens object, so its value is fixed
  // here too; nullptr makes the setter do nothing.
  FBChallengeMainScreenScript* main = challengeMainScreen;
  // The cast yields nullptr for a missing screen or one of another type, and the link is then
  // skipped.
  if (auto* tables = dynamic_cast<screens::TableSelectionScreenScript*>(manager.TableSelectionScreen)) {
    tables->setFriendChallengeScreenType = [main](const std::string& type) {
      if (main != nullptr) main->SetScreenType(type);
    };
  }
}

void FriendScreens::ShowFriendsList(screens::SocialScreens::OnFriendSelected onSelected,
                                    std::vector<std::string> excludedIds) {
  if (friendsList != nullptr) friendsList->Show(std::move(onSelected), std::move(excludedIds));
}

void FriendScreens::ShowFriendNotification(const std::string& socketId, const std::string& fbId,
                                           const std::string& fbName,
                                           screens::SocialScreens::OnChallenge onChallenge) {
  if (notification != nullptr) notification->Show(socketId, fbId, fbName, std::move(onChallenge));
}

void FriendScreens::SetChallengeData(const std::string& socketId, const std::string& fbId,
                                     const std::string& fbName, engine::TexturePtr picture) {
  if (challengeScreen != nullptr) challengeScreen->SetFBData(socketId, fbId, fbName, std::move(picture));
}

void FriendScreens::LoadProfilePicture(const std::string& fbId, std::function<void(engine::TexturePtr)> onLoaded) {
  // An empty address means no download: onLoaded is then called before this method returns, so the
  // caller must be ready for it by then.
  const std::string url = pictures_->GraphPictureURL(fbId);
  if (url.empty()) {
    onLoaded(pictures_->DefaultPicture());
    return;
  }
  pictures_->Load(url, std::move(onLoaded));
}

void FriendScreens::ShowChallengeInvitation(const engine::json::Json& data) {
  // Without an identity the own id passed on is empty, and the challenge is still read.
  const std::string ownId = setup_.identity != nullptr ? setup_.identity->ID() : std::string();
  std::string error;
  std::optional<ChallengeInvitation> challenge = ReadChallengeInvitation(data, ownId, &error);
  if (!challenge) {
    engine::log::Warning(kTag, "friend challenge dropped: {}", error);
    return;
  }
  if (invitation != nullptr) invitation->ShowInvitation(*challenge);
}

}  // namespace social
