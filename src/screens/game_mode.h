// IGameMode: a layout of the game screen (the standard one-board layout, the arcade
// two-board layout). The game screen controller switches between them, shows the one in
// force with the game screen and forwards the match's slider state to its power slider.
// Dependencies: none. Threads: main thread only.
#pragma once

namespace shot {
class SliderScript;
}

namespace screens {

class IGameMode {
 public:
  virtual ~IGameMode() = default;
  /// The layout's power slider, or nullptr when it has none.
  virtual shot::SliderScript* GetSliderRef() const = 0;
  /// Places the camera and the 3D objects for this layout (its first fit).
  virtual void Apply() = 0;
  /// Measures the layout's rectangles and works out its fits.
  virtual void CalculateSize() = 0;
  virtual bool Show() const = 0;
  virtual void SetShow(bool value) = 0;
};

}  // namespace screens
