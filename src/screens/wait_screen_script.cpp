/*
 * Shows the wait for opponents from the search to the hand-over to the game screen. BuildContent
 * must run first, because the other methods use the widgets it creates without checking them.
 * SetVisible(true) then resets the title, clock and sound, picks the seat panel from the game type
 * and lets ShowData fill in the local player, while FixedUpdate and Update drive the counter and
 * the animations. The server's start and rejoin events both end in OnGameStarted, which fills the
 * other seats and starts the timer towards the game screen. The panel choice travels between these
 * steps in is2PlayersScreen, and the playing sound in audioSource.
 */
#include "screens/wait_screen_script.h"

#include <array>
#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/election_sound_script.h"
#include "match/game_manager.h"
#include "match/match_server_events.h"
#include "match/ui_sound_script.h"
#include "online/server_manager.h"
#include "screens/player_info_thumb_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/room_requests.h"
#include "screens/root_access.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec3;

engine::GameObject& Group(const std::string& name, engine::Transform& parent) {
  // Returning the game object lets a whole set of elements be switched with one SetActive on their
  // common parent.
  return widgets::FullScreen(name, parent).gameObject();
}

// Where "VS" sits: between the two seats, or with four players between the rows (this
// side above, the opponents below), a little smaller to fit between the names and the
// lower seats.
constexpr Vec2 kVersus2Players{0, 150};
constexpr Vec2 kVersus4Players{0, 96};
constexpr float kVersusSize2Players = 120;
constexpr float kVersusSize4Players = 100;

// A null transform, or one without a RectTransform, is skipped. Only place and size change here;
// the scale belongs to the grow-in animation in Update.
void PlaceVersus(engine::Transform* vs, Vec2 at, float size) {
  if (auto* rect = vs != nullptr ? vs->gameObject().GetComponent<ui::RectTransform>() : nullptr) {
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta({size, size});
  }
}

}  // namespace

// Negative input counts as zero, so -3 gives "0" and is padded to "00". Only one-character texts
// are padded: 7 becomes "07", while 125 keeps its three digits.
std::string WaitScreenScript::CounterTextFor(int seconds) {
  std::string text = std::to_string(seconds < 0 ? 0 : seconds);
  return text.size() < 2 ? "0" + text : text;
}

