#include "screens/game_screen_builder.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/carrom_manager.h"
#include "match/player_info_script.h"
#include "screens/arcade_screen_builder.h"
#include "screens/chat_screen_builder.h"
#include "screens/chat_screen_script.h"
#include "screens/classic_screen_builder.h"
#include "screens/disc_popup_script.h"
#include "screens/error_bar_script.h"
#include "screens/game_screen_default_elements_script.h"
#include "screens/game_screen_layout_script.h"
#include "screens/game_screen_script.h"
#include "screens/match_overlays_builder.h"
#include "screens/player_info_view_builder.h"
#include "screens/queen_animation_script.h"
#include "screens/screen_manager_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The board's share of its rectangle, and the table's.
constexpr float kBoardShare = 0.95f;
constexpr float kTableShare = 1.0f;
// The top bar runs along the canvas's top edge: the back button and the purse pinned at
// its left, the chat and emoticon buttons at its right (canvas units from those corners).
constexpr float kTopBarY = -layout_sizes::kTopButtonFromTop;
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kErrorBarAt{360, 890};
// How much of the menus' backdrop lets the board behind them show through.
constexpr float kBackdropOpacity = 0.8f;
// The menu view: pitch and turn (degrees) and distance (board widths) from the board.
constexpr float kMenuPitch = 52.0f;
constexpr float kMenuTurn = -22.0f;
constexpr float kMenuDistance = 2.4f;

UIPointsScript::Canvas3DObject Fit(ui::RectTransform* rect, engine::Transform* object, float share,
                                   float size) {
  UIPointsScript::Canvas3DObject fit;
  fit.rectTransform = rect;
  fit.object3D = object;
  fit.scaleFactor = share;
  fit.objectSize = size;
  return fit;
}

// The back button, the back layer with gold and gems, the chat and emoticon buttons and
// the chat panel they open.
void BuildTopBar(engine::Transform& canvas, GameUIScreenScript& gameUI, GameScreenParts& parts) {
  ui::RectTransform& back = widgets::FullScreen("GameScreenDefaultElementsBackLayer", canvas);
  gameUI.GameScreenDefaultElementsBackLayer = &back.gameObject();
  ui::Image& purse = ui::CreateImage("Purse", back.transform(), kTopLeft, {330, kTopBarY}, {250, 60},
                                     theme::kPanel, ui::shapes::RoundedRect(30));
  purse.SetType(ui::Image::Type::Sliced);
  ui::CreateImage("Coin", purse.transform(), {0, 0.5f}, {26, 0}, {30, 30}, theme::kGold,
                  ui::shapes::Circle(30));
  gameUI.BackLayerGoldText =
      &ui::CreateText("Gold", purse.transform(), {0, 0.5f}, {90, 0}, {100, 40}, "0",
                      theme::kSmallSize, theme::kCream, ui::TextAnchor::MiddleLeft);
  ui::CreateImage("Gem", purse.transform(), {0, 0.5f}, {150, 0}, {26, 26},
                  Color::Rgba8(0x5C, 0xC8, 0xF0), ui::shapes::Circle(30));
  gameUI.BackLayerGemsText =
      &ui::CreateText("Gems", purse.transform(), {0, 0.5f}, {205, 0}, {80, 40}, "0",
                      theme::kSmallSize, theme::kCream, ui::TextAnchor::MiddleLeft);

  ui::RectTransform& elements = widgets::FullScreen("GameScreenDefaultElements", canvas);
  engine::Transform& e = elements.transform();
  gameUI.GameScreenDefaultElements = &elements.gameObject();
  parts.gameScreen = &elements.gameObject().AddComponent<GameScreenScript>();
  auto& defaults = elements.gameObject().AddComponent<GameScreenDefaultElementsScript>();
  parts.defaultElements = &defaults;

  const ui::ButtonParts backButton = widgets::Button(
      "BackButton", e, kTopLeft, {84, kTopBarY}, "Back", widgets::ButtonStyle::Quiet, {136, 60});
  parts.gameScreen->BindBackButton(*backButton.button);
  const ui::ButtonParts chat = widgets::Button("ChatButton", e, kTopRight, {-172, kTopBarY}, "Chat",
                                               widgets::ButtonStyle::Secondary, {112, 60});
  const ui::ButtonParts emoticon =
      widgets::Button("EmoticonButton", e, kTopRight, {-66, kTopBarY}, "\u263A",
                      widgets::ButtonStyle::Secondary, {76, 60});
  defaults.ChatButtons = {&chat.button->gameObject(), &emoticon.button->gameObject()};

  // Under the chat screen, over everything else: a tap anywhere closes the chat.
  ui::RectTransform& hit = widgets::FullScreen("HitArea", e);
  ui::Image& hitImage = hit.gameObject().AddComponent<ui::Image>();
  hitImage.SetColor(theme::kDim.WithAlpha(0.35f));
  auto& hitButton = hit.gameObject().AddComponent<ui::Button>();
  hitButton.SetPressedScale(1.0f);
  defaults.HidePopupsHitArea = &hit.gameObject();

  // The chat hangs under the top bar's right end.
  const ChatScreenParts chatScreen = BuildChatScreen(e, {24, layout_sizes::kTopButtonFromTop + 48});
  parts.chatScreen = chatScreen.screen;
  defaults.ChatScreen = chatScreen.screen;
  defaults.ChatPanel = chatScreen.chatPanel;
  defaults.EmojiPanel = chatScreen.emojiPanel;
  defaults.ChatPanelTab = chatScreen.chatTabImage;
  defaults.EmojiPanelTab = chatScreen.emojiTabImage;
  defaults.TabColor = chatScreen.tabColor;
  defaults.TabSelectedColor = chatScreen.tabSelectedColor;
  defaults.BindButtons(chat.button, chatScreen.chatTab, chatScreen.emojiTab, &hitButton,
                       emoticon.button);
}

