/*
 * Turns images into textured triangles in screen pixels. Image::Populate works out the rect,
 * colour and uv part once, drops what would be invisible, and passes them to the method for the
 * image's type; sliced images without a texture and completely filled ones end up in
 * PopulateSimple. Uv rects here have a bottom-left origin, while mesh vertices count v from the
 * top. AddQuad does that flip itself, but the sliced and radial paths build their own vertices and
 * must flip v themselves.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

// Converts the region from texture pixels to fractions: {64, 32, 128, 64} in a 256 x 128 texture
// gives {0.25, 0.25, 0.5, 0.5}. Without a usable texture the whole 0..1 range is returned, which
// also avoids dividing by zero.
Rect Sprite::UvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const Rect r = Region();
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

void Image::Populate(UiMesh& mesh, const UiNode& node) {
  const Rect screen = node.ScreenRect();
  // PopulateSimple divides by the screen height and relies on this check.
  if (screen.width <= 0 || screen.height <= 0) return;
  const Color color = FinalColor(node);
  // The alpha includes the node's own, so an element faded out by its groups emits no triangles.
  if (color.a <= 0) return;
  const Rect uv = sprite_ ? sprite_->UvRect() : Rect{0, 0, 1, 1};
  switch (type_) {
    case Type::Simple:
      PopulateSimple(mesh, screen, uv, color);
      break;
    case Type::Sliced:
      PopulateSliced(mesh, node, screen, uv, color);
      break;
    case Type::Filled:
      PopulateFilled(mesh, screen, uv, color);
      break;
  }
}

void Image::PopulateSimple(UiMesh& mesh, const Rect& screen, const Rect& uv, Color color) const {
  const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
  Rect target = screen;
  if (preserveAspect_ && sprite_) {
    const Rect region = sprite_->Region();
    if (region.width > 0 && region.height > 0) {
      const float aspect = region.width / region.height;
      // A 200 x 100 region (aspect 2) in a 300 x 100 rect is limited by height: it becomes 200
      // wide and moves 50 right. In a 100 x 100 rect it is limited by width: it becomes 50 high
      // and moves 25 up.
      if (screen.width / screen.height > aspect) {
        target.width = screen.height * aspect;
        target.x = screen.x + (screen.width - target.width) * 0.5f;
      } else {
        target.height = screen.width / aspect;
        target.y = screen.y + (screen.height - target.height) * 0.5f;
      }
    }
  }
  mesh.AddQuad(texture, target, uv, color);
}

void Image::PopulateSliced(UiMesh& mesh, const UiNode& node, const Rect& screen, const Rect& uv,
                           Color color) const {
  if (!sprite_ || !sprite_->texture) {
    PopulateSimple(mesh, screen, uv, color);
    return;
  }
  const Rect region = sprite_->Region();
  const SpriteBorder& b = sprite_->border;
  // Border pixels divided by pixels per unit give canvas units, and the node's scale turns those
  // into screen pixels: a border of 20 at 2 pixels per unit and scale 3 is 30 wide.
  const float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 1.0f;
  // Borders in screen pixels; shrunk together when the rect is smaller than both borders.
  float left = b.left / ppu * node.space.scale.x, right = b.right / ppu * node.space.scale.x;
  float bottom = b.bottom / ppu * node.space.scale.y, top = b.top / ppu * node.space.scale.y;
  // Borders of 30 and 10 in a rect 20 wide get k = 0.5 and become 15 and 5. The middle column
  // shrinks to nothing, but the columns never cross.
  if (left + right > screen.width && left + right > 0) {
    const float k = screen.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > screen.height && bottom + top > 0) {
    const float k = screen.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {screen.x, screen.x + left, screen.x + screen.width - right,
                       screen.x + screen.width};
  const float ys[4] = {screen.y, screen.y + bottom, screen.y + screen.height - top,
                       screen.y + screen.height};
  const float tw = static_cast<float>(sprite_->texture->width());
  const float th = static_cast<float>(sprite_->texture->height());
  // Texture cuts use the unscaled border, so a border shrunk on screen still shows all of its
  // texels, only squeezed.
  const float us[4] = {uv.x, uv.x + b.left / tw, uv.x + uv.width - b.right / tw, uv.x + uv.width};
  // v in texture rows (top origin): the sprite's bottom edge is the largest v.
  const float vBottom = 1.0f - region.y / th;
  // For a texture 100 high, a region at y 20 of height 50, and borders of 10 (bottom) and 5 (top),
  // this gives 0.8, 0.7, 0.35, 0.3.
  const float vs[4] = {vBottom, vBottom - b.bottom / th,
                       1.0f - (region.y + region.height) / th + b.top / th,
                       1.0f - (region.y + region.height) / th};
  // A 4 x 4 grid stored row by row from the bottom, so the vertex above number a is a + 4. The
  // nine cells share these vertices; the centre cell has a = 5 and uses 5, 6, 10 and 5, 10, 9.
  Vertex vertices[16];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) vertices[j * 4 + i] = {{xs[i], ys[j]}, color, {us[i], vs[j]}};
  }
  int indices[54];
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const int a = j * 4 + i;
      const int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
      for (int q : quad) indices[n++] = q;
    }
  }
  mesh.AddTriangles(sprite_->texture.get(), vertices, indices);
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& screen, const Rect& uv, Color color) const {
  if (fillAmount_ <= 0) return;
  if (fillAmount_ >= 1) {
    PopulateSimple(mesh, screen, uv, color);
    return;
  }
  const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
  // Screen and uv rects are cut by the same fraction, so the image is uncovered rather than
  // squeezed. At 0.25 from the right, a 200 wide rect keeps its last 50 pixels and a full uv range
  // starts at 0.75.
  Rect s = screen, t = uv;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      s.width *= fillAmount_;
      t.width *= fillAmount_;
      // Any origin other than 1 fills from the left, including the field's default of 2, which is
      // meant for radial fills.
      if (fillOrigin_ == kOriginRight) {
        s.x = screen.x + screen.width - s.width;
        t.x = uv.x + uv.width - t.width;
      }
      mesh.AddQuad(texture, s, t, color);
      return;
    case FillMethod::Vertical:
      s.height *= fillAmount_;
      t.height *= fillAmount_;
      if (fillOrigin_ == kOriginTop) {
        s.y = screen.y + screen.height - s.height;
        t.y = uv.y + uv.height - t.height;
      }
      mesh.AddQuad(texture, s, t, color);
      return;
    case FillMethod::Radial360:
      PopulateRadial(mesh, screen, uv, color);
      return;
  }
}

void Image::PopulateRadial(UiMesh& mesh, const Rect& screen, const Rect& uv, Color color) const {
  // The sweep is computed on the unit square and mapped onto the rect, so a ring sprite in
  // a square rect fills by true angle. Between consecutive points (the corners included)
  // the square's edge is straight, so a fan from the centre covers exactly the swept part.
  static constexpr float kStartDegrees[4] = {-90.0f, 0.0f, 90.0f,
                                             180.0f};  // bottom, right, top, left
  // Clamped because the setter accepts any int: -1 starts at the bottom and 7 at the left.
  const float start = kStartDegrees[std::clamp(fillOrigin_, 0, 3)];
  // Angles grow anticlockwise, so a clockwise fill has a negative sweep. A quarter clockwise from
  // the top runs from 90 to 0 degrees and passes the corner at 45.
  const float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);

  std::vector<float> angles{start};
  // Corners of the square sit at 45 + 90k degrees; add those strictly inside the sweep.
  const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  std::vector<float> corners;
  for (int k = -8; k <= 8; ++k) {
    const float c = 45.0f + 90.0f * static_cast<float>(k);
    // The strict comparison keeps an end that lands on a corner, such as 0.125 clockwise from the
    // top, from being added twice and making an empty triangle.
    if (c > lo && c < hi) corners.push_back(c);
  }
  // Corners were collected in rising order, but the fan needs them in sweep order.
  if (sweep < 0) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(start + sweep);

  const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
  auto vertexAt = [&](float nx, float ny) {
    // Texture v runs from the top: uv.y is the bottom edge of the shown part.
    return Vertex{{screen.x + nx * screen.width, screen.y + ny * screen.height},
                  color,
                  {uv.x + nx * uv.width, 1.0f - (uv.y + ny * uv.height)}};
  };
  std::vector<Vertex> vertices{vertexAt(0.5f, 0.5f)};
  for (float a : angles) {
    const float rad = a * math::kDeg2Rad;
    const float dx = std::cos(rad), dy = std::sin(rad);
    // Scales the direction until its larger component is 0.5, which puts the point on the square's
    // edge. At 45 degrees the reach is about 0.707 and the point is the corner (1, 1). The divisor
    // is never near zero, as sine and cosine cannot both be small.
    const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
    vertices.push_back(vertexAt(0.5f + dx * reach, 0.5f + dy * reach));
  }
  std::vector<int> indices;
  // Vertex 0 is the centre, and each neighbouring pair of edge points closes one triangle: the
  // quarter fill has three edge points and so two triangles.
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  mesh.AddTriangles(texture, vertices, indices);
}

// No sprite region is involved: uvRect_ goes to AddQuad as it was set, with no clamping here.
void RawImage::Populate(UiMesh& mesh, const UiNode& node) {
  const Rect screen = node.ScreenRect();
  const Color color = FinalColor(node);
  if (screen.width <= 0 || screen.height <= 0 || color.a <= 0) return;
  mesh.AddQuad(texture_.get(), screen, uvRect_, color);
}

}  // namespace engine::ui
