#include "shot/shot_views.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "shot/arrow_script.h"

namespace shot {

namespace {

void Show(engine::LineRenderer* renderer, const ShotLine& line) {
  if (renderer == nullptr) return;
  // A line with fewer than two points has nothing to draw yet.
  const bool drawable = line.shown && line.points.size() >= 2;
  renderer->SetEnabled(drawable);
  if (drawable) renderer->SetPositions(line.points);
}

}  // namespace

void ArrowLinesView::Refresh() {
  if (arrow == nullptr) return;
  // The arrow's object is hidden with the arrow; its lines go with it.
  const bool arrowShown = arrow->gameObject().activeInHierarchy();
  ShotLine hidden;
  Show(ownLine, arrowShown ? arrow->lineRenderer : hidden);
  Show(pathLine, arrowShown ? arrow->StrikerLineRenderer : hidden);
  Show(strikerAngleLine, arrowShown ? arrow->StrikerAngleLineRenderer : hidden);
  Show(discAngleLine, arrowShown ? arrow->DiscAngleLineRenderer : hidden);
  if (ghost != nullptr) {
    const bool shown = arrowShown && arrow->SphereProjectionRenderer.shown;
    if (ghost->activeSelf() != shown) ghost->SetActive(shown);
    if (shown) ghost->transform().SetPosition(arrow->SphereProjectionRenderer.position);
  }
}

}  // namespace shot