// The chat reaches the seats' panels: this device's player's, and a sender's by player id.
ChatLinks ChatLinksFor(match::PlayerSeats* seats, ChatRequests* requests) {
  ChatLinks links;
  links.requests = requests;
  if (seats == nullptr) return links;
  links.ownSeatView = [seats] { return seats->PlayerInfo1.PlayerInfoView(); };
  links.seatViewOf = [seats](std::string_view playerId) -> match::PlayerView* {
    const auto& dictionary = seats->PlayerInfoDictionary();
    const auto it = dictionary.find(playerId);
    return it != dictionary.end() && it->second != nullptr ? it->second->PlayerInfoView() : nullptr;
  };
  return links;
}

}  // namespace

void MenuViewFor(Vec3 boardCentre, float boardSize, Vec3& position, Vec3& eulerDegrees) {
  // The menu view looks from seat 0's side like its play view, tilted up and turned a
  // little, so the board lies at an angle on its table.
  const Vec3 seat0 = engine::quaternion::EulerAngles(GameUIScreenScript::SeatViewRotation(0));
  eulerDegrees = Vec3(kMenuPitch, seat0.y + kMenuTurn, 0.0f);
  const Vec3 forward =
      engine::quaternion::Rotate(engine::quaternion::Euler(eulerDegrees), Vec3(0, 0, 1));
  position = boardCentre - forward * (kMenuDistance * boardSize);
}

void GameScreenParts::ConnectScreenManager(ScreenManagerScript& manager) {
  if (gameScreen != nullptr) gameScreen->screenManager = &manager;
  manager.ChatScreen = chatScreen;
  if (display != nullptr) display->SetScreenManager(&manager);
  if (discPopup != nullptr) {
    // The colour is told at the match's start, while the versus view may still cover the
    // game: the popup waits for the game screen and then stays its full time.
    discPopup->InView = [&manager] { return manager.CurrentScreenName() == names::GAME_SCREEN; };
    discPopup->MinShownSeconds = match::CarromManager::kDiscPopupSeconds;
  }
  if (manager.BG != nullptr) manager.BG->SetColor(manager.BG->color().WithAlpha(kBackdropOpacity));
}