// Creates every panel once, for both player counts, so later calls only switch objects on and off.
// The two seat panels are both left active here; Show2PlayersScreen or Show4PlayersScreen makes
// the choice when the screen is shown.
void WaitScreenScript::BuildContent() {
  engine::Transform& t = transform();
  SocialScreens* social = manager() != nullptr ? manager()->services().social : nullptr;
  const ui::SpritePtr defaultPicture = MakePanelSprites()->DefaultDP;
  TitleText = &widgets::Title(t, kSearchingTitle);
  ui::Image& rule = ui::CreateImage("TitleRule", t, {0.5f, 1.0f}, {0, -222}, {120, 6}, theme::kGold,
                                    ui::shapes::RoundedRect(3));
  rule.SetRaycastTarget(false);
  titleRule_ = &rule.gameObject();

  // Two players side by side, the "VS" between them.
  Players2Panel = &Group("Players2Panel", t);
  engine::Transform& two = Players2Panel->transform();
  Player_2Players_1DP = &PlayerInfoThumbScript::Create("Player1DP", two, {0.5f, 0.5f}, {-170, 120}, 190,
                                                       defaultPicture, social);
  Player_2Players_2DP = &PlayerInfoThumbScript::Create("Player2DP", two, {0.5f, 0.5f}, {170, 120}, 190,
                                                       defaultPicture, social);
  // These point at the name labels inside the two thumbs, not at labels of their own, so writing
  // to Player1Text changes the first seat's name.
  Player1Text = Player_2Players_1DP->NameText;
  Player2Text = Player_2Players_2DP->NameText;

  // Four players: this player and the partner on top, the opponents below.
  Players4Panel = &Group("Players4Panel", t);
  engine::Transform& four = Players4Panel->transform();
  // Each side on a plate of its own, so the partners read as a team across from the other.
  for (const float y : {225.0f, -85.0f}) {
    ui::Image& plate = ui::CreateImage("SidePlate", four, {0.5f, 0.5f}, {0, y}, {600, 236}, theme::kPanel,
                                       ui::shapes::RoundedRect(40));
    plate.SetType(ui::Image::Type::Sliced);
    plate.SetRaycastTarget(false);
  }
  // Seats run left to right, top row first: 1 and 2 are this player and the partner, 3 and 4 the
  // opponents. Each row sits 25 units above the centre of its plate (250 over 225, -60 over -85).
  const std::array<Vec2, 4> seats = {Vec2(-160, 250), Vec2(160, 250), Vec2(-160, -60), Vec2(160, -60)};
  // Addresses of the member pointers, so the loop below can fill the four named fields. The order
  // must match `seats`, since both are read with the same index.
  std::array<PlayerInfoThumbScript**, 4> slots = {&Player_4Players_1DP, &Player_4Players_2DP, &Player_4Players_3DP,
                                                  &Player_4Players_4DP};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    *slots[i] = &PlayerInfoThumbScript::Create("Player" + std::to_string(i + 1) + "DP", four, {0.5f, 0.5f}, seats[i],
                                               130, defaultPicture, social);
  }

  // The "VS" medallion between the sides; it grows in when the game starts.
  ui::Image& vs = ui::CreateImage("VSImage", t, {0.5f, 0.5f}, kVersus2Players, {120, 120}, theme::kPrimary,
                                  ui::shapes::Circle(120));
  vs.SetRaycastTarget(false);
  ui::Text& vsText = ui::CreateText("Text", vs.transform(), {0.5f, 0.5f}, {0, 0}, {120, 120}, "VS",
                                    theme::kHeadingSize + 4, theme::kCream);
  vsText.SetFontStyle(ui::FontStyle::Bold);
  vsText.SetRaycastTarget(false);
  VSImage = &vs.transform();

  // Searching: a turning ring over the empty seat, the seconds waited and the way out.
  SearchPanel = &Group("SearchPanel", t);
  engine::Transform& search = SearchPanel->transform();
  // The ring is a child of the screen itself, not of SearchPanel, so hiding SearchPanel leaves it
  // on. Whatever ends the search has to switch it off as well.
  ui::Image& scroller = ui::CreateImage("AvatarScroller", t, {0.5f, 0.5f}, {170, 150}, {206, 206}, theme::kCream,
                                        ui::shapes::Ring(206, 8));
  // The fill amount only has an effect on a filled image. The 0.3 is just a starting look: Update
  // overwrites it from searchPhase_ as soon as the ring is active.
  scroller.SetType(ui::Image::Type::Filled);
  scroller.SetFillAmount(0.3f);
  scroller.SetRaycastTarget(false);
  AvatarScroller = &scroller.gameObject();
  searchArc_ = &scroller;
  widgets::Label("Searching", search, {0.5f, 0.5f}, {0, -130}, {640, 60}, "Searching for opponents",
                 theme::kHeadingSize, true);
  CounterText = &widgets::Label("CounterText", search, {0.5f, 0.5f}, {0, -205}, {300, 80}, "00",
                                theme::kTitleSize, true);
  CounterText->SetColor(theme::kGold);
  auto offline = widgets::Button("PlayOfflineButton", search, {0.5f, 0.0f}, {0, 285}, "Play offline",
                                 widgets::ButtonStyle::Secondary);
  // The callback captures this, so its subscription is held in a member of the screen and not in a
  // local.
  offline_ = offline.button->OnClickEvent.Subscribe([this] { PlayOffline(); });
  // Also a child of the screen, not of SearchPanel: ShowData and OnGameStarted switch it
  // separately.
  auto back = widgets::Button("BackButton", t, {0.5f, 0.0f}, {0, 170}, "Back", widgets::ButtonStyle::Quiet);
  back_ = back.button->OnClickEvent.Subscribe([this] { OnBackButtonPressed(); });
  BackButton = &back.button->gameObject();

  RejoinPanel = &Group("RejoinPanel", t);
  widgets::Label("Rejoining", RejoinPanel->transform(), {0.5f, 0.5f}, {0, 60}, {640, 80}, "Rejoining your game",
                 theme::kHeadingSize, true);
  widgets::Label("RejoiningLine", RejoinPanel->transform(), {0.5f, 0.5f}, {0, -30}, {640, 100},
                 "The board is being set up as you left it.", theme::kBodySize)
      .SetColor(theme::kMuted);
  RejoinPanel->SetActive(false);
  VSImage->gameObject().SetActive(false);
  FollowServerEvents();
}

