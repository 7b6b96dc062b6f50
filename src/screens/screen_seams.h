// What the screen manager reaches outside the screens, as small interfaces and callbacks
// handed over at creation. Each may be left out: the manager then skips that step, so the
// screens also run in tests and tools with none of them.
//   MatchDisplay: the match display's game mode (shown with the game screen, left with it);
//   ReplayRecorder: the replay recorder of the match;
//   RoomService: the game-server client's room, scores, current player and friend events;
//   SocialScreens: the social-network login, friends list, notifications and challenges;
//   BannerAd, ParticleEffect: the banner ad and the menu particles, shown with the header.
// Dependencies: engine (Event, Texture). Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/render/texture.h"

namespace screens {

class MatchDisplay {
 public:
  virtual ~MatchDisplay() = default;
  /// Shows the match display in its game mode.
  virtual void ShowGameScreen() = 0;
  /// Leaves the game mode of the match display.
  virtual void ExitGameScreen() = 0;
};

class ReplayRecorder {
 public:
  virtual ~ReplayRecorder() = default;
  virtual void Reset() = 0;
  virtual void StartRecording() = 0;
  virtual void EndRecording() = 0;
};

class RoomService {
 public:
  virtual ~RoomService() = default;
  /// Leaves the server room the player is in (nothing when in none).
  virtual void LeaveTheRoom() = 0;
  /// Resets the client's room and scores.
  virtual void Reset() = 0;
  /// True while the client has a current player; `strikerId` is then that player's striker.
  virtual bool CurrentPlayerStriker(std::string& strikerId) const = 0;
  /// The id of the game-server connection ("" while not connected).
  virtual std::string ConnectionId() const = 0;
  /// Raised with (socketId, fbId, fbName) when a social-network friend comes online.
  virtual engine::Event<const std::string&, const std::string&, const std::string&>&
  OnFBFriendLoggedInEvent() = 0;
};

class SocialScreens {
 public:
  using OnFriendSelected = std::function<void(const std::string& fbId, const std::string& fbName)>;
  using OnChallenge = std::function<void(const std::string& socketId, const std::string& fbId,
                                         const std::string& fbName, engine::TexturePtr picture)>;
  virtual ~SocialScreens() = default;
  virtual bool IsLogedIn() const = 0;
  /// The social-network user id ("" when not logged in) and the user's name.
  virtual std::string ID() const = 0;
  virtual std::string UserName() const = 0;
  virtual void ShowLoginPopup() = 0;
  virtual void ShowFriendsList(OnFriendSelected onSelected, std::vector<std::string> excludedIDs) = 0;
  /// The friend-came-online notification; `onChallenge` runs when the player challenges.
  virtual void ShowFriendNotification(const std::string& socketId, const std::string& fbId,
                                      const std::string& fbName, OnChallenge onChallenge) = 0;
  /// Hands the challenged friend to the challenge screen.
  virtual void SetChallengeData(const std::string& socketId, const std::string& fbId,
                                const std::string& fbName, engine::TexturePtr picture) = 0;
  /// Loads a social-network user's picture; `onLoaded` runs on the main thread when it is in.
  virtual void LoadProfilePicture(const std::string& fbId,
                                  std::function<void(engine::TexturePtr)> onLoaded) = 0;
};

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class ParticleEffect {
 public:
  virtual ~ParticleEffect() = default;
  virtual void Play() = 0;
  /// Stops emitting and removes the particles already shown.
  virtual void StopAndClear() = 0;
};

}  // namespace screens
