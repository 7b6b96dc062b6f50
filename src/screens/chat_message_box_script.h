// ChatMessageBoxScript: a seat panel's speech bubble. A phrase or an emoticon rises into
// place from 50 canvas units below while it fades in, holds for four seconds, then sinks
// back while it fades out. A new message restarts it from the bottom with the new content.
// The bubble has two backgrounds, a wide one for phrases and a round one for emoticons;
// only the one of the current content shows. Movement and fades run on the frame time.
// Dependencies: engine (Component, timers, Time), engine/ui (Image, Text, RectTransform).
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class ChatMessageBoxScript : public engine::Component {
 public:
  /// How far below its place the bubble starts, canvas units (times the text background's
  /// vertical scale).
  static constexpr float kRise = 50.0f;
  /// Lerp factors per second of the movement and of the fades.
  static constexpr float kMoveRate = 10.0f;
  static constexpr float kFadeRate = 15.0f;
  /// The bubble has arrived once it is this close to its target, canvas units.
  static constexpr float kArrived = 2.0f;
  /// Seconds the bubble stays in place.
  static constexpr float kHoldSeconds = 4.0f;

  // Scene references, set when the panel is built.
  engine::ui::Image* EmoticonImage = nullptr;
  engine::ui::Text* ChatTextField = nullptr;
  engine::ui::Image* TextBG = nullptr;
  engine::ui::Image* EmoticonBG = nullptr;

  /// Shows a phrase.
  void SetText(const std::string& text);
  /// Shows an emoticon picture.
  void SetEmoticon(engine::ui::SpritePtr picture);
  std::string Text() const;
  engine::ui::SpritePtr Emoticon() const;

  bool IsShowing() const { return isShow; }
  bool IsHiding() const { return isHide; }
  bool IsHolding() const { return holding; }
  bool IsText() const { return isText; }
  /// The bubble's place, and where it rises from (anchored positions).
  engine::Vec3 DefaultPosition() const { return defaultPosition; }
  engine::Vec3 InitialPosition() const { return initialPosition; }
  /// Opacity of the background that shows now.
  float Opacity() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Initialize();
  void Restart();
  void MakeTransparent();
  engine::Vec3 Position() const;
  void SetPosition(engine::Vec3 position);
  /// Moves towards `target` and fades towards `alpha`; true once it has arrived.
  bool Step(engine::Vec3 target, float alpha);

  engine::ui::Image* currentBGImage = nullptr;
  bool isShow = false;
  bool isHide = false;
  bool isText = false;
  bool holding = false;  ///< the hide timer runs
  bool initialized = false;
  engine::Vec3 defaultPosition{0.0f};
  engine::Vec3 initialPosition{0.0f};
  engine::TimerId hideTimer = 0;
};

}  // namespace screens
