/*
 * Lays out rows, optionally under category headings, along one axis inside a viewport and scrolls
 * them by dragging with a glide afterwards. Filling creates objects from templates, places each at
 * the running length heightPreviousValue and hands it to a callback; the final length becomes
 * dragAreaHeight, which limits scrolling. The rows hang from one content rect, so scrolling moves
 * only that rect. Dragging stores the last step as velocity, which Update goes on applying after
 * release and FixedUpdate damps. Every move ends in Clamp, which keeps the content within its
 * ends.
 */
#include "screens/list_view_script.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"

namespace screens {

namespace ui = engine::ui;
using engine::Vec2;

namespace {

// Movement of the pointer under which a drag does not move the list, canvas units.
constexpr float kDragDeadZone = 0.05f;

// A 680 x 196 row gives about 3.47; a rect without a positive width and height counts as square,
// which avoids dividing by zero.
float AspectOf(const ui::RectTransform& row) {
  const Vec2 size = row.sizeDelta();
  return size.y > 0.0f && size.x > 0.0f ? size.x / size.y : 1.0f;
}

}  // namespace

// A mask set beforehand is kept. EnsureContent calls this too, so a list can be filled before its
// own Awake has run.
void ListViewScript::Awake() {
  if (MaskTransform == nullptr) MaskTransform = gameObject().GetComponent<ui::RectTransform>();
  if (rows_.empty()) rows_.assign(1, {});
}

Vec2 ListViewScript::ViewportSize() const {
  return MaskTransform != nullptr ? MaskTransform->sizeDelta() : Vec2(0.0f);
}

// Turns pointer movement in pixels into canvas units: a viewport 724 units high drawn over 1086
// pixels gives about 0.67. An empty viewport or screen rect gives 1.
float ListViewScript::UnitsPerPixel() const {
  if (MaskTransform == nullptr) return 1.0f;
  const ui::Rect screen = MaskTransform->ComputeScreenRect();
  const Vec2 size = ViewportSize();
  const float pixels = isVertical ? screen.height : screen.width;
  const float units = isVertical ? size.y : size.x;
  return pixels > 0.0f && units > 0.0f ? units / pixels : 1.0f;
}

// Makes the content rect on first use and keeps it for later fills. Returns false when the object
// has no rect to serve as the mask, and the fills then do nothing.
bool ListViewScript::EnsureContent() {
  if (MaskTransform == nullptr) Awake();
  if (ListParent == nullptr && MaskTransform != nullptr) {
    // The content container: the viewport's size, pinned to its top-left corner.
    engine::GameObject& content =
        engine::GameObject::Create("Content", &MaskTransform->transform());
    ListParent = &content.AddComponent<ui::RectTransform>();
    // Pinned to the top-left corner, so a position of zero means the start of the list. The rect
    // keeps the viewport's size however long the list grows.
    ListParent->Place({0, 1}, {0, 0}, ViewportSize(), {0, 1});
  }
  return ListParent != nullptr;
}

void ListViewScript::PopulateTheListWithCategories(const RowTemplate& headingTemplate,
                                                   const RowTemplate& rowTemplate,
                                                   const std::vector<int>& rowCounts,
                                                   const HeadingCallback& onHeading,
                                                   const RowCallback& onRow) {
  if (!EnsureContent() || !headingTemplate) return;
  // Also sets the running length to zero, from which headings and rows are then placed.
  ClearAll();
  const Vec2 viewport = ViewportSize();
  for (int category = 0; category < static_cast<int>(rowCounts.size()); ++category) {
    engine::GameObject& heading = headingTemplate(ListParent->transform());
    ui::RectTransform* rect = heading.GetComponent<ui::RectTransform>();
    if (rect == nullptr) rect = &heading.AddComponent<ui::RectTransform>();
    // A heading spans the list across, like a row, in its own shape.
    const Vec2 size = isVertical ? Vec2(viewport.x, viewport.x / AspectOf(*rect))
                                 : Vec2(AspectOf(*rect) * viewport.y, viewport.y);
    rect->Place({0, 1}, isVertical ? Vec2(0.0f, -heightPreviousValue) : Vec2(heightPreviousValue, 0.0f),
                size, {0, 1});
    // With a heading of 88 and three rows of 196, the rows start at 88, 284 and 480, and the next
    // heading at 676.
    heightPreviousValue += isVertical ? size.y : size.x;
    if (static_cast<int>(categoriesList.size()) <= category) categoriesList.resize(category + 1, nullptr);
    categoriesList[category] = &heading;
    if (onHeading) onHeading(heading, category);
    // Not direct, so the rows go on from the current length; a direct fill would destroy the
    // headings and rows made so far.
    PopulateTheList(rowTemplate, rowCounts[category], onRow, category, false);
  }
  // Set again here because PopulateTheList returns early without a row template, and the headings
  // alone still need their length.
  dragAreaHeight = heightPreviousValue;
  bDrag = false;
  velocity = 0.0f;
  Clamp();
}

engine::GameObject* ListViewScript::Heading(int category) const {
  if (category < 0 || category >= static_cast<int>(categoriesList.size())) return nullptr;
  return categoriesList[category];
}

// Replaces one category's rows and places the new ones at the current end of the list. With
// `isDirect` the whole list is cleared first.
void ListViewScript::PopulateTheList(const RowTemplate& rowTemplate, int count,
                                     const RowCallback& onRow, int category, bool isDirect) {
  if (!EnsureContent() || category < 0 || !rowTemplate) return;
  if (isDirect) {
    ClearAll();
    heightPreviousValue = 0.0f;
  }
  // Category 2 in an empty list makes three entries, the first two without rows. It has to follow
  // ClearAll, which empties rows_.
  if (static_cast<int>(rows_.size()) <= category) rows_.resize(category + 1);
  for (engine::GameObject* row : rows_[category]) engine::Destroy(*row);
  rows_[category].clear();

  const Vec2 viewport = ViewportSize();
  // Guards the division below against zero columns; a horizontal list has one row per step.
  const int perLine = isVertical ? std::max(1, columns) : 1;
  float lineLength = 0.0f;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& row = rowTemplate(ListParent->transform());
    ui::RectTransform* rect = row.GetComponent<ui::RectTransform>();
    if (rect == nullptr) rect = &row.AddComponent<ui::RectTransform>();
    const float aspect = AspectOf(*rect);
    const int column = i % perLine;
    // A new line starts where the last one ended. With two columns in a width of 680 and five rows
    // of 680 x 196, each cell is 340 x 98 and the lines start at 0, 98 and 196.
    if (column == 0 && i > 0) heightPreviousValue += lineLength;
    Vec2 size, at;
    if (isVertical) {
      size.x = viewport.x / static_cast<float>(perLine);
      size.y = size.x / aspect;
      at = {size.x * static_cast<float>(column), -heightPreviousValue};
      // The tallest cell sets the line's height, so the next line does not overlap it.
      lineLength = column == 0 ? size.y : std::max(lineLength, size.y);
    } else {
      size = {aspect * viewport.y, viewport.y};
      at = {heightPreviousValue, 0.0f};
      lineLength = size.x;
    }
    rect->Place({0, 1}, at, size, {0, 1});
    rows_[category].push_back(&row);
    // The row is already placed and listed, so the callback can also reach it through Row.
    if (onRow) onRow(row, category, i);
  }
  // The loop adds a line's length only when the next line begins, so the last one is added here:
  // in the example above, 196 + 98 = 294.
  if (count > 0) heightPreviousValue += lineLength;
  dragAreaHeight = heightPreviousValue;
  // New content ends a drag or glide begun on the old rows.
  bDrag = false;
  velocity = 0.0f;
  Clamp();
}

