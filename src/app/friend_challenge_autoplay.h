// The friend-challenge part of an unattended online run (`--social-identity NAME
// --friend-challenge ROLE`): once the game server has validated the login, the device logs
// in on the social network as NAME through the game's social login (the platform's client
// library, which --social-identity and --social-friend script), then plays its role
// through the friend screens as a player would tap them:
//   login   only logs in (the person then exists for others to befriend) and ends the run;
//   notice  waits for a friend's "… is online" notice and challenges him from it;
//   friend:NAME  challenges NAME from the friends list, online or not;
//   accept  waits for a friend's challenge (live, or one that waited for this login) and
//           accepts it from the invitation panel;
//   decline waits for a challenge and declines it, which ends the run.
// A challenge is sent for a standard game at the first table. Each step prints one line
// (what the screens show: the notice, the popup, the invitation's title, a message); a
// challenger whose friend declined prints the message and ends the run.
// Dependencies: app (match app), social (FBScript, the friend screens), screens. Threads:
// main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace app {

struct FriendChallengeOptions {
  std::string role;  ///< login, notice, friend:NAME, accept or decline; "" no friend challenge

  bool enabled() const { return !role.empty(); }
};

/// "" when `role` is one of the roles above, else why not.
std::string CheckFriendChallengeRole(const std::string& role);

class FriendChallengeDriver {
 public:
  enum class Outcome {
    Running,  ///< still on its way
    Started,  ///< the private room's game has started
    Done,     ///< the role ended without a game (login, a decline)
    Failed,   ///< the social login failed; failure() says why
  };

  FriendChallengeDriver(FriendChallengeOptions options, std::function<void(const std::string&)> out);
  ~FriendChallengeDriver();

  /// One frame's step; `started` tells that the server started this device's game.
  Outcome Step(bool started);
  const std::string& failure() const { return failure_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string failure_;
};

}  // namespace app
