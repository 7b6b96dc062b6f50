// Backend: what a platform provides to the frame loop. Two implementations exist: the
// headless one (no window, no audio, virtual time) and the SDL2 one (window, audio).
// A backend must:
//   - fill Input with this frame's pointer and back-key events (PollEvents),
//   - say how much real time the frame took (FrameSeconds),
//   - draw and present the scene (Present),
//   - report a quit request (PollEvents returns false).
// Threads: main thread only.
#pragma once

namespace engine {

class Engine;
class Input;

class Backend {
 public:
  virtual ~Backend() = default;
  /// Reads pending platform events into `input`. Returns false once the user quits.
  virtual bool PollEvents(Input& input) = 0;
  /// Real seconds since the previous frame (waits for the display where it paces frames).
  virtual double FrameSeconds() = 0;
  /// Draws the scene and shows it.
  virtual void Present(Engine& engine) = 0;
};

/// No window and no sound: every frame lasts exactly `frameSeconds` of virtual time, so a
/// run is as fast as the CPU allows and repeatable.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
  bool PollEvents(Input&) override { return true; }
  double FrameSeconds() override { return frameSeconds_; }
  void Present(Engine&) override {}

 private:
  double frameSeconds_;
};

}  // namespace engine
