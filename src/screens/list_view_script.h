// ListViewScript: a scrolling list of rows made from a template, inside a viewport that
// clips them (the chat panel's phrases and emoticons). Rows are laid out from the top of
// the content downward (a horizontal list runs left to right); a vertical list may put
// `columns` rows side by side, a grid. Each row is as wide as the viewport (or its share
// of it in a grid) and keeps the shape of the template. A drag on the list scrolls it;
// released, it glides on and slows down, and it never scrolls past either end.
// Rows are grouped in categories (the list starts with one, index 0).
// Dependencies: engine (Component, Time, UI rect transforms and pointer events).
// Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/ui/pointer_target.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace screens {

class ListViewScript : public engine::ui::PointerTarget {
 public:
  /// Makes one row under `parent` (its RectTransform's size gives the row's shape).
  using RowTemplate = std::function<engine::GameObject&(engine::Transform& parent)>;
  /// Called for each new row with the row, its category and its index in the category.
  using RowCallback = std::function<void(engine::GameObject& row, int category, int index)>;

  /// Glide speed per unit of velocity, and the velocity under which the list stops.
  static constexpr float kGlideFactor = 50.0f;
  static constexpr float kStopVelocity = 1.0f;
  /// Share of the velocity kept on each fixed step of a glide.
  static constexpr float kGlideDamping = 0.9f;

  // Scene references: the viewport defaults to this object's rect and the content
  // container is made inside it when none is given.
  engine::ui::RectTransform* ListParent = nullptr;
  engine::ui::RectTransform* MaskTransform = nullptr;
  bool isVertical = true;
  /// Rows side by side in a vertical list.
  int columns = 1;

  /// With `isDirect` the whole list is cleared first; otherwise only `category`'s rows are
  /// replaced. Then `count` rows from `rowTemplate` are added to the category.
  void PopulateTheList(const RowTemplate& rowTemplate, int count, const RowCallback& onRow,
                       int category = 0, bool isDirect = true);
  /// Called for each new heading with the heading and its category.
  using HeadingCallback = std::function<void(engine::GameObject& heading, int category)>;
  /// Clears the list, then for each category a heading from `headingTemplate` (as wide as
  /// the viewport, in the template's shape) followed by `rowCounts[category]` rows.
  void PopulateTheListWithCategories(const RowTemplate& headingTemplate,
                                     const RowTemplate& rowTemplate,
                                     const std::vector<int>& rowCounts,
                                     const HeadingCallback& onHeading, const RowCallback& onRow);
  /// The heading of `category`, or nullptr.
  engine::GameObject* Heading(int category) const;
  /// Destroys every heading and row; the content returns to its start and no category remains.
  void ClearAll();
  /// Back to the first row, with no glide.
  void ResetPosition();
  /// Rows of `category` (0 for an unknown one).
  int RowCount(int category = 0) const;
  /// Row `index` of `category`, or nullptr.
  engine::GameObject* Row(int category, int index) const;
  /// How far the content is scrolled from its start, canvas units (>= 0).
  float ScrollOffset() const;
  /// Length of the content along the list, canvas units.
  float DragAreaHeight() const { return dragAreaHeight; }
  float Velocity() const { return velocity; }

  bool WantsDrag() const override { return true; }
  void OnBeginDrag(const engine::ui::PointerEventData& e) override;
  void OnDrag(const engine::ui::PointerEventData& e) override;
  void OnEndDrag(const engine::ui::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Vec2 ViewportSize() const;
  /// Canvas units per screen pixel along the list.
  float UnitsPerPixel() const;
  void MoveBy(float units);
  void Clamp();
  void SetOffset(float offset);
  bool EnsureContent();

  float dragAreaHeight = 0.0f;
  float velocity = 0.0f;  ///< canvas units per frame, positive towards the end of the list
  bool bDrag = false;
  float heightPreviousValue = 0.0f;  ///< the layout cursor, canvas units from the start
  std::vector<std::vector<engine::GameObject*>> rows_;
  std::vector<engine::GameObject*> categoriesList;  ///< the headings, by category
};

}  // namespace screens
