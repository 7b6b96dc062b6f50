// FBFriendInviteButtonScript: one seat of the friend-challenge screen. Empty, it offers an
// add button that opens the friends list; filled, it shows the friend's picture and name
// with a status circle ("Pending" while the invitation stands, "Accepted" once he joined).
// A locked seat keeps its friend: its add button does nothing.
// Dependencies: image_loader_script.h, engine (UI, Event). Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace social {

class ImageLoaderScript;
class PictureService;

class FBFriendInviteButtonScript : public engine::Component {
 public:
  static constexpr std::string_view kPendingText = "Pending";
  static constexpr std::string_view kAcceptedText = "Accepted";

  /// A seat centred at `position` from `parent`'s centre, `caption` under its add button.
  static FBFriendInviteButtonScript& Create(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                                            const std::string& caption, PictureService* pictures);

  engine::Event<const std::string&> OnFriendSelectedEvent;
  engine::Event<FBFriendInviteButtonScript&> OnAddButtonClickedEvent;

  engine::ui::Button* AddButton = nullptr;
  engine::ui::Text* StatusText = nullptr;
  engine::ui::Text* NameText = nullptr;
  ImageLoaderScript* DPImage = nullptr;
  engine::ui::Image* StatusCircle = nullptr;
  engine::Color PendingColor;
  engine::Color AcceptedColor;

  const std::string& FBId() const { return fbId; }
  const std::string& FBName() const { return fbName; }
  bool IsLocked() const { return isLocked; }
  void SetIsLocked(bool value);

  /// Empties the seat.
  void Reset();
  void OnAddButtonClicked();
  /// A friend chosen for the seat.
  void OnFriendSelected(const std::string& id, const std::string& name);
  /// A friend given to the seat: chosen, then locked.
  void SetData(const std::string& id, const std::string& name);
  void OnAccepted();

 private:
  std::string fbId;
  std::string fbName;
  bool isLocked = false;
  engine::Subscription add_;
};

}  // namespace social
