// WaitScreenScript: "WAIT_SCREEN", where the player waits for opponents. It shows the
// two- or four-player panel with this player's picture and name and empty seats, a
// counter of the seconds waited, the looping waiting sound and a play-offline button.
// When the server starts (or rejoins) the game, the seats fill, the "VS" grows in, the
// sound stops with the error sound as a sting, and 5 s later the game screen shows.
// The rejoin panel stands in while a running game is rejoined.
// Requests to the server go through RoomRequests; events come from the room model
// (game start) and the match's server events (rejoined).
// Dependencies: named_panel_script.h, player_info_thumb_script.h, room_requests.h,
// match (GameManager, UISoundScript, MatchServerEvents), online (ServerManager).
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/event.h"
#include "screens/named_panel_script.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace match {
struct MatchServerEvents;
}
namespace online {
class ServerManager;
}

namespace screens {

class PlayerInfoThumbScript;
class RoomRequests;

class WaitScreenScript : public NamedPanelScript {
 public:
  /// Seconds between the game start and the game screen.
  static constexpr float kGameScreenDelay = 5.0f;
  static constexpr const char* kSearchingTitle = "Finding players";
  static constexpr const char* kFoundTitle = "Get ready!";

  // What the screen talks to; each may stay nullptr (the server: the scene's, if any).
  RoomRequests* requests = nullptr;
  online::ServerManager* server = nullptr;
  match::MatchServerEvents* serverEvents = nullptr;

  PlayerInfoThumbScript* Player_2Players_1DP = nullptr;
  PlayerInfoThumbScript* Player_2Players_2DP = nullptr;
  PlayerInfoThumbScript* Player_4Players_1DP = nullptr;
  PlayerInfoThumbScript* Player_4Players_2DP = nullptr;
  PlayerInfoThumbScript* Player_4Players_3DP = nullptr;
  PlayerInfoThumbScript* Player_4Players_4DP = nullptr;
  engine::ui::Text* Player1Text = nullptr;
  engine::ui::Text* Player2Text = nullptr;
  engine::GameObject* Players2Panel = nullptr;
  engine::GameObject* Players4Panel = nullptr;
  engine::GameObject* RejoinPanel = nullptr;
  engine::GameObject* AvatarScroller = nullptr;
  engine::GameObject* SearchPanel = nullptr;
  engine::Transform* VSImage = nullptr;
  engine::GameObject* BackButton = nullptr;
  engine::ui::Text* CounterText = nullptr;
  engine::ui::Text* TitleText = nullptr;
  engine::audio::AudioSource* audioSource = nullptr;
  bool is2PlayersScreen = true;
  float counterTimerValue = 0;
  int Counter = 0;
  float initialTime = 0;

  /// Builds the panels inside the screen and follows the server's events; call once.
  void BuildContent();

  void SetVisible(bool value) override;
  void OnBackButtonPressed() override;

  void JoinRoom();
  void JoinElectionRoom(const std::string& party);
  void Show2PlayersScreen();
  void Show4PlayersScreen();
  void ShoweRejoinedScreen();
  void PlayOffline();
  /// Stops the waiting sound if one plays.
  void StopWaitingSound();

  /// The counter's text for `seconds` waited: at least two digits ("07", "12", "125").
  static std::string CounterTextFor(int seconds);

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  online::ServerManager* Server() const;
  void FollowServerEvents();
  void ShowData();
  void OnGameStarted();

  engine::ui::Image* searchArc_ = nullptr;
  engine::GameObject* titleRule_ = nullptr;  ///< the gold rule under the title
  float searchPhase_ = 0;
  engine::Subscription gameStart_, rejoined_, back_, offline_;
};

}  // namespace screens
