// CarromManager: creation, the rules, the fixed step with the turn timer, the end-of-shot
// check, the turn controls and what seats and rules ask of the match.
#include "match/carrom_manager.h"

#include <cassert>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "match/game_manager.h"
#include "match/rule_factory.h"
#include "match/ui_sound_script.h"
#include "online/server_manager.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace match {

namespace {

// The one live manager, not owned here. The constructor sets it and the destructor clears it; the
// world callbacks look it up each time they run.
CarromManager* instance = nullptr;

constexpr std::string_view kTag = "MATCH";
constexpr std::string_view kGameScreen = "GAME_SCREEN";
constexpr std::string_view kTutorialScreen = "TUTORIAL_SCREEN";

}  // namespace

CarromManager::CarromManager() : CarromManager(SceneReferences{}) {}

// The match starts with the standard rules whatever the game mode is; UpdateRules installs the
// ones that fit the mode. The seats are made before the format, because the format is handed this
// manager while it is still being built.
CarromManager::CarromManager(SceneReferences references)
    : refs(std::move(references)), shotContext_(*this) {
  assert(instance == nullptr && "a CarromManager already exists");
  instance = this;
  seats_ = std::make_unique<PlayerSeats>(this, refs.CollisionsController);
  carromFormatManager_ = std::make_unique<CarromFormatManager>(
      RuleFactory::InitiateFormat(RuleFactory::STANDARD_CARROM, *this));
  ReadStrikerMarkers();
}

CarromManager::~CarromManager() {
  if (instance == this) instance = nullptr;
}

CarromManager& CarromManager::Instance() {
  assert(instance != nullptr && "no CarromManager has been created");
  return *instance;
}

bool CarromManager::HasInstance() {
  return instance != nullptr;
}

// The callbacks capture nothing and look the manager up when they run, so a physics world may
// exist before or after it; without a manager each one does nothing.
physics::WorldServices CarromManager::WorldServicesForInstance() {
  physics::WorldServices services;
  services.OnPotted = [](Body& disc, physics::CollisionScript& world) {
    if (!HasInstance()) return;
    CarromManager& m = Instance();
    // The flag counts only in arcade mode, so a leftover value can't silence standard rules.
    // Pockets after the end are no longer scored, though PottedDiscsCount still rises through its
    // own callback.
    if (m.arcadeMatchOver_ && m.IsArcadeMode()) return;
    m.carromFormatManager().OnPotted(disc, m.isMyTurn, world);
  };
  services.IncrementPottedDiscsCount = [] {
    if (HasInstance()) ++Instance().PottedDiscsCount;
  };
  services.PlayAudio = [](physics::WorldSound sound, float volume) {
    if (HasInstance()) Instance().PlayWorldSound(sound, volume);
  };
  return services;
}

void CarromManager::Awake() {
  // Sources added to the controller's own object make the sound pool.
  for (const auto& component : gameObject().components()) {
    if (auto* source = dynamic_cast<engine::audio::AudioSource*>(component.get())) {
      audioSources.push_back(source);
    }
  }
}

void CarromManager::Start() {
  ReadStrikerMarkers();  // again, as they stand when the match scene is complete

  for (std::size_t i = 0; i < refs.views.size(); ++i) {
    // View i belongs to seat i, so refs.views must not be longer than the seat list. A null view
    // leaves its seat as it was.
    if (refs.views[i] != nullptr) seats_->PlayersInfoList()[i]->SetPlayerInfoView(refs.views[i]);
  }
  if (refs.CollisionsController != nullptr) refs.CollisionsController->Striker = refs.striker;
  // The opponent's board is reset (refilled) whenever the opponent clears it, which may
  // be in the middle of this device's own shot: it must not reset this device's striker.
  // Its own striker body returns to its place with the board's other bodies.
  if (refs.OpponentCollisionController != nullptr)
    refs.OpponentCollisionController->Striker = nullptr;
  if (refs.striker != nullptr) {
    // A strike stops the turn clock while the discs move; ResetCounter starts it again for the
    // next turn. The handler captures this, so OnDestroy must drop the subscription.
    subscriptions_ += refs.striker->OnStrikeEvent.Subscribe([this] { isCountDownEnabled = false; });
  }
  SubscribeServerEvents();
}

void CarromManager::OnDestroy() {
  subscriptions_.Clear();
  if (online::ServerManager::HasInstance()) online::ServerManager::Instance().SetStrikeGate(nullptr);
}