GameScreenParts BuildGameScreen(GameScreenBuild build) {
  GameScreenParts parts;
  if (build.sprites == nullptr) build.sprites = MakePanelSprites();
  if (build.links.seats == nullptr) build.links.seats = build.seats;
  if (build.classicLinks.seats == nullptr) build.classicLinks.seats = build.seats;
  if (build.arcadeLinks.seats == nullptr) build.arcadeLinks.seats = build.seats;
  engine::Transform* canvas = build.canvas;
  if (canvas == nullptr)
    canvas = &ui::CreateCanvas("GameScreenCanvas", kGameScreenCanvasOrder).transform();

  auto& gameUI =
      engine::GameObject::Create("GameUIScreen").AddComponent<GameUIScreenScript>(build.links);
  parts.gameUI = &gameUI;
  gameUI.camera = build.camera;
  gameUI.GameScreenMaterials = build.gameScreenMaterials;
  gameUI.DefaultScreenMaterials = build.defaultScreenMaterials;
  const Vec3 centre = build.board != nullptr ? build.board->position() : Vec3(0.0f);
  MenuViewFor(centre, build.boardSize, gameUI.DefaultPosition, gameUI.DefaultRotation);
  if (build.menuPosition) gameUI.DefaultPosition = *build.menuPosition;
  if (build.menuRotation) gameUI.DefaultRotation = *build.menuRotation;
  gameUI.GamePlayRotation =
      engine::quaternion::EulerAngles(GameUIScreenScript::SeatViewRotation(0));
  // Until the fits are measured the play view looks down from a board width and a half.
  gameUI.GamePlayPosition = centre + Vec3(0, 1.5f * build.boardSize, 0);

  ClassicScreenBuild classic;
  classic.links = build.classicLinks;
  classic.touch = build.touch;
  classic.sprites = build.sprites;
  classic.host = build.host;
  classic.board = build.boardWorld;
  parts.classic = &BuildClassicScreen(*canvas, classic);
  parts.classic->SetShow(false);
  gameUI.ClassicScreen = parts.classic;

  ArcadeScreenBuild arcade;
  arcade.links = build.arcadeLinks;
  arcade.touch = build.touch;
  arcade.sprites = build.sprites;
  arcade.host = build.host;
  parts.arcade = &BuildArcadeScreen(*canvas, arcade);
  gameUI.ArcadeScreen = parts.arcade;
  if (build.opponentBoard != nullptr)
    parts.arcade->OpponentBoard = &build.opponentBoard->gameObject();
  if (build.opponentTable != nullptr)
    parts.arcade->OpponentTable = &build.opponentTable->gameObject();

  const auto placeCamera = [&gameUI](Vec3 position, engine::Quaternion rotation) {
    gameUI.SetPlayView(position, rotation);
  };
  for (int i = 0; i < static_cast<int>(parts.classic->UI3DPoints.size()); ++i) {
    UIPointsScript& points = parts.classic->UI3DPoints[i];
    points.camera = build.camera;
    points.viewRotation = GameUIScreenScript::SeatViewRotation(90 * i);
    points.anchor = Fit(parts.classic->BoardRect, build.board, kBoardShare, build.boardSize);
    if (build.table != nullptr)
      points.fits.push_back(
          Fit(parts.classic->TableRect, build.table, kTableShare, build.tableSize));
    points.OnApplyCamera = placeCamera;
  }
  UIPointsScript& arcadePoints = parts.arcade->UI3DPoints;
  arcadePoints.camera = build.camera;
  // Both arcade players see their own board from seat 0's side.
  arcadePoints.viewRotation = GameUIScreenScript::SeatViewRotation(0);
  arcadePoints.anchor = Fit(parts.arcade->BoardRect, build.board, kBoardShare, build.boardSize);
  if (build.table != nullptr)
    arcadePoints.fits.push_back(
        Fit(parts.arcade->TableRect, build.table, kTableShare, build.tableSize));
  if (build.opponentBoard != nullptr)
    arcadePoints.fits.push_back(Fit(parts.arcade->OpponentBoardRect, build.opponentBoard,
                                    kBoardShare, build.opponentBoardSize));
  if (build.opponentTable != nullptr)
    arcadePoints.fits.push_back(Fit(parts.arcade->OpponentTableRect, build.opponentTable,
                                    kTableShare, build.opponentTableSize));
  arcadePoints.OnApplyCamera = placeCamera;

  BuildTopBar(*canvas, gameUI, parts);
  parts.chatScreen->SetLinks(ChatLinksFor(build.seats, build.chatRequests));
  parts.defaultElements->IsChatAvailable = build.isChatAvailable;
  parts.errorBar = &BuildErrorBar(*canvas, kErrorBarAt);
  parts.discPopup = &BuildDiscPopup(*canvas);
  parts.queenAnimation = &BuildQueenAnimation(*canvas);

  // The standard layout follows the window's shape and the match's player count.
  ui::RectTransform& layoutRoot = widgets::FullScreen("GameScreenLayout", *canvas);
  auto& layout = layoutRoot.gameObject().AddComponent<GameScreenLayoutScript>();
  layout.ClassicScreen = parts.classic;
  layout.ErrorBar = &ui::RectOf(*parts.errorBar);
  layout.DiscPopup = &ui::RectOf(*parts.discPopup);
  layout.QueenAnimation = &ui::RectOf(*parts.queenAnimation);
  layout.Players = build.classicLinks.TurnOrderCount;
  parts.layout = &layout;
  gameUI.Layout = &layout;

  GameScreenMatchDisplay::Parts display;
  display.gameUI = &gameUI;
  display.errorBar = parts.errorBar;
  display.queenAnimation = parts.queenAnimation;
  display.discPopup = parts.discPopup;
  parts.display = std::make_unique<GameScreenMatchDisplay>(display);
  if (build.screenManager != nullptr) parts.ConnectScreenManager(*build.screenManager);
  return parts;
}

}  // namespace screens
