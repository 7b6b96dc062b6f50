// CarromManager: the match controller. It owns the board side of a match: the rules in
// force, the four seats and the turn state. On every fixed step it watches a running shot
// until every body rests, has the rules decide it, resets striker and aim for the next
// shot, reports the turn to the server and starts the computer opponent in offline
// matches. It runs the standard mode's 20-second turn timer online, turns the game
// server's events into board positions, replayed shots and turn changes, puts pocketed
// discs back on the board, spawns rings and points popups over discs, and plays the
// game's sounds on a small pool of audio sources.
//
// Scene references arrive in SceneReferences at creation (the striker and arrow, which
// are made with this controller's ShotContext, may be filled in before the first frame);
// each may be missing, and the step that needs it then does nothing. Without a display a
// BasicMatchDisplay of its own stands in; without a mode state or server the scene's
// GameManager and ServerManager are used when they exist.
// One CarromManager exists in the scene (CarromManager::Instance).
// Dependencies: engine (Component, Event, timers, audio, UI), physics (world, bodies),
// shot (striker, arrow, ShotContext), online (room model), profile (sound setting), the
// match seams and rules. Threads: main thread only; pocketing and collision sounds reach
// it through the physics world's main-thread queue.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "match/arcade_rules_context.h"
#include "match/carrom_format_manager.h"
#include "match/match_display.h"
#include "match/match_server_events.h"
#include "match/match_shot_context.h"
#include "match/offline_opponent.h"
#include "match/player_info_script.h"
#include "match/root_seams.h"
#include "match/rules_context.h"
#include "match/seat_seams.h"
#include "physics/collision_script.h"
#include "physics/world_services.h"
#include "shot/shot_context.h"

namespace engine {
class Camera;
class Transform;
namespace audio {
class AudioSource;
}
namespace ui {
class Canvas;
}
}  // namespace engine

namespace online {
class GameModeState;
class PlayerObject;
class ServerManager;
}  // namespace online

namespace profile {
class PlayerStats;
}

namespace shot {
class ArrowScript;
class StrikerScript;
}  // namespace shot