bool CarromManager::IsStandardMode() const {
  return CurrentGameMode() == GameManager::STANDARD_MODE;
}

bool CarromManager::IsArcadeMode() const {
  return CurrentGameMode() == GameManager::ARCADE_MODE;
}

bool CarromManager::RulesOffline() const {
  return carromFormatManager_->IsOffline();
}

// A match is online only when both sides agree: neither the game mode nor the screen is offline,
// and the rule format is not offline either. With no mode source at all, the format alone decides.
bool CarromManager::IsOnlineMatch() const {
  const online::GameModeState* mode =
      refs.mode != nullptr ? refs.mode
                           : (GameManager::HasInstance() ? &GameManager::Instance() : nullptr);
  const bool rootOffline =
      mode != nullptr && (mode->IsOfflineGameMode() || mode->IsOfflineScreen());
  return !rootOffline && !RulesOffline();
}

std::string CarromManager::CurrentGameMode() const {
  if (refs.mode != nullptr) return refs.mode->CurrentGameMode();
  return GameManager::HasInstance() ? GameManager::Instance().CurrentGameMode() : "";
}

bool CarromManager::IsOfflineGameMode() const {
  if (refs.mode != nullptr) return refs.mode->IsOfflineGameMode();
  return GameManager::HasInstance() && GameManager::Instance().IsOfflineGameMode();
}

// A server passed in through refs goes before the global one. The result may be nullptr, which
// callers have to check.
online::ServerManager* CarromManager::Server() const {
  if (refs.server != nullptr) return refs.server;
  return online::ServerManager::HasInstance() ? &online::ServerManager::Instance() : nullptr;
}

CarromManager::Body* CarromManager::QueenDisc() const {
  if (refs.QueenDisc != nullptr) return refs.QueenDisc;
  return refs.CollisionsController != nullptr ? refs.CollisionsController->QueenDisc : nullptr;
}

// The index is checked at both ends before the cast to an unsigned type. With two ids, index 1
// gives the second one, while -1 and 2 give an empty string.
std::string CarromManager::TurnId(const online::RoomObject& room) {
  const int i = room.turnIndex;
  if (i < 0 || static_cast<std::size_t>(i) >= room.turnIndices.size()) return "";
  return room.turnIndices[static_cast<std::size_t>(i)];
}

int CarromManager::CurrentTurnIndex() const {
  const online::ServerManager* server = Server();
  return server != nullptr ? server->Room().turnIndex : 0;
}

PlayerInfoScript* CarromManager::TurnPlayerSeat() const {
  const online::ServerManager* server = Server();
  if (server == nullptr) return nullptr;
  return seats_->TurnPlayerInfo(server->Room().turnIndices, server->Room().turnIndex);
}

PlayerInfoScript* CarromManager::SeatOf(const std::string& playerId) const {
  const auto& dictionary = seats_->PlayerInfoDictionary();
  const auto it = dictionary.find(playerId);
  return it != dictionary.end() ? it->second : nullptr;
}

// A copy of the seat's values at this moment, which does not follow later changes. Empty without a
// server or when no seat matches the room's turn.
std::optional<TurnSeat> CarromManager::TurnPlayerInfo() const {
  const PlayerInfoScript* seat = TurnPlayerSeat();
  if (seat == nullptr) return std::nullopt;
  return TurnSeat{seat->Score(), seat->discType(), seat->IsQueenPotted()};
}

int CarromManager::RoomPlayerCount() const {
  const online::ServerManager* server = Server();
  return server != nullptr ? server->Room().userCount() : 0;
}

// The first seat counts as the local player only once it has a player data object; until then the
// answer is nullptr.
const PlayerInfoScript* CarromManager::LocalPlayerSeat() const {
  return seats_->PlayerInfo1.PlayerDataObject() != nullptr ? &seats_->PlayerInfo1 : nullptr;
}

void CarromManager::UpdateRules() {
  InstallRules(CurrentGameMode());
}

// Installing the mode already in force also builds a new format, so the old one's rule state is
// lost. A mode that is neither standard nor arcade leaves the present format in place.
void CarromManager::InstallRules(std::string_view mode) {
  // The manager stays and takes a fresh format, so whoever holds it (the computer
  // opponent asks it for its disc choice) follows the change.
  if (mode == GameManager::STANDARD_MODE) {
    carromFormatManager_->SetFormat(
        RuleFactory::InitiateFormat(RuleFactory::STANDARD_CARROM, *this));
  } else if (mode == GameManager::ARCADE_MODE) {
    carromFormatManager_->SetFormat(RuleFactory::InitiateFormat(RuleFactory::ARCADE_CARROM, *this));
  }
}

