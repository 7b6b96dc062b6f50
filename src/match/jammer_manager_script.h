// JammerManagerScript: the jammers of an arcade match. The player drags a jammer from the
// jammer button onto one of four pocket circles laid over the opponent's board; the
// circles grow as the finger nears them, and a release on a grown circle whose pocket is
// free blocks that pocket for a jammer's life and tells the server, which shows it on
// the opponent's own board. A jammer the opponent placed arrives here the same way and
// stands over this device's own pocket. At most two stand on the opponent's board.
//
// A jammer on a board is that world's jammer body of the pocket: enabled and shown it
// blocks the pocket. Positions are canvas units from the UI root's centre; `Locate`
// lays an element over a body (the match controller's ring placement).
// Dependencies: engine (Component, Event, ui), physics (world, bodies), jammer_script.h.
// Threads: main thread only.
#pragma once

#include <array>
#include <functional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "physics/collision_script.h"

namespace engine {
class Transform;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace match {

class JammerManagerScript : public engine::Component {
 public:
  /// Where a body of a board is drawn on the canvas: its centre and the side of a square
  /// over its drawn box. False when it cannot be told (no camera yet).
  using LocateFn = std::function<bool(physics::CollisionScript& board, int index,
                                      engine::Vec2& centre, float& side)>;

  struct Links {
    physics::CollisionScript* opponentBoard = nullptr;
    engine::Transform* uiRoot = nullptr;   ///< parent of circles, drag image and markers
    engine::ui::Canvas* canvas = nullptr;  ///< turns the finger's pixels into canvas units
    LocateFn Locate;
    /// The server request "OnJammerAdded" with the pocket's index.
    std::function<void(int pocketIndex)> SendJammer;
  };

  /// The circle scale at which a drop is accepted.
  static constexpr float POCKET_CIRCLE_MAX_SCALE = 1.5f;
  static constexpr int kPockets = 4;

  explicit JammerManagerScript(Links links) : links_(std::move(links)) {}

  std::array<engine::ui::RectTransform*, kPockets> pocketCirclesList{};
  engine::ui::RectTransform* JammerDragImage = nullptr;
  int opponentJammersCount = 0;

  engine::Event<int> OnCountChanged;
  engine::Event<> OnJammerAdded;
  engine::Event<> OnReset;

  bool PocketCirclesVisible() const;
  void SetPocketCirclesVisible(bool value);

  /// Lays the circles over the opponent board's pockets (the arcade clock calls it).
  void Setup();
  /// The drag from the button starts: refused while two jammers stand.
  void OnDragStarted();
  /// The finger went up: every grown circle over a free pocket gets a jammer.
  void OnDragOver();
  /// A jammer on `board`'s pocket `index`; for the opponent's board also counted, taken
  /// from the stock and sent to the server. A pocket outside the board is ignored.
  void DrawJammer(physics::CollisionScript& board, int index);
  /// The stock is to be refilled.
  void Reset();

  /// A circle's scale for the finger `distance` away, on a screen `screenWidth` wide.
  static float CircleScale(float distance, float screenWidth);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void LayOver(engine::ui::RectTransform& element, physics::CollisionScript& board, int index);
  void OnJammerDestroyed(physics::CollisionScript& board, int index);
  /// The finger on the canvas and the screen's width there.
  bool Finger(engine::Vec2& position, float& screenWidth) const;

  Links links_;
  engine::SubscriptionBag markers_;
};

}  // namespace match
