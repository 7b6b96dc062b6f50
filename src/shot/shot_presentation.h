// What the striker and the aim arrow show, as plain data and one small interface, so the
// presentation can draw them with whatever renderers it has: polylines with a visibility
// flag (the arrow's own line, the preview path, the two after-contact lines), a marker
// (the ghost striker at the predicted contact) and the striker's trail effect.
// Dependencies: engine/math.h. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/math.h"

namespace shot {

/// A polyline in scene coordinates and whether it is drawn.
struct ShotLine {
  bool shown = false;
  std::vector<engine::Vec3> points;  ///< scene units, drawn in order

  void SetPoints(engine::Vec3 from, engine::Vec3 to) { points.assign({from, to}); }
};

/// A single drawn object placed in the scene (the ghost striker).
struct ShotMarker {
  bool shown = false;
  engine::Vec3 position{0};  ///< scene units
};

/// The striker's trail: a particle effect that follows the striker while playing.
class TrailEffect {
 public:
  virtual ~TrailEffect() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  /// The colour-over-lifetime keys, from birth to death.
  virtual const std::vector<engine::Color>& ColorKeys() const = 0;
  virtual void SetColorKeys(std::vector<engine::Color> keys) = 0;
};

}  // namespace shot