int CarromManager::TurnPlayerAngle() const {
  const PlayerInfoScript* seat = TurnPlayerSeat();
  return seat != nullptr ? seat->Angle() : 0;
}

// Marker i gives default position i, and a missing marker gives the world origin.
void CarromManager::ReadStrikerMarkers() {
  auto at = [this](std::size_t i) {
    engine::GameObject* marker = refs.StrikerPositions[i];
    return marker != nullptr ? marker->transform().position() : engine::Vec3(0.0f);
  };
  strikerDefaultPositions_ = {at(0), at(1), at(2), at(3)};
}

// The shot checks run before the clock. When the main board's shot ends in this step, ResetCounter
// has already zeroed the time and enabled the countdown, so the same step can count towards the
// new turn.
void CarromManager::FixedUpdate() {
  if (bForceApplied && refs.CollisionsController != nullptr) {
    CheckForTurn(*refs.CollisionsController);
  }
  if (bArcadeOpponentForceApplied && refs.OpponentCollisionController != nullptr) {
    CheckForTurn(*refs.OpponentCollisionController);
  }
  if (CurrentScreenName() == kGameScreen && !RulesOffline() && IsStandardMode() &&
      isCountDownEnabled) {
    TurnTimerStep(engine::Time::fixedDeltaTime());
  }
}

// Time is added before the seat is looked up, so the clock runs on even while the room's turn
// matches no seat.
void CarromManager::TurnTimerStep(float dt) {
  timeElapsed += dt;
  PlayerInfoScript* seat = TurnPlayerSeat();
  if (seat == nullptr) {
    const online::ServerManager* server = Server();
    engine::log::Debug(kTag, "ID Not Found {}", server != nullptr ? TurnId(server->Room()) : "");
    return;
  }
  seat->SetIsEnabled(true);  // a bot's turn starts here
  PlayerView* view = seat->PlayerInfoView();
  if (!IsOnlineMatch()) {
    // Offline turns have no time limit.
    if (view != nullptr) view->SetFillAmount(1.0f);
    return;
  }
  // Falls from 1 to 0 over the turn: after a quarter of kTurnSeconds it is 0.75. It can end
  // slightly below 0, and the view receives that value too.
  const float fill = 1.0f - timeElapsed / kTurnSeconds;
  if (view != nullptr) view->SetFillAmount(fill);
  // Nothing below stops the countdown, so later steps pass this line again until a strike or
  // ResetCounter; a format's OnTimeOut has to bear repeated calls.
  if (fill > 0.0f) return;
  // Time is up; the turn itself passes only when the server says so.
  carromFormatManager_->OnTimeOut();
  // Only the shooter's own device locks its controls. isMyTurn itself stays set until the turn is
  // passed.
  if (isMyTurn) {
    Display().SetSliderEnabled(false);
    if (refs.Arrow != nullptr) refs.Arrow->SetEnabled(false);
  }
}