// A server assigned to the screen wins over the scene's instance. The lookup is repeated on each
// call, so the answer can be nullptr at build time and a real server later; callers have to check
// it.
online::ServerManager* WaitScreenScript::Server() const {
  if (server != nullptr) return server;
  return online::ServerManager::HasInstance() ? &online::ServerManager::Instance() : nullptr;
}

// Can be called repeatedly: each subscription is made only while it is not yet active, so showing
// the screen again does not subscribe twice. A source that is still missing is skipped and tried
// again at the next showing.
void WaitScreenScript::FollowServerEvents() {
  if (!gameStart_.Active()) {
    if (online::ServerManager* s = Server())
      gameStart_ = s->OnGameStartEvent.Subscribe([this](online::RoomObject&) { OnGameStarted(); });
  }
  if (!rejoined_.Active() && serverEvents != nullptr) {
    rejoined_ = serverEvents->OnGameRejoinedEvent.Subscribe(
        [this](online::RoomObject&, const match::Positions&) { OnGameStarted(); });
  }
}

// The order matters when showing: the clock and sound are reset first, then the game type sets
// is2PlayersScreen, and ShowData comes last because it reads that flag. A type that matches
// neither constant keeps the panels and flag as they were.
void WaitScreenScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  if (CounterText == nullptr) return;  // still being built
  if (!value) {
    StopWaitingSound();
    return;
  }
  FollowServerEvents();  // the server or the match's events may have come after the screens
  TitleText->SetText(kSearchingTitle);
  TitleText->gameObject().SetActive(true);  // a rejoin hid the title
  titleRule_->SetActive(true);
  counterTimerValue = 0;
  Counter = 0;
  CounterText->gameObject().SetActive(true);
  CounterText->SetText(CounterTextFor(0));
  // The wait is measured from this moment instead of being summed per tick, so uneven ticks add no
  // drift.
  initialTime = engine::Time::time();
  if (match::ElectionSoundScript::HasInstance()) match::ElectionSoundScript::Instance().Reset();
  // A sound from an earlier showing must end before audioSource is overwritten, or the screen
  // would lose its only handle for stopping it.
  StopWaitingSound();
  if (match::UISoundScript::HasInstance()) audioSource = match::UISoundScript::Instance().PlayWaitSound();
  const match::GameManager* root = RootOr(manager() != nullptr ? manager()->services().root : nullptr);
  const std::string type = root != nullptr ? root->CurrentGameType : std::string();
  if (type == match::GameManager::PLAYERS_2) Show2PlayersScreen();
  if (type == match::GameManager::PLAYERS_4) Show4PlayersScreen();
  ShowData();
}

// Besides switching panels, this sets the flag that ShowData, OnGameStarted and PlayOffline branch
// on. The opponent's picture stays transparent until OnGameStarted has a record to show.
void WaitScreenScript::Show2PlayersScreen() {
  is2PlayersScreen = true;
  Players2Panel->SetActive(true);
  Players4Panel->SetActive(false);
  RejoinPanel->SetActive(false);
  PlaceVersus(VSImage, kVersus2Players, kVersusSize2Players);
  Player_2Players_2DP->SetPictureAlpha(0);
}