namespace match {

class CarromManager : public engine::Component,
                      public RulesContext,
                      public ArcadeRulesContext,
                      public SeatHost,
                      public MatchRules {
 public:
  using Body = physics::DiscPhysicsObjectScript;

  /// Everything the controller reaches in the scene; each member may be left out.
  struct SceneReferences {
    physics::CollisionScript* CollisionsController = nullptr;         ///< the main board
    physics::CollisionScript* OpponentCollisionController = nullptr;  ///< arcade opponent's board
    shot::StrikerScript* striker = nullptr;                           ///< this device's striker
    shot::StrikerScript* opponentStriker = nullptr;  ///< the striker on the opponent's board
    Body* EmptyStriker = nullptr;  ///< the preview's spare body, outside every world
    Body* QueenDisc = nullptr;     ///< nullptr: the main board's queen
    shot::ArrowScript* Arrow = nullptr;
    engine::Camera* camera = nullptr;      ///< looks at the main board (rings, popups)
    engine::ui::Canvas* canvas = nullptr;  ///< the canvas the UI root lies on
    engine::Transform* uiRoot = nullptr;   ///< parent of rings and popups, over the canvas
    /// Striker markers of the seats 0, 90, 180 and 270.
    std::array<engine::GameObject*, 4> StrikerPositions{};
    /// Panels of PlayerInfo1, OpponentInfo1, PlayerInfo2 and OpponentInfo2.
    std::array<PlayerView*, 4> views{};
    MatchDisplay* display = nullptr;              ///< nullptr: a BasicMatchDisplay of its own
    const online::GameModeState* mode = nullptr;  ///< nullptr: the scene's GameManager
    online::ServerManager* server = nullptr;      ///< nullptr: the scene's ServerManager
    MatchServerEvents* serverEvents = nullptr;    ///< the server's match events
    MatchRequests* requests = nullptr;            ///< the turn report
    ShotRecording* recorder = nullptr;            ///< replays
    OfflineOpponent* AIManager = nullptr;         ///< the computer in offline matches
    StrikerCatalogue* strikerCatalogue = nullptr;
    /// Starts a bot's turn (the bot player of server matches).
    std::function<void(PlayerInfoScript&)> AIManagerSharp;
    shot::StrikeSender* strikeSender = nullptr;  ///< nullptr: shots are not sent
    /// The sound setting; nullptr: the current PlayerStats, and sound on without one.
    const profile::PlayerStats* stats = nullptr;
    /// Collision and pocketing sounds, played for the physics world.
    engine::audio::AudioClipPtr StrikerAudio, DiscAudio, PotAudio;
    engine::Color WaveWrongColor = engine::Color::Rgba8(0xF0, 0x4A, 0x3C);
    engine::Color WaveCorrectColor = engine::Color::Rgba8(0x5C, 0xE0, 0x7A);
    engine::Color WaveArcadeColor = engine::Color::Rgba8(0xFF, 0xC8, 0x3D);
    engine::Color WaveTemplateColor = engine::Color::Rgba8(0xF4, 0xF1, 0xE6);  ///< returned discs
  };

  /// The turn timer's length, seconds.
  static constexpr float kTurnSeconds = 20.0f;
  /// Rest time of the bodies before a shot is decided, seconds.
  static constexpr float kRestWait = 1.0f;
  /// The disc popup's time on screen, and the delay of the first timer reset, seconds.
  static constexpr float kDiscPopupSeconds = 4.0f;
  static constexpr float kFirstTurnDelay = 5.0f;
  /// A ring grows to this many times its start size.
  static constexpr float kWaveScaleLimit = 2.0f;

  CarromManager();
  explicit CarromManager(SceneReferences references);
  ~CarromManager() override;

  /// The scene's CarromManager. Asserts that one exists.
  static CarromManager& Instance();
  static bool HasInstance();

  /// World services for a board whose potting, counting and sounds go to the scene's
  /// controller (a board is built before its controller).
  static physics::WorldServices WorldServicesForInstance();

  SceneReferences refs;

  // Seats.
  PlayerSeats& Seats() { return *seats_; }
  const PlayerSeats& Seats() const { return *seats_; }
  const std::array<PlayerInfoScript*, 4>& PlayersInfoList() const {
    return seats_->PlayersInfoList();
  }
  PlayerInfoScript& CurrentPlayerInfo() { return seats_->PlayerInfo1; }
  /// The seat of turnIndices[turnIndex], or nullptr.
  PlayerInfoScript* TurnPlayerSeat() const;
  int CurrentTurnIndex() const;
  int PrevTurnIndex() const { return prevTurnIndex; }
  /// Seat angle of the player whose turn it is (0 without one).
  int TurnPlayerAngle() const;

  // Match state.
  bool isMyTurn = false;
  bool bForceApplied = false;
  bool bArcadeOpponentForceApplied = false;
  bool isCountDownEnabled = false;
  float timeElapsed = 0.0f;  ///< seconds since the turn timer was reset
  bool IsTutorialMode = false;
  int prevTurnIndex = 0;
  int currentAudioIndex = 0;
  int PottedDiscsCount = 0;
  /// The chosen table, 0 to 4.
  static inline int ROOM_CATEGORY = 0;

  /// The rules in force. The manager lives as long as the controller; installing rules
  /// replaces the format it holds.
  CarromFormatManager& carromFormatManager() { return *carromFormatManager_; }

  /// Raised after every decided shot on the main board.
  engine::Event<> OnDiscsCameToRestEvent;
  /// Raised with the next shooter's record after every main-board shot of a standard match.
  engine::Event<const online::PlayerObject&> OnTurnEndedEvent;

  /// Entry fee of ROOM_CATEGORY in coins: 250, 500, 2500, 5000, 25000; 0 for any other.
  static int GetCoinsByTableID();

  /// Installs the rules of the root's current mode.
  void UpdateRules();
  void InstallRules(std::string_view mode) override;
  physics::CollisionScript* MainBoard() override { return refs.CollisionsController; }

  /// The end-of-shot check on `collisionController`; the fixed step runs it.
  void CheckForTurn(physics::CollisionScript& collisionController);
  void SetTurnStandardMode(bool value, bool bUpdateIsMyTurn);
  void HandleOnTurnUpdate(const std::string& turnId);
  void ResetCounter(const std::string& turnId);
  /// The seats' angles around the board for the room's turn order.
  void SetAngle();

  // Server events.
  void OnGameStarted(online::RoomObject& room);
  void OnGameRejoined(online::RoomObject& room, const Positions& positions);
  void OnGameRejoinedError();
  void HandleSyncDataDelegate(const Positions& positions, const std::string& turnId);
  void OnStrikeEvent(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint, engine::Vec3 force,
                     const Positions& positions);
  void OnAimPositionUpdate(engine::Vec3 position, engine::Vec3 direction);
  void On4PlayersOtherPlayerLeft(const std::string& playerId);
  void OnPlayersListUpdated();
  void HandleOnConnectedDelegate();
  void HandleOnDisconnectedDelegate() {}
  /// The server's clock ended the arcade match: bodies that a shot still running pockets
  /// from now on score nothing, on either board, so that the scores the server settled
  /// stay the ones shown. The next match start or rejoin scores again.
  void EndArcadeMatch() { arcadeMatchOver_ = true; }
  bool ArcadeMatchOver() const { return arcadeMatchOver_; }

  /// Returns a pocketed body to the playing surface: the board centre when free, else
  /// the nearest free spot of a search that never leaves the surface (disc_placement.h).
  void PutTheDiscBack(Body& disc) override;
  void AddWave(Body& disc, physics::CollisionScript& collisionController, bool isError,
               float speed) override;
  void AddWave(Body& disc, physics::CollisionScript& collisionController, engine::Color color,
               float speed);
  /// A ring of `color` over a body drawn by `renderer` at board position `position`.
  /// `speed` has no effect.
  void AddWave(const physics::Renderer* renderer, engine::Vec3 position,
               physics::CollisionScript& collisionController, engine::Color color, float scaleLimit,
               float speed);
  /// Where `body` of `board` is drawn on the canvas (canvas units from the UI root's
  /// centre) and the side of a square over its drawn box; false without camera or canvas.
  bool BodyCanvasSpot(physics::CollisionScript& board, const Body& body, engine::Vec2& centre,
                      float& side) const;
  /// A points popup near `disc` (or, with showMultiplierReset, at the board centre).
  /// `speed` has no effect.
  void AddPointsTextPopup(Body& disc, const std::string& text,
                          physics::CollisionScript& collisionController, int BGIndex,
                          bool showMultiplier, bool showMultiplierReset, float speed) override;

  /// Plays `clip` on the next source of the pool; nullptr when sound is off (the pool
  /// index then stays) or there is no source or clip.
  engine::audio::AudioSource* PlayAudio(const engine::audio::AudioClipPtr& clip, float volume,
                                        bool loop);
  bool IsSoundOn() const;

  /// The ShotContext that this controller's striker and arrow are made with.
  shot::ShotContext& ShotContext() { return shotContext_; }
  MatchDisplay& Display() {
    if (refs.display != nullptr) return *refs.display;
    return ownDisplay_;
  }
  const MatchDisplay& Display() const {
    if (refs.display != nullptr) return *refs.display;
    return ownDisplay_;
  }
  /// The seat markers' positions, read at creation and again at start.
  shot::StrikerAnchors StrikerDefaultPositions() const { return strikerDefaultPositions_; }

  // RulesContext.
  online::ServerManager* Server() const override;
  physics::CollisionScript* CollisionsController() const override {
    return refs.CollisionsController;
  }
  Body* QueenDisc() const override;
  std::optional<TurnSeat> TurnPlayerInfo() const override;
  void ShowError(std::string_view messageKey) override;
  void ShowNotice(const std::string& text) override;
  void SetQueenBlinking(const std::string& playerId, bool blinking) override;
  void AnimateQueen(const std::string& playerId) override;
  void ShowResults(bool isWinner) override;

  // ArcadeRulesContext.
  physics::CollisionScript* OpponentCollisionController() const override {
    return refs.OpponentCollisionController;
  }
  PlayerInfoScript& ArcadeSeat(bool mainBoard) override {
    return mainBoard ? seats_->PlayerInfo1 : seats_->OpponentInfo1;
  }
  std::shared_ptr<online::PlayerObject> RoomRecord(const std::string& playerId) const override;
  void AddArcadeWave(Body& disc, physics::CollisionScript& board) override;
  void SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) override;

