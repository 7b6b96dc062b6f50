#include "screens/game_screen_layout.h"

#include <algorithm>

namespace screens {

namespace {

using engine::Vec2;
using engine::ui::Rect;
using namespace layout_sizes;

constexpr float kMargin = 16;  // from the canvas's edges
constexpr float kGap = 16;     // between the board and its neighbours
constexpr float kChipGap = 8;  // between a row's cards and its chip
constexpr float kTableShare = 1.2f;
// How much larger the side-by-side board must be before it replaces the stacked one.
constexpr float kSideBySideGain = 1.05f;

struct Row {
  bool four = false;
  bool partnersStacked = false;  // four players: partners one above the other
  Vec2 size;
};

// A side's row: partners side by side under or over the board, one above the other in
// the narrow column beside it.
Row RowFor(int players, bool column) {
  if (players == 2) return {false, false, kWidePanel};
  if (column)
    return {true, true, {kCompactPanel.x, 2 * kCompactPanel.y + kCompactGap + kChipGap + kChip.y}};
  return {true, false, {2 * kCompactPanel.x + kCompactGap, kCompactPanel.y + kChipGap + kChip.y}};
}

float SliderScaleFor(float board) {
  return std::min(1.0f, board / kSlider.y);
}

// The largest board that fits `width` together with the gap and the slider, which shrinks
// with a board shorter than itself.
float BoardForWidth(float width) {
  const float full = width - kGap - kSlider.x;
  if (full >= kSlider.y) return full;
  return std::max(0.0f, (width - kGap) / (1.0f + kSlider.x / kSlider.y));
}

Rect Centred(Vec2 centre, Vec2 size) {
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// Places one side's cards and chip in the row whose rectangle is `row`; the chip sits on
// the row's edge towards the board (its top for this device's side, under the board).
void PlaceRow(const Row& shape, Rect row, bool chipOnTop, std::vector<Rect>& panels, Rect& chip) {
  panels.clear();
  const float cx = row.center().x;
  if (!shape.four) {
    panels.push_back(Centred(row.center(), kWidePanel));
    chip = {};
    return;
  }
  // The cards' block fills the row but for the chip's strip.
  const float block = row.height - kChipGap - kChip.y;
  const float blockY = chipOnTop ? row.y : row.y + kChip.y + kChipGap;
  const float chipY = chipOnTop ? row.y + row.height - kChip.y * 0.5f : row.y + kChip.y * 0.5f;
  if (shape.partnersStacked) {
    // The first partner on top.
    const float offset = (kCompactPanel.y + kCompactGap) * 0.5f;
    const float mid = blockY + block * 0.5f;
    panels.push_back(Centred({cx, mid + offset}, kCompactPanel));
    panels.push_back(Centred({cx, mid - offset}, kCompactPanel));
  } else {
    const float offset = (kCompactPanel.x + kCompactGap) * 0.5f;
    const float cardsY = blockY + block * 0.5f;
    panels.push_back(Centred({cx - offset, cardsY}, kCompactPanel));
    panels.push_back(Centred({cx + offset, cardsY}, kCompactPanel));
  }
  chip = Centred({cx, chipY}, kChip);
}

void PlaceSlider(GameScreenLayout& layout) {
  layout.sliderScale = SliderScaleFor(layout.board.width);
  const Vec2 size = kSlider * layout.sliderScale;
  const Rect& b = layout.board;
  layout.slider = Centred({b.x + b.width + kGap + size.x * 0.5f, b.center().y}, size);
}

}  // namespace

GameScreenLayout LayOutGameScreen(Vec2 canvasSize, int players) {
  const Row row = RowFor(players, false);
  const Row column = RowFor(players, true);
  const float w = canvasSize.x;
  const float h = canvasSize.y;
  // The space under the top bar's band.
  const Rect free{kMargin, kMargin, w - 2 * kMargin, h - kTopBand - kMargin};

  const float stacked = std::min(BoardForWidth(free.width), free.height - 2 * (row.size.y + kGap));
  float side = std::min(free.height, BoardForWidth(free.width - column.size.x - kGap));
  if (side < 2 * column.size.y + kGap) side = 0;  // the column would not fit beside the board

  GameScreenLayout layout;
  layout.topBar = {0, h - kTopBand, w, kTopBand};
  layout.sideBySide = side > stacked * kSideBySideGain;
  if (layout.sideBySide) {
    const Vec2 c = column.size;
    const float groupWidth = c.x + kGap + side + kGap + kSlider.x * SliderScaleFor(side);
    const float left = free.x + (free.width - groupWidth) * 0.5f;
    layout.board = {left + c.x + kGap, free.y + (free.height - side) * 0.5f, side, side};
    const Rect& b = layout.board;
    PlaceRow(column, {left, b.y + b.height - c.y, c.x, c.y}, false, layout.opponentPanels,
             layout.opponentChip);
    PlaceRow(column, {left, b.y, c.x, c.y}, true, layout.ownPanels, layout.ownChip);
  } else {
    const float s = std::max(0.0f, stacked);
    const float groupWidth = s + kGap + kSlider.x * SliderScaleFor(s);
    const float stackHeight = s + 2 * (row.size.y + kGap);
    const float bottom = free.y + (free.height - stackHeight) * 0.5f;
    layout.board = {free.x + (free.width - groupWidth) * 0.5f, bottom + row.size.y + kGap, s, s};
    // The rows centre on the board where they can; a row wider than the board's side of
    // the canvas is kept inside it.
    const float half = row.size.x * 0.5f;
    const float cx = std::clamp(layout.board.center().x, free.x + half,
                                std::max(free.x + half, free.x + free.width - half));
    PlaceRow(row, {cx - half, bottom, row.size.x, row.size.y}, true, layout.ownPanels,
             layout.ownChip);
    PlaceRow(row, {cx - half, layout.board.y + s + kGap, row.size.x, row.size.y}, false,
             layout.opponentPanels, layout.opponentChip);
  }
  PlaceSlider(layout);
  layout.table = Centred(layout.board.center(), Vec2(layout.board.width * kTableShare));
  return layout;
}

}  // namespace screens
