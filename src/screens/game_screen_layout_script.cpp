/*
 * Works out where the game screen's elements go and writes those places into their rect
 * transforms. Arrange passes the canvas size and player count to LayOutGameScreen and keeps both
 * beside the result; Stale compares that pair with the present values. Nothing here runs by
 * itself, so a caller has to poll Stale and then call Arrange.
 */
#include "screens/game_screen_layout_script.h"

#include <cmath>
#include <optional>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_tree.h"
#include "screens/classic_screen_script.h"
#include "screens/player_info_view_script.h"
#include "shot/slider_script.h"

namespace screens {

namespace {

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::RectTransform;

// Puts an element pinned at the canvas's bottom-left (under parents stretched over it) on
// `r`, keeping its own size unless `resize`.
void PlaceOn(RectTransform* rt, const Rect& r, bool resize) {
  if (rt == nullptr) return;
  // An anchored position is where the pivot goes, so the pivot's share of the size is added to the
  // corner: a pivot of (0.5, 0.5) on a 200 x 80 rectangle at (100, 50) gives (200, 90).
  rt->SetAnchoredPosition(r.min() + rt->pivot() * r.size());
  if (resize) rt->SetSizeDelta(r.size());
}

template <typename T>
RectTransform* RectOfOrNull(T* component) {
  return component != nullptr ? &engine::ui::RectOf(*component) : nullptr;
}

}  // namespace

Vec2 GameScreenLayoutScript::CanvasSize() const {
  const std::optional<engine::ui::UiNode> node = engine::ui::ResolveNode(gameObject());
  return node ? node->rect.size() : Vec2(0.0f);
}

int GameScreenLayoutScript::PlayerCount() const {
  const int players = Players ? Players() : 2;
  // Zero or a negative count falls back to 2, and anything else but 2 takes the four-player
  // layout, so 3 gives 4.
  return players == 2 || players <= 0 ? 2 : 4;
}

bool GameScreenLayoutScript::Stale() const {
  const Vec2 size = CanvasSize();
  // Half a unit of change is tolerated, measured from the last arranged size, so small changes
  // still add up. Before the first arrangement the stored count is 0, which PlayerCount cannot
  // return, so the layout starts stale.
  return std::abs(size.x - arrangedFor_.x) > 0.5f || std::abs(size.y - arrangedFor_.y) > 0.5f ||
         PlayerCount() != arrangedPlayers_;
}

bool GameScreenLayoutScript::Arrange() {
  const Vec2 size = CanvasSize();
  // Leaves before anything is recorded, so Stale still asks for the arrangement once the canvas
  // has a size.
  if (size.x <= 0 || size.y <= 0) return false;
  arrangedFor_ = size;
  arrangedPlayers_ = PlayerCount();
  current_ = LayOutGameScreen(size, arrangedPlayers_);
  const GameScreenLayout& l = current_;

  if (ClassicScreenScript* c = ClassicScreen; c != nullptr) {
    PlaceOn(c->BoardRect, l.board, true);
    PlaceOn(c->TableRect, l.table, true);
    if (c->Slider != nullptr) {
      RectTransform& slider = engine::ui::RectOf(*c->Slider);
      PlaceOn(&slider, l.slider, false);
      slider.transform().SetLocalScale(engine::Vec3(l.sliderScale, l.sliderScale, 1.0f));
    }
    // Only the panels of the count in force are moved; the other set stays where it was.
    if (arrangedPlayers_ == 2) {
      PlaceOn(RectOfOrNull(c->Player2Info), l.ownPanels[0], false);
      PlaceOn(RectOfOrNull(c->Opponent2Info), l.opponentPanels[0], false);
    } else {
      PlaceOn(RectOfOrNull(c->Player4Info1), l.ownPanels[0], false);
      PlaceOn(RectOfOrNull(c->Player4Info2), l.ownPanels[1], false);
      PlaceOn(RectOfOrNull(c->Opponent4Info1), l.opponentPanels[0], false);
      PlaceOn(RectOfOrNull(c->Opponent4Info2), l.opponentPanels[1], false);
      PlaceOn(c->PlayerTotalChip, l.ownChip, false);
      PlaceOn(c->OpponentTotalChip, l.opponentChip, false);
    }
  }
  // The overlays about the board: the error bar across its upper part, the colour popup
  // and the queen celebration on its middle.
  const Vec2 fromCentre = l.board.center() - size * 0.5f;
  if (ErrorBar != nullptr)
    ErrorBar->SetAnchoredPosition({l.board.center().x, l.board.y + l.board.height * 0.9f});
  // Pinned at the centre, these two take offsets from it: on a 1000 x 600 canvas with the board's
  // centre at (500, 320), fromCentre is (0, 20) and the popup goes to (0, 60).
  if (DiscPopup != nullptr) DiscPopup->SetAnchoredPosition(fromCentre + Vec2(0, 40));
  if (QueenAnimation != nullptr) QueenAnimation->SetAnchoredPosition(fromCentre);
  return true;
}

}  // namespace screens