  // SeatHost.
  std::string CurrentGameMode() const override;
  bool IsOfflineGameMode() const override;
  std::string CurrentScreenName() const override { return Display().CurrentScreenName(); }
  int RoomPlayerCount() const override;
  const PlayerInfoScript* LocalPlayerSeat() const override;
  void SetGameScreenTargetRotation(engine::Quaternion rotation) override;
  void SetStrikerRotation(engine::Quaternion rotation) override;
  void ShowGameScreen() override;
  void StartBotTurn(PlayerInfoScript& seat) override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  friend class MatchShotContext;

  bool IsStandardMode() const;
  bool IsArcadeMode() const;
  bool RulesOffline() const;
  /// Neither offline flag of the root nor offline rules.
  bool IsOnlineMatch() const;
  void TurnTimerStep(float dt);
  void ReportTurn();
  void SubscribeServerEvents();
  PlayerInfoScript* SeatOf(const std::string& playerId) const;
  /// turnIndices[turnIndex] of `room`, or "" when the index is outside the turn order.
  static std::string TurnId(const online::RoomObject& room);
  /// `turnId` is this device's player in standard mode; true in every other mode.
  bool TurnValueFor(const std::string& turnId) const;
  void PlaceBodies(const Positions& positions, bool setVisibility);
  void PlayWorldSound(physics::WorldSound sound, float volume);
  void ReadStrikerMarkers();
  /// The UI position (canvas units from the UI root's centre) of a scene point; false
  /// without camera, canvas or UI root.
  bool CanvasPoint(engine::Vec3 scenePoint, engine::Vec2& out) const;
  bool CanvasSpot(const physics::Renderer* renderer, engine::Vec3 scenePoint, engine::Vec2& centre,
                  float& side) const;

  std::unique_ptr<PlayerSeats> seats_;
  std::unique_ptr<CarromFormatManager> carromFormatManager_;
  MatchShotContext shotContext_;
  BasicMatchDisplay ownDisplay_;
  shot::StrikerAnchors strikerDefaultPositions_;
  std::vector<engine::audio::AudioSource*> audioSources;
  engine::SubscriptionBag subscriptions_;
  engine::TimerId firstTurnTimer_ = 0;
  engine::TimerId discPopupTimer_ = 0;
  bool arcadeMatchOver_ = false;
};

}  // namespace match
