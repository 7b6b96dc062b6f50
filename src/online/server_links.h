// What the game-server client reaches of the screens, the root and the match when a
// server event asks for it: small callbacks handed over by the scene's owner once the
// screens are built. Each may be left empty; that step is then skipped (tests and tools
// run the client with none of them).
// Dependencies: none. Threads: main thread only.
#pragma once

#include <functional>
#include <string>

namespace online {

struct ServerSceneLinks {
  /// Shows a screen by its name ("LOGIN_SCREEN", "WAIT_SCREEN", "MODE_SCREEN", ...).
  std::function<void(const std::string& screen)> showScreen;
  /// The version notice: its message and download address, the root marked expired and
  /// the notice shown.
  std::function<void(const std::string& message, const std::string& url)> showVersionExpired;
  /// The login screen's loading bar.
  std::function<void(bool on)> showLoginLoadingBar;
  /// The waiting screen switched to its rejoin panel.
  std::function<void()> showRejoinPanel;
  /// The arcade match ended on the server's clock: the match stops scoring (shots still
  /// running count for nobody), before the settled scores are taken.
  std::function<void()> arcadeTimedOut;
  /// The results screen with its outcome for this player.
  std::function<void(bool isWinner)> showResults;
  /// The OK popup with `message`.
  std::function<void(const std::string& message)> showOkPopup;
  /// The game screen's layout: the classic one-board layout, or the arcade one.
  std::function<void(bool arcade)> setupLayout;
  /// The root's game type ("PLAYERS_2", "PLAYERS_4") and mode ("STANDARD_MODE", "ARCADE_MODE").
  std::function<void(const std::string& gameType)> setGameType;
  std::function<void(const std::string& gameMode)> setGameMode;
  /// The entry fee of the selected table.
  std::function<int()> tableFee;
  /// A chat message of the room: `type` 0 a phrase, otherwise an emoticon's index as text.
  std::function<void(const std::string& sender, const std::string& message, int type)> chatMessage;
  /// Another player's striker changed.
  std::function<void(const std::string& sender, const std::string& strikerId)> strikerIdUpdated;
  /// A jammer drawn on this player's own board at the pocket.
  std::function<void(int pocketIndex)> jammerAdded;
  /// The first opponent's seat shows that the opponents left and this player wins.
  std::function<void()> opponentsLeftAndWin;
  /// A turn timed out: the election sound and the bot player are reset.
  std::function<void()> turnTimedOut;
};

}  // namespace online