void WaitScreenScript::Show4PlayersScreen() {
  is2PlayersScreen = false;
  Players4Panel->SetActive(true);
  Players2Panel->SetActive(false);
  RejoinPanel->SetActive(false);
  PlaceVersus(VSImage, kVersus4Players, kVersusSize4Players);
  for (PlayerInfoThumbScript* other : {Player_4Players_2DP, Player_4Players_3DP, Player_4Players_4DP})
    other->SetPictureAlpha(0);
}

// OnGameStarted later reads RejoinPanel's active state to keep the "VS" hidden. is2PlayersScreen
// is not touched. What is hidden here comes back through SetVisible(true): the title and rule
// directly, the rest through the panel choice and ShowData.
void WaitScreenScript::ShoweRejoinedScreen() {
  RejoinPanel->SetActive(true);
  Players2Panel->SetActive(false);
  Players4Panel->SetActive(false);
  // The rejoin message stands alone: nothing of the search stays behind it.
  SearchPanel->SetActive(false);
  AvatarScroller->SetActive(false);
  VSImage->gameObject().SetActive(false);
  TitleText->gameObject().SetActive(false);
  titleRule_->SetActive(false);
}

void WaitScreenScript::ShowData() {
  BackButton->SetActive(true);
  SearchPanel->SetActive(true);
  // The ring is positioned over the single empty seat of the two-player layout, so it stays off
  // when three seats are empty.
  AvatarScroller->SetActive(is2PlayersScreen);
  VSImage->gameObject().SetActive(false);
  const online::ServerManager* s = Server();
  // Without a server or a player record the name falls back to an empty string, and the seat is
  // still drawn.
  const online::ServerManager::PlayerRef me = s != nullptr ? s->CurrentPlayer() : nullptr;
  const std::string myName = me != nullptr ? me->ShownName() : std::string();
  if (is2PlayersScreen) {
    SocialScreens* social = manager() != nullptr ? manager()->services().social : nullptr;
    Player_2Players_1DP->ShowPlayer(myName, social != nullptr ? social->ID() : std::string());
    Player_2Players_2DP->ShowDefault("");
    return;
  }
  Player_4Players_1DP->ShowPlayer(myName, me != nullptr ? me->FBId() : std::string());
  for (PlayerInfoThumbScript* other : {Player_4Players_2DP, Player_4Players_3DP, Player_4Players_4DP})
    other->ShowDefault("");
}

// The cast drops the fraction: a wait begun at 100.0 and read at 107.9 gives 7.9, then 7, shown as
// "07".
void WaitScreenScript::FixedUpdate() {
  counterTimerValue = engine::Time::time() - initialTime;
  Counter = static_cast<int>(counterTimerValue);
  CounterText->SetText(CounterTextFor(Counter));
}

void WaitScreenScript::Update() {
  if (VSImage->gameObject().activeSelf()) {
    // Each frame closes a share of the remaining gap, so the growth starts fast and slows down. At
    // 0.02 s per frame the share is 0.1, giving scales of 0, 0.1, 0.19 and so on.
    const float s = engine::math::Lerp(VSImage->localScale().x, 1.0f, 5.0f * engine::Time::deltaTime());
    VSImage->SetLocalScale(Vec3(s, s, 1));
  }
  if (AvatarScroller->activeSelf()) {
    // The arc sweeps round the empty seat once a second and a half while the search runs.
    searchPhase_ = std::fmod(searchPhase_ + engine::Time::deltaTime() / 1.5f, 1.0f);
    // The phase wraps instead of stopping at full: 0.99 plus a step of 0.02 becomes 0.01, and the
    // sweep begins again.
    searchArc_->SetFillAmount(searchPhase_);
  }
}

