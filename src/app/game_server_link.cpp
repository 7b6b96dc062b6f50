/*
 * Carries traffic between the game and its server client in both directions. Outgoing, the
 * adapter's methods turn requests from the screens, the striker and the chat into calls on one
 * client it holds by reference and does not own. Incoming, WireGameServer fills sets of callbacks
 * through which the client and the account backend reach panels, seats and boards. The panels must
 * already be in the screen manager's array when wiring runs, because the waiting screen is looked
 * up there once.
 */
#include "app/game_server_link.h"

#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/jammer_manager_script.h"
#include "match/player_info_script.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "screens/chat_screen_script.h"
#include "screens/game_ui_screen_script.h"
#include "screens/login_screen_script.h"
#include "screens/results_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/version_expired_screen_script.h"
#include "screens/wait_screen_script.h"

namespace app {

bool GameServerLink::IsRejoined() const {
  return server_.IsRejoined();
}

void GameServerLink::Reconnect(const std::string& address) {
  // The old socket is closed before the new address is dialled, so the client is not asked to
  // connect over a live connection.
  server_.CloseSocket();
  server_.Connect(address);
}

engine::Event<const std::string&>& GameServerLink::OnCommandEvent() {
  return server_.OnCommandEvent;
}

// The event name picks the client call, and `party` matters only for the election room. A name
// outside these three goes to DropRequest and never reaches the server.
void GameServerLink::Send(std::string_view event, const std::string& party) {
  if (event == "Join2PlayersRoom") {
    server_.Join2PlayersRoom();
  } else if (event == "Join4PlayersRoom") {
    server_.Join4PlayersRoom();
  } else if (event == "JoinElectionRoom") {
    server_.JoinElectionRoom(party);
  } else {
    screens::DropRequest(event);
  }
}

void GameServerLink::LeaveTheRoom() {
  server_.LeaveTheRoom();
}

void GameServerLink::Reset() {
  server_.Reset();
}

// Returns false and leaves `strikerId` untouched while the client has no current player, so
// callers must check the result before using the string.
bool GameServerLink::CurrentPlayerStriker(std::string& strikerId) const {
  if (!server_.CurrentPlayer()) return false;
  strikerId = server_.CurrentPlayer()->StrikerId();
  return true;
}

// An empty string means there is no connected socket; the client's player id is not consulted in
// that case.
std::string GameServerLink::ConnectionId() const {
  return server_.IsSocketConnected() ? server_.PlayerID() : std::string();
}

engine::Event<const std::string&, const std::string&, const std::string&>&
GameServerLink::OnFBFriendLoggedInEvent() {
  return server_.ONFBFriendLoggedinEvent;
}

void GameServerLink::SendStrikeData(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint,
                                    engine::Vec3 force,
                                    const std::vector<shot::DiscPositionAndPotStatus>& positions,
                                    bool isBD) {
  server_.SendStrikeData(strikerPosition, collisionPoint, force, positions, isBD);
}

void GameServerLink::UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) {
  server_.UpdateAimPosition(position, direction, isBD);
}

void GameServerLink::SendTurnCompleteData() {
  server_.SendTurnCompleteData();
}

void GameServerLink::SendChatMessage(const std::string& message, bool isEmoticon) {
  server_.SendChatMessage(message, isEmoticon);
}

namespace {

template <typename Panel>
Panel* FindPanel(screens::ScreenManagerScript& manager) {
  // The first panel of the requested type wins. A null entry is harmless, since dynamic_cast on a
  // null pointer yields null and the loop moves on.
  for (screens::BaseScreen* panel : manager.ScreensArray) {
    if (auto* found = dynamic_cast<Panel*>(panel)) return found;
  }
  return nullptr;
}

}  // namespace

std::function<void(const std::string&, const std::string&, int)> ChatMessageHook(
    screens::ChatScreenScript* chat) {
  return [chat](const std::string& sender, const std::string& message, int type) {
    if (chat != nullptr) chat->OnChatMessage(sender, message, type);
  };
}

