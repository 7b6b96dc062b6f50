// Opacity helpers for the overlays that fade their images and texts in and out: each takes
// a graphic that may be missing (nullptr) and leaves its colour alone but for the alpha.
// Dependencies: engine (math). Threads: main thread only.
#pragma once

#include "engine/math.h"

namespace screens {

template <typename G>
void SetAlpha(G* graphic, float alpha) {
  if (graphic != nullptr) graphic->SetColor(graphic->color().WithAlpha(alpha));
}

/// 0 for a missing graphic.
template <typename G>
float AlphaOf(const G* graphic) {
  return graphic != nullptr ? graphic->color().a : 0.0f;
}

/// One lerp step of the alpha towards `alpha` by the fraction `t`.
template <typename G>
void FadeTowards(G* graphic, float alpha, float t) {
  if (graphic != nullptr) SetAlpha(graphic, engine::math::Lerp(graphic->color().a, alpha, t));
}

}  // namespace screens
