// CarromManager: returned discs, rings and points popups over discs, the sound pool and
// the table fees.
#include <algorithm>
#include <mutex>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "match/carrom_manager.h"
#include "match/disc_placement.h"
#include "match/points_text_script.h"
#include "match/wave_effect_script.h"
#include "online/table_coins.h"
#include "physics/renderer.h"
#include "profile/player_stats.h"

namespace match {

namespace {

constexpr std::string_view kTag = "MATCH";
// How far a popup is moved from its disc towards the board centre, per popup width
// measured in screen widths: further with the multiplier badge, which is taller.
constexpr float kPopupShiftWithMultiplier = 5.5f;
constexpr float kPopupShift = 3.0f;

}  // namespace

int CarromManager::GetCoinsByTableID() {
  return static_cast<int>(online::TableFee(ROOM_CATEGORY));
}

void CarromManager::PutTheDiscBack(Body& disc) {
  physics::CollisionScript* board = refs.CollisionsController;
  // One hold of the body lock over the whole put-back: a worker step between the un-pot
  // and the move would find the disc in play at its pocket's mouth and pocket it again.
  std::unique_lock<std::recursive_mutex> lock;
  if (board != nullptr) lock = board->LockBodies();
  disc.SetIsPotted(false);
  disc.SetVisible(true);
  disc.SetVelocity(physics::FixVector3());
  if (board == nullptr) return;
  const Body* queen = QueenDisc();
  const physics::FixVector3 centre =
      queen != nullptr ? queen->OriginalPosition() : physics::FixVector3(board->boardPosition);
  const ReturnSpot spot = FindReturnSpot(*board, disc, centre);
  if (!spot.free)
    engine::log::Warning(kTag, "no free spot for a returned disc; it goes to the centre");
  disc.SetPosition(spot.position);
  lock.unlock();
  AddWave(disc, *board, refs.WaveTemplateColor, 1.0f);
}

void CarromManager::AddWave(Body& disc, physics::CollisionScript& collisionController, bool isError,
                            float speed) {
  AddWave(disc, collisionController, isError ? refs.WaveWrongColor : refs.WaveCorrectColor, speed);
}

void CarromManager::AddWave(Body& disc, physics::CollisionScript& collisionController,
                            engine::Color color, float speed) {
  AddWave(disc.gameObject().GetComponent<physics::Renderer>(), disc.Position().ToVector3(),
          collisionController, color, kWaveScaleLimit, speed);
}

bool CarromManager::CanvasPoint(engine::Vec3 scenePoint, engine::Vec2& out) const {
  if (refs.camera == nullptr || refs.canvas == nullptr || refs.uiRoot == nullptr) return false;
  const engine::Vec2 screenSize(refs.camera->pixelWidth(), refs.camera->pixelHeight());
  const engine::Vec3 screen = refs.camera->WorldToScreenPoint(scenePoint);
  const float scale = refs.canvas->ScaleFactor(screenSize);
  out = (engine::Vec2(screen.x, screen.y) - screenSize * 0.5f) / scale;
  return true;
}

void CarromManager::AddWave(const physics::Renderer* renderer, engine::Vec3 position,
                            physics::CollisionScript& collisionController, engine::Color color,
                            float scaleLimit, float /*speed*/) {
  engine::Vec2 centre;
  float side = 0.0f;
  if (!CanvasSpot(renderer, collisionController.getTransformPosition(position), centre, side))
    return;
  CreateWave(*refs.uiRoot, centre, side, color, scaleLimit);
}

bool CarromManager::CanvasSpot(const physics::Renderer* renderer, engine::Vec3 scenePoint,
                               engine::Vec2& centre, float& side) const {
  if (renderer == nullptr || !CanvasPoint(scenePoint, centre)) return false;
  // The element covers the body's drawn box: its side is the box's diagonal on the screen.
  const physics::Bounds bounds = renderer->WorldBounds();
  engine::Vec2 low, high;
  if (!CanvasPoint(bounds.min(), low) || !CanvasPoint(bounds.max(), high)) return false;
  side = glm::length(high - low);
  return true;
}

bool CarromManager::BodyCanvasSpot(physics::CollisionScript& board, const Body& body,
                                   engine::Vec2& centre, float& side) const {
  return CanvasSpot(body.gameObject().GetComponent<physics::Renderer>(),
                    board.getTransformPosition(body.Position()), centre, side);
}

void CarromManager::AddPointsTextPopup(Body& disc, const std::string& text,
                                       physics::CollisionScript& collisionController, int BGIndex,
                                       bool showMultiplier, bool showMultiplierReset,
                                       float /*speed*/) {
  if (refs.camera == nullptr || refs.canvas == nullptr || refs.uiRoot == nullptr) return;
  const Body* queen = collisionController.QueenDisc;
  const engine::Vec3 centre =
      queen != nullptr ? collisionController.getTransformPosition(queen->OriginalPosition())
                       : collisionController.OriginalPosition();
  engine::Vec3 anchor = centre;
  if (!showMultiplierReset) {
    // From the disc towards the centre by the popup's width in screen widths, so the
    // popup stays on the board beside a disc at the edge.
    const engine::Vec2 screen(refs.camera->pixelWidth(), refs.camera->pixelHeight());
    const float popupPixels = PointsTextScript::kPopupWidth * refs.canvas->ScaleFactor(screen);
    const float shift = popupPixels / std::max(screen.x, 1.0f) *
                        (showMultiplier ? kPopupShiftWithMultiplier : kPopupShift);
    const engine::Vec3 discPoint = collisionController.getTransformPosition(disc.Position());
    const engine::Vec3 towards = centre - discPoint;
    const float length = glm::length(towards);
    anchor = length > 0.0f ? discPoint + towards / length * std::min(shift, length) : discPoint;
  }
  engine::Vec2 at;
  if (!CanvasPoint(anchor, at)) return;
  PointsTextScript& popup = CreatePointsPopup(*refs.uiRoot, at);
  popup.SetText(text);
  popup.SetBGSpriteIndex(BGIndex);
  popup.SetShowMultiplierImage(showMultiplier);
  popup.SetShowMultiplierResetImage(showMultiplierReset);
  // The reset popup appears from the template's own look, without the grow-in.
  if (!showMultiplierReset) popup.Show();
}

bool CarromManager::IsSoundOn() const {
  if (refs.stats != nullptr) return refs.stats->IsSoundOn();
  return !profile::PlayerStats::HasInstance() || profile::PlayerStats::Instance().IsSoundOn();
}

engine::audio::AudioSource* CarromManager::PlayAudio(const engine::audio::AudioClipPtr& clip,
                                                     float volume, bool loop) {
  if (!IsSoundOn() || audioSources.empty() || clip == nullptr) return nullptr;
  if (currentAudioIndex < 0 || static_cast<std::size_t>(currentAudioIndex) >= audioSources.size()) {
    currentAudioIndex = 0;
  }
  engine::audio::AudioSource* source = audioSources[static_cast<std::size_t>(currentAudioIndex)];
  source->SetClip(clip);
  source->Play();
  source->SetVolume(volume);
  source->SetLoop(loop);
  currentAudioIndex = (currentAudioIndex + 1) % static_cast<int>(audioSources.size());
  return source;
}

void CarromManager::PlayWorldSound(physics::WorldSound sound, float volume) {
  switch (sound) {
    case physics::WorldSound::Pot:
      PlayAudio(refs.PotAudio, volume, false);
      break;
    case physics::WorldSound::Striker:
      PlayAudio(refs.StrikerAudio, volume, false);
      break;
    case physics::WorldSound::Disc:
      PlayAudio(refs.DiscAudio, volume, false);
      break;
  }
}

}  // namespace match