// Called on each fixed step while a shot is running on the board, and returns early until the
// discs have rested long enough. Then the rules decide the shot, and for the main board the
// controls, striker, clock and recorder are made ready for the next one. The order matters: the
// rules set isMyTurn and may move the room's turn, and the steps after them read both.
void CarromManager::CheckForTurn(physics::CollisionScript& board) {
  online::ServerManager* server = Server();
  // Kept from before the rules run, as they may move the room's turn; the computer's turn below
  // needs the old and the new index.
  prevTurnIndex = server != nullptr ? server->Room().turnIndex : 0;
  const std::string screen = CurrentScreenName();
  // On any other screen the shot stays pending, because the force flags are cleared only further
  // down.
  if (screen != kGameScreen && screen != kTutorialScreen) return;
  const bool mainBoard = &board == refs.CollisionsController;
  if (mainBoard && refs.striker != nullptr) refs.striker->SetIsLineDrawingEnabled(false);

  {
    // The lock covers the scan alone and is released at the end of this block, before the rules
    // run.
    const auto lock = board.LockBodies();
    for (const Body* body : board.Discs) {
      // Pocketed bodies are skipped, so they can't hold up the end of the shot. The comparison is
      // exact: a single body with the slightest speed keeps the shot open.
      if (body != nullptr && !body->IsPotted() && body->Velocity() != physics::FixVector3()) return;
    }
  }
  // Only steps with all bodies at rest add to the wait; renewed motion pauses it without setting
  // it back. Were kRestWait 0.5 and the step 0.25, two calls would add and return, and the third
  // would go on. Each board has its own wait, so two arcade boards don't disturb each other.
  if (board.waitAfterTurn < kRestWait) {
    board.waitAfterTurn += engine::Time::fixedDeltaTime();
    return;
  }
  board.waitAfterTurn = 0.0f;

  // The format may overwrite isMyTurn here, so everything below sees the next turn's value. The
  // pocketed list must still be intact at this point.
  carromFormatManager_->CheckForTurn(board.PottedDiscs(), isMyTurn, board);

  // The opponent's board needs only the rules' decision. The controls, striker and counters below
  // belong to this device's shot, which may still be running.
  if (!mainBoard) {
    bArcadeOpponentForceApplied = false;
    return;
  }
  // Raised before the count is zeroed, so subscribers can still read how many bodies this shot
  // pocketed.
  if (OnDiscsCameToRestEvent.HasSubscribers()) OnDiscsCameToRestEvent.Raise();
  PottedDiscsCount = 0;

  std::string nextId;
  if (!RulesOffline() && IsStandardMode() && server != nullptr) {
    // Read after the rules, so it is the shooter the room shows now. With offline rules or in
    // another mode nextId stays empty.
    nextId = TurnId(server->Room());
    if (const auto record = server->Room().playersDictionary.Find(nextId)) {
      if (OnTurnEndedEvent.HasSubscribers()) OnTurnEndedEvent.Raise(*record);
    }
  }

  // Outside standard mode there are no turns to wait for, so the controls always come back. The
  // second argument is false because the format has already settled isMyTurn.
  SetTurnStandardMode(IsStandardMode() ? isMyTurn : true, false);
  if (refs.Arrow != nullptr) refs.Arrow->ResetToDefaultPosition(true);
  bForceApplied = false;
  // Cleared only now that the rules and the rest event are done with it; otherwise these bodies
  // would be judged again with the next shot.
  board.ResetPottedDiscsArray();

  ReportTurn();

  if (refs.striker != nullptr) {
    // The striker may have been pocketed or hidden, so its body is made playable again before
    // Reset puts it back.
    if (Body* body = refs.striker->PhysicsObject()) {
      body->SetVelocity(physics::FixVector3());
      body->SetIsPotted(false);
      body->SetVisible(true);
    }
    refs.striker->Reset();
    refs.striker->SetIsLineDrawingEnabled(true);
  }
  ResetCounter(nextId);

  if (refs.recorder != nullptr) refs.recorder->RestartRecording();

  // The computer plays its turn; not once the match is over and the results are shown.
  if (IsOfflineGameMode() && IsStandardMode() && !IsTutorialMode && !isMyTurn &&
      refs.AIManager != nullptr && CurrentScreenName() == kGameScreen) {
    // Equal indices mean the turn stayed with the computer (1 and 1), different ones that it
    // passed to it (0 and 1).
    refs.AIManager->TakeTurn(prevTurnIndex, server != nullptr ? server->Room().turnIndex : 0);
  }
}

// Sends nothing when either the game mode or the rules are offline.
void CarromManager::ReportTurn() {
  if (IsOnlineMatch() && refs.requests != nullptr) refs.requests->SendTurnCompleteData();
}

// The slider and arrow follow value, but the turn sound follows isMyTurn. With bUpdateIsMyTurn
// false the two may differ: the controls can come on without a sound.
void CarromManager::SetTurnStandardMode(bool value, bool bUpdateIsMyTurn) {
  Display().SetSliderEnabled(value);
  if (refs.Arrow != nullptr) refs.Arrow->SetEnabled(value);
  if (bUpdateIsMyTurn) isMyTurn = value;
  if (isMyTurn && UISoundScript::HasInstance()) UISoundScript::Instance().PlayTurnSound();
}

// Outside standard mode the controls belong to this player whatever id is given. In standard mode
// the answer is false without a server.
bool CarromManager::TurnValueFor(const std::string& turnId) const {
  if (!IsStandardMode()) return true;
  const online::ServerManager* server = Server();
  return server != nullptr && turnId == server->PlayerID();
}