void ListViewScript::ClearAll() {
  // Back to the start first, so the next fill begins unscrolled.
  SetOffset(0.0f);
  for (auto& category : rows_) {
    for (engine::GameObject* row : category) engine::Destroy(*row);
  }
  rows_.clear();
  for (engine::GameObject* heading : categoriesList) {
    // Entries can be nullptr, since growing the list fills the gaps with it.
    if (heading != nullptr) engine::Destroy(*heading);
  }
  categoriesList.clear();
  dragAreaHeight = 0.0f;
  heightPreviousValue = 0.0f;
}

void ListViewScript::ResetPosition() {
  velocity = 0.0f;
  bDrag = false;
  SetOffset(0.0f);
}

int ListViewScript::RowCount(int category) const {
  if (category < 0 || category >= static_cast<int>(rows_.size())) return 0;
  return static_cast<int>(rows_[category].size());
}

// RowCount also checks the category, giving 0 for an unknown one, so both indexes are in range
// past this test.
engine::GameObject* ListViewScript::Row(int category, int index) const {
  if (index < 0 || index >= RowCount(category)) return nullptr;
  return rows_[category][index];
}

// Positive means further along the list in both layouts: the content moves up, or left, where x
// turns negative.
float ListViewScript::ScrollOffset() const {
  if (ListParent == nullptr) return 0.0f;
  const Vec2 at = ListParent->anchoredPosition();
  return isVertical ? at.y : -at.x;
}

void ListViewScript::SetOffset(float offset) {
  if (ListParent == nullptr) return;
  ListParent->SetAnchoredPosition(isVertical ? Vec2(0.0f, offset) : Vec2(-offset, 0.0f));
}

void ListViewScript::MoveBy(float units) {
  SetOffset(ScrollOffset() + units);
  Clamp();
}

void ListViewScript::Clamp() {
  // A list shorter than its viewport stays at its start.
  const Vec2 viewport = ViewportSize();
  // A list of 872 in a viewport of 724 can scroll by 148, so an offset of 160 comes back as 148.
  // The maximum with 0 also keeps the clamp's bounds in order.
  const float room = std::max(0.0f, dragAreaHeight - (isVertical ? viewport.y : viewport.x));
  SetOffset(std::clamp(ScrollOffset(), 0.0f, room));
}

void ListViewScript::OnBeginDrag(const ui::PointerEventData&) {
  bDrag = true;
  // Touching the list stops a glide still under way.
  velocity = 0.0f;
}

void ListViewScript::OnDrag(const ui::PointerEventData& e) {
  if (!bDrag) return;
  // Dragging up shows the rows further down; dragging left, those further right.
  velocity = (isVertical ? e.delta.y : -e.delta.x) * UnitsPerPixel();
  // Velocity is stored even inside the dead zone, so holding the pointer still before release
  // leaves little to glide on.
  if (std::fabs(velocity) > kDragDeadZone) MoveBy(velocity);
}

// Velocity is left as the last drag step set it; that is what Update glides on.
void ListViewScript::OnEndDrag(const ui::PointerEventData&) {
  bDrag = false;
}

void ListViewScript::Update() {
  // The drag moves the list itself, so the glide waits for its end. At either end of the list
  // Clamp holds the content while velocity dies down.
  if (bDrag || std::fabs(velocity) <= kStopVelocity) return;
  MoveBy(velocity * engine::Time::deltaTime() * kGlideFactor);
}

// Damping by fixed steps keeps the slowing independent of the frame rate, while Update scales the
// movement by the frame's time.
void ListViewScript::FixedUpdate() {
  if (!bDrag && std::fabs(velocity) > kStopVelocity) velocity *= kGlideDamping;
}

}  // namespace screens
