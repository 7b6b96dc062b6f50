// Unattended online matches (`carrom --headless --autoplay --online`): the game signs in
// on the account backend the settings name, its game-server client logs in, joins the
// first standard table (two or four players) and the computer opponent's choices play
// this device's seat; until bots play themselves, they also play each bot seat's turn,
// which every device sends and the server hands back once to all of them. Each decided
// shot prints one line with the digest of the board's raw state after it (the offline
// autoplay's line), and the match ends with a result line. A device that comes back while
// its seat is kept rejoins the match instead of joining a new one.
//
// Time: frames are virtual, 0.02 s each. While this device decides or plays a shot they
// run as fast as the CPU allows; while it waits for the network (the opponent's shot, the
// room, the server's answers) they are paced to real time, so the client's own clocks do
// not run ahead of the server's.
// Dependencies: app (match app, autoplay lines), engine, match, online, ai. Threads: main.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/friend_challenge_autoplay.h"
#include "app/social_setup.h"

namespace app {

struct OnlineAutoplayOptions {
  std::uint64_t seed = 0;
  int players = 2;  ///< 2 or 4
  /// This seat's first turns left alone, so the server's turn clock passes them.
  int skipTurns = 0;
  /// An arcade table: no turns, this seat shoots whenever its own board is at rest, and
  /// the match ends when the server's arcade clock runs out.
  bool arcade = false;
  /// An election room: this seat plays for this party (its code), as the party's Play
  /// button on the election screen does; empty for an ordinary table.
  std::string election;
  /// Real seconds after which the run gives up.
  double timeLimitSeconds = 600.0;
  /// Who the social network's login makes this device and whom it befriends.
  SocialOptions social;
  /// A social login and a friend challenge in place of the table (friend_challenge_autoplay.h).
  FriendChallengeOptions friends;
};

/// Exit codes of RunOnlineAutoplay besides 0 (a result was reached).
inline constexpr int kOnlineAutoplayFailed = 1;    ///< sign-in, connection or time-out
inline constexpr int kOnlineAutoplayNoRejoin = 3;  ///< the server refused the seat back

/// Plays one online match as described above, with the player files of the run already
/// open; every line goes to `out`. Returns 0 after the result line.
int RunOnlineAutoplay(const OnlineAutoplayOptions& options,
                      const std::function<void(const std::string&)>& out);

}  // namespace app