// Here the id decides, unlike at the end of a shot: isMyTurn is overwritten with the result before
// the clock restarts.
void CarromManager::HandleOnTurnUpdate(const std::string& turnId) {
  SetTurnStandardMode(TurnValueFor(turnId), true);
  ResetCounter(turnId);
}

// Starts the clock afresh for a turn; arcade has none. All seats are disabled first, and
// TurnTimerStep enables the shooter's seat on its next step, so the former shooter's seat does not
// stay enabled.
void CarromManager::ResetCounter(const std::string& turnId) {
  if (IsArcadeMode()) return;
  for (PlayerInfoScript* seat : seats_->PlayersInfoList()) seat->SetIsEnabled(false);
  timeElapsed = 0.0f;
  isCountDownEnabled = true;
  if (PlayerInfoScript* seat = SeatOf(turnId);
      seat != nullptr && refs.strikerCatalogue != nullptr) {
    const std::string& id = seat->StrikerId();
    // An empty striker id is passed on as no id at all. When the turn's seat is unknown, this call
    // is skipped and the catalogue is left alone.
    refs.strikerCatalogue->ApplyStrikerID(id.empty() ? std::nullopt
                                                     : std::optional<std::string>(id));
  }
}

// Turns the seats to match the turn order. Nothing changes without a server, and arcade needs no
// turning, since each player has his own board.
void CarromManager::SetAngle() {
  const online::ServerManager* server = Server();
  if (server == nullptr) return;
  const std::vector<std::string>& order = server->Room().turnIndices;
  if (IsArcadeMode()) {
    seats_->PlayerInfo1.SetAngle(0);
    return;
  }
  // Two players sit opposite each other: the first in the order gets 0 degrees and the second 180,
  // whichever of them is local. A seat without player data is skipped.
  if (order.size() == 2) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (PlayerInfoScript* seat : {&seats_->PlayerInfo1, &seats_->OpponentInfo1}) {
        if (seat->PlayerDataObject() != nullptr && seat->PlayerDataObject()->id == order[i]) {
          seat->SetAngle(i == 0 ? 0 : 180);
        }
      }
    }
    return;
  }
  // With any other number of players only the local seat is set, a quarter turn per place: third
  // in the order (i = 2) gives 180 degrees.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == server->PlayerID()) seats_->PlayerInfo1.SetAngle(90 * static_cast<int>(i));
  }
}

void CarromManager::SetGameScreenTargetRotation(engine::Quaternion rotation) {
  Display().SetGameScreenTargetRotation(rotation);
}

void CarromManager::SetStrikerRotation(engine::Quaternion rotation) {
  if (refs.striker != nullptr) refs.striker->transform().SetRotation(rotation);
}

void CarromManager::ShowGameScreen() { Display().ShowGameScreen(); }

void CarromManager::StartBotTurn(PlayerInfoScript& seat) {
  if (refs.AIManagerSharp) refs.AIManagerSharp(seat);
}

void CarromManager::ShowError(std::string_view messageKey) {
  // The bar alone: the error sound belongs to the waiting screen's versus view.
  Display().ShowError(messageKey);
}

void CarromManager::ShowNotice(const std::string& text) {
  Display().ShowNotice(text);
}

void CarromManager::SetQueenBlinking(const std::string& playerId, bool blinking) {
  PlayerInfoScript* seat = SeatOf(playerId);
  if (seat != nullptr && seat->PlayerInfoView() != nullptr) {
    seat->PlayerInfoView()->SetQueenBlinking(blinking);
  }
}

// An unknown player or a seat without a view still reaches the display, as nullptr, and the sound
// plays either way; SetQueenBlinking does nothing in that case.
void CarromManager::AnimateQueen(const std::string& playerId) {
  PlayerInfoScript* seat = SeatOf(playerId);
  Display().AnimateQueen(seat != nullptr ? seat->PlayerInfoView() : nullptr);
  if (UISoundScript::HasInstance()) UISoundScript::Instance().PlayQueenSound();
}

void CarromManager::ShowResults(bool isWinner) {
  // While strikes of the match wait to be played here, the end is shown after them (the
  // rest of the last one decides it again).
  if (const online::ServerManager* server = Server(); server != nullptr && server->HeldStrikes() > 0) {
    return;
  }
  // The results screen plays the win sound as it shows, once per match.
  Display().ShowResults(isWinner);
}

}  // namespace match