// Runs for a fresh start and for a rejoin alike. The subscriptions stay in place while the screen
// is hidden, so this can also run when nobody is looking at it.
void WaitScreenScript::OnGameStarted() {
  BackButton->SetActive(false);
  SearchPanel->SetActive(false);
  // A rejoined game has no seats on show to stand between.
  VSImage->gameObject().SetActive(!RejoinPanel->activeSelf());
  // Update grows the medallion from whatever scale it has, so it must start at zero for the
  // animation to be seen.
  VSImage->SetLocalScale(Vec3(0, 0, 1));
  AvatarScroller->SetActive(false);
  TitleText->SetText(kFoundTitle);
  const online::ServerManager* s = Server();
  const auto showRecord = [](PlayerInfoThumbScript* thumb, const online::ServerManager::PlayerRef& player) {
    // A player without a record is skipped, which leaves that seat transparent.
    if (player == nullptr) return;
    thumb->ShowPlayer(player->ShownName(), player->FBId());
    thumb->SetPictureAlpha(1);  // the seat was see-through while it waited
  };
  // This player's record may have been made with the room (offline rooms make it then).
  if (s != nullptr && s->CurrentPlayer() != nullptr) {
    (is2PlayersScreen ? Player1Text : Player_4Players_1DP->NameText)->SetText(s->CurrentPlayer()->ShownName());
  }
  if (s != nullptr && is2PlayersScreen) showRecord(Player_2Players_2DP, s->OpponentPlayer());
  if (s != nullptr && !is2PlayersScreen) {
    showRecord(Player_4Players_2DP, s->PartnerPlayer());
    // The list may hold fewer than two opponents, so each seat is filled only if its entry exists.
    const auto& opponents = s->OpponentPlayersList();
    if (opponents.size() > 0) showRecord(Player_4Players_3DP, opponents[0]);
    if (opponents.size() > 1) showRecord(Player_4Players_4DP, opponents[1]);
  }
  CounterText->gameObject().SetActive(false);
  if (audioSource != nullptr) {
    audioSource->SetLoop(false);
    audioSource->Stop();
    audioSource->SetVolume(0);
    // With the pointer cleared, a later StopWaitingSound, such as the one made when the screen is
    // hidden, returns at once.
    audioSource = nullptr;
  }
  if (match::UISoundScript::HasInstance()) match::UISoundScript::Instance().PlayErrorSound();
  // A start event that arrives while the screen is inactive must not pull the player into the game
  // screen, so the timer starts only when the screen is active.
  if (gameObject().activeInHierarchy()) {
    StartTimer(kGameScreenDelay, [this] {
      if (manager() != nullptr) manager()->ShowScreen(names::GAME_SCREEN);
    });
  }
}

void WaitScreenScript::JoinRoom() {
  const match::GameManager* root = RootOr(manager() != nullptr ? manager()->services().root : nullptr);
  const std::string type = root != nullptr ? root->CurrentGameType : std::string();
  if (type == match::GameManager::PLAYERS_2) SendRoomRequest(requests, "Join2PlayersRoom");
  if (type == match::GameManager::PLAYERS_4) SendRoomRequest(requests, "Join4PlayersRoom");
}

void WaitScreenScript::JoinElectionRoom(const std::string& party) {
  SendRoomRequest(requests, "JoinElectionRoom", party);
}

// The room is left before the offline game starts, so the leave call applies to the room being
// waited in. Without a root the method ends there, with the sound stopped and the room left.
void WaitScreenScript::PlayOffline() {
  StopWaitingSound();
  if (manager() != nullptr && manager()->services().room != nullptr) manager()->services().room->LeaveTheRoom();
  match::GameManager* root = RootOr(manager() != nullptr ? manager()->services().root : nullptr);
  if (root == nullptr) return;
  if (is2PlayersScreen) {
    root->Offline2PlayersGame(false);
  } else {
    root->Offline4PlayersGame();
  }
}

void WaitScreenScript::OnBackButtonPressed() {
  StopWaitingSound();
  NamedPanelScript::OnBackButtonPressed();  // leaves the room for the lobby
}

// One exit can reach this more than once, for example from a button and again from hiding the
// screen. Clearing the pointer makes the repeats do nothing.
void WaitScreenScript::StopWaitingSound() {
  if (audioSource == nullptr) return;
  audioSource->Stop();
  audioSource = nullptr;
}

}  // namespace screens
