// Stand-ins for a seat's panel and the match around the seats, recording what the seats
// ask of them.
#pragma once

#include <string>
#include <vector>

#include "match/player_info_script.h"
#include "match/seat_seams.h"

namespace match::testing {

// Overrides here either store what they are given in public fields or answer from them, so a test
// sets up the host, drives a seat and then reads back what it asked for. Plain fields keep the
// last value, counters the number of calls, and vectors every call in order. Neither fake calls
// back into the seat.
class FakeView : public PlayerView {
 public:
  void SetPlayerInfo(PlayerInfoScript* seat) override { playerInfo = seat; }
  void Show() override { ++shown; }
  void SetShowTimer(bool value) override { showTimer = value; }
  void SetFillAmount(float fill) override { fillAmount = fill; }
  void SetScore(const std::string& text) override { score = text; }
  void SetDiscType(physics::DiscPhysicsObjectScript::DiscType kind) override { discType = kind; }
  void SetStrikerId(const std::string& id) override { strikerId = id; }
  void SetPlayerName(const std::string& name) override { playerName = name; }
  void SetShowQueen(bool value) override { showQueen = value; }
  void SetQueenBlinking(bool value) override { queenBlinking = value; }
  void SetMultiplier(const std::string& text) override { multiplier = text; }
  // Shares one list with SetFBId, so the order between the two survives: a default followed by id
  // "42" leaves {"default", "42"}.
  void ShowDefaultDP() override { pictures.push_back("default"); }
  void SetFBId(const std::string& id) override { pictures.push_back(id); }
  void LeftAndWin() override { ++leftAndWin; }

  // Borrowed and null until SetPlayerInfo runs; the fake never dereferences it.
  PlayerInfoScript* playerInfo = nullptr;
  int shown = 0;
  bool showTimer = false;
  // Starts at 1, so reading 1 does not prove that SetFillAmount was called.
  float fillAmount = 1.0f;
  bool queenBlinking = false;
  std::string score;
  physics::DiscPhysicsObjectScript::DiscType discType{};
  std::string strikerId;
  std::string playerName;
  bool showQueen = false;
  std::string multiplier;
  std::vector<std::string> pictures;  ///< "default" or the social ids, in order
  int leftAndWin = 0;
};

class FakeHost : public SeatHost {
 public:
  std::string CurrentGameMode() const override { return gameMode; }
  bool IsOfflineGameMode() const override { return offline; }
  std::string CurrentScreenName() const override { return screen; }
  int RoomPlayerCount() const override { return players; }
  const PlayerInfoScript* LocalPlayerSeat() const override { return localSeat; }
  void SetGameScreenTargetRotation(engine::Quaternion q) override { boardView.push_back(q); }
  void SetStrikerRotation(engine::Quaternion q) override { striker.push_back(q); }
  void ShowGameScreen() override { ++gameScreenShown; }
  // Keeps only the address and runs no turn; the seat must outlive any use of botTurns' pointers.
  void StartBotTurn(PlayerInfoScript& seat) override { botTurns.push_back(&seat); }

  std::string gameMode = "STANDARD_MODE";
  bool offline = false;
  std::string screen = "GAME_SCREEN";
  int players = 2;
  // Null unless the test sets it, and not owned.
  const PlayerInfoScript* localSeat = nullptr;
  std::vector<engine::Quaternion> boardView;
  std::vector<engine::Quaternion> striker;
  int gameScreenShown = 0;
  std::vector<PlayerInfoScript*> botTurns;
};

}  // namespace match::testing
