#include "engine/ui/graphic.h"

namespace engine::ui {

void UiMesh::AddQuad(const Texture* texture, const Rect& screen, const Rect& uv, Color color) {
  // Texture rows run from the top, so the bottom edge of the quad takes the larger v.
  const float u0 = uv.x, u1 = uv.x + uv.width;
  const float vBottom = 1.0f - uv.y, vTop = 1.0f - (uv.y + uv.height);
  const Vertex vertices[4] = {
      {{screen.x, screen.y}, color, {u0, vBottom}},
      {{screen.x + screen.width, screen.y}, color, {u1, vBottom}},
      {{screen.x + screen.width, screen.y + screen.height}, color, {u1, vTop}},
      {{screen.x, screen.y + screen.height}, color, {u0, vTop}},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(texture, vertices, kIndices);
}

Color Graphic::FinalColor(const UiNode& node) const {
  return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
          color_.a * stateTint_.a * node.alpha};
}

}  // namespace engine::ui