// `server` and `manager` are dereferenced at once and must be set; the other pointers may be null,
// and their hooks then do nothing or are not installed. The callbacks keep references and raw
// pointers to these objects, so each must outlive any call made through them.
void WireGameServer(const GameServerScene& scene, GameServerLink& link) {
  online::ServerManager& server = *scene.server;
  screens::ScreenManagerScript& manager = *scene.manager;
  server.SetBackend(scene.db);
  if (scene.db != nullptr) {
    online::GameServerLinks links;
    links.Connect = [&server](const std::string& url) { server.Connect(url); };
    links.OnFBChallengeInvitation = [&server](const engine::json::Json& challenge) {
      server.OnFBChallengeInvitation(challenge);
    };
    links.OnFBLogin = [&server](const online::FBLoginRequest& login) {
      std::vector<std::string> friends;
      // Friends may arrive as plain strings or as objects with a string "id"; other entries are
      // skipped. For example, ["a", {"id": "b"}, 7] gives a and b, and a value that is not an
      // array gives an empty list.
      if (login.friends.is_array()) {
        for (const engine::json::Json& f : login.friends) {
          if (f.is_string()) {
            friends.push_back(f.get<std::string>());
          } else if (f.is_object() && f.contains("id") && f["id"].is_string()) {
            friends.push_back(f["id"].get<std::string>());
          }
        }
      }
      server.SendFBLogin(login.fbId, login.fireBaseToken, login.fbName,
                         static_cast<float>(login.userId), friends);
    };
    scene.db->SetGameServerLinks(std::move(links));
  }

  screens::WaitScreenScript* wait = FindPanel<screens::WaitScreenScript>(manager);
  if (wait != nullptr) {
    wait->requests = &link;
    wait->server = &server;
    wait->serverEvents = &server.Events();
  }
  if (scene.carrom != nullptr) {
    scene.carrom->refs.strikeSender = &link;
    // Without the report of each decided shot the server never learns whose turn it is.
    scene.carrom->refs.requests = &link;
  }

  online::ServerSceneLinks hooks;
  hooks.showScreen = [&manager](const std::string& name) { manager.ShowScreen(name); };
  // Pointers are copied out of `scene` into locals for the lambdas to capture, because the caller
  // may pass a temporary that is gone before a callback runs.
  match::GameManager* root = scene.root;
  hooks.showVersionExpired = [&manager, root](const std::string& message, const std::string& url) {
    // The text and link are set before the screen is shown. Without the panel, the root is still
    // marked expired and the screen still requested.
    if (auto* notice = FindPanel<screens::VersionExpiredScreenScript>(manager)) {
      notice->SetMessage(message);
      notice->SetURL(url);
    }
    if (root != nullptr) root->IsExpired = true;
    manager.ShowScreen("LATEST_VERSION_NOTIFICATION_SCREEN");
  };
  hooks.showLoginLoadingBar = [&manager](bool on) {
    if (auto* login = FindPanel<screens::LoginScreenScript>(manager)) login->ShowLoadingBar(on);
  };
  hooks.showRejoinPanel = [wait] {
    if (wait != nullptr) wait->ShoweRejoinedScreen();
  };
  // Only records the outcome on the results panel; switching to that screen is a separate request
  // through showScreen.
  hooks.showResults = [&manager](bool isWinner) {
    if (auto* results = FindPanel<screens::ResultsScreenScript>(manager)) results->SetIsWinner(isWinner);
  };
  hooks.showOkPopup = [&manager](const std::string& message) { manager.ShowOkButtonPopup(message); };
  screens::GameUIScreenScript* gameUI = scene.gameUI;
  hooks.setupLayout = [gameUI](bool arcade) {
    if (gameUI == nullptr) return;
    if (arcade) {
      gameUI->SetupArcadeScreen();
    } else {
      gameUI->SetupClassicScreen();
    }
  };
  hooks.setGameType = [root](const std::string& type) {
    if (root != nullptr) root->CurrentGameType = type;
  };
  hooks.setGameMode = [root](const std::string& mode) {
    if (root != nullptr) root->SetCurrentGameMode(mode);
  };
  hooks.tableFee = [] { return match::CarromManager::GetCoinsByTableID(); };
  hooks.chatMessage = ChatMessageHook(scene.chat);
  match::CarromManager* carrom = scene.carrom;
  hooks.strikerIdUpdated = [carrom](const std::string& sender, const std::string& strikerId) {
    if (carrom == nullptr) return;
    const auto& seats = carrom->Seats().PlayerInfoDictionary();
    // Using find keeps an unknown sender from adding an empty seat to the dictionary; the update
    // is simply ignored.
    auto it = seats.find(sender);
    if (it != seats.end() && it->second != nullptr) it->second->SetStrikerId(strikerId);
  };
  match::JammerManagerScript* jammers = scene.jammers;
  hooks.jammerAdded = [carrom, jammers](int pocketIndex) {
    // The main board is checked on each call rather than at wiring time, since it is dereferenced
    // just below.
    if (carrom == nullptr || jammers == nullptr || carrom->MainBoard() == nullptr) return;
    jammers->DrawJammer(*carrom->MainBoard(), pocketIndex);
  };
  hooks.arcadeTimedOut = [carrom] {
    if (carrom != nullptr) carrom->EndArcadeMatch();
  };
  hooks.opponentsLeftAndWin = [carrom] {
    if (carrom != nullptr) carrom->Seats().OpponentInfo1.LeftAndWin();
  };
  hooks.turnTimedOut = scene.resetBot;
  // The hooks are moved into the client, so a new hook has to be assigned above this call to take
  // effect.
  server.SetSceneLinks(std::move(hooks));
}

}  // namespace app
