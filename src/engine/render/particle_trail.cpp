/*
 * Leaves particles along the object's path and draws them as squares parallel to the camera's
 * right and up axes. Update ages and removes particles first, then adds new ones at the back while
 * playing, so older batches stay in front. lastEmit_ carries the end of the laid path from one
 * frame to the next.
 */
#include "engine/render/particle_trail.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace engine {

void ParticleTrail::Play() {
  if (playing_) return;
  playing_ = true;
  // Starting from the current position keeps the trail from filling in the distance moved while
  // stopped. The early return above protects a running trail's progress.
  lastEmit_ = transform().position();
}

// Only emission ends; Update goes on ageing the existing particles until they expire.
void ParticleTrail::Stop() { playing_ = false; }

void ParticleTrail::SetColors(std::vector<Color> keys) {
  // ColorAt reads the keys without checking for an empty list, so one must exist.
  if (keys.empty()) keys.push_back(Color::White());
  colors_ = std::move(keys);
}

Color ParticleTrail::ColorAt(float t) const {
  if (colors_.size() == 1) return colors_[0];
  const float x = math::Clamp01(t) * static_cast<float>(colors_.size() - 1);
  // With three keys, t = 0.75 gives x = 1.5, halfway between keys 1 and 2. At t = 1 the limit
  // keeps i + 1 on the last key.
  const size_t i = std::min(static_cast<size_t>(x), colors_.size() - 2);
  return math::Lerp(colors_[i], colors_[i + 1], x - static_cast<float>(i));
}

void ParticleTrail::Update() {
  const float dt = static_cast<float>(gameObject().engine().time().deltaTime);
  for (Particle& p : particles_) p.age += dt;
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime_; });
  if (!playing_) return;

  // Lay particles evenly along the path travelled since the last one; the newest ones
  // are a little younger the closer they are to the object.
  const Vec3 now = transform().position();
  const float travelled = glm::length(now - lastEmit_);
  // lastEmit_ stays put here, so short moves add up over several frames.
  if (travelled < spacing_) return;
  const int count = static_cast<int>(travelled / spacing_);
  const Vec3 step = (now - lastEmit_) / travelled * spacing_;
  for (int i = 1; i <= count; ++i) {
    // With four new particles the ages are 0.75, 0.5, 0.25 and 0 of dt.
    const float age = dt * (1.0f - static_cast<float>(i) / static_cast<float>(count));
    particles_.push_back({lastEmit_ + step * static_cast<float>(i), age});
  }
  // Advances by whole steps only: with spacing 0.1 and 0.35 travelled, three particles are laid
  // and 0.05 carries over.
  lastEmit_ += step * static_cast<float>(count);
  if (particles_.size() > kMaxParticles) {
    // Drops from the front, where the earliest laid particles are.
    particles_.erase(particles_.begin(),
                     particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() - kMaxParticles));
  }
}

Bounds ParticleTrail::bounds() const {
  if (particles_.empty()) return {transform().position(), Vec3(0)};
  Bounds b{particles_[0].position, Vec3(0)};
  for (const Particle& p : particles_) b.Encapsulate(p.position);
  b.extents += Vec3(std::max(startSize_, endSize_) * 0.5f);
  return b;
}

void ParticleTrail::Draw(const Projector& projector, DrawList& list) const {
  if (particles_.empty()) return;
  const Material& m = material();
  const Transform& eye = projector.camera().transform();
  const Vec3 right = eye.right(), up = eye.up();
  float depth = 0;
  for (const Particle& p : particles_) depth += projector.DepthOf(p.position);
  // One item at the mean depth holds the whole trail, so particles are not sorted among themselves
  // and later ones paint over earlier ones.
  list.BeginItem(sortingOrder(), depth / static_cast<float>(particles_.size()), m.texture.get());
  for (const Particle& p : particles_) {
    const float t = p.age / lifetime_;
    const float size = math::Lerp(startSize_, endSize_, t);
    mesh::Quad quad;
    quad.u = right * size;
    quad.v = up * size;
    quad.origin = p.position - (quad.u + quad.v) * 0.5f;
    mesh::AddQuad(projector, list, quad, mesh::Multiply(ColorAt(t), m.color));
  }
}

}  // namespace engine
