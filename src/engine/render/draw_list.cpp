/*
 * Collects geometry in shared vertex and index arrays, where each item records only its own
 * ranges. BeginItem must come before any vertex or triangle, as both are counted on the last item.
 * Submit sorts positions in order_ instead of the items, then copies runs with equal texture into
 * batch buffers for the device.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cassert>

namespace engine {

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  items_.clear();
}

void DrawList::BeginItem(int sortingOrder, float depth, const Texture* texture) {
  // An item that received no triangles is replaced rather than kept empty.
  if (!items_.empty() && items_.back().indexCount == 0) items_.pop_back();
  // The sequence is the item's position after any removal, so it stays unique. Vertices of a
  // removed item remain in the array, but no range covers them.
  items_.push_back(Item{sortingOrder, depth, static_cast<std::uint32_t>(items_.size()), texture,
                        static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()),
                        0});
}

int DrawList::AddVertex(const Vertex& vertex) {
  assert(!items_.empty() && "BeginItem before adding vertices");
  vertices_.push_back(vertex);
  ++items_.back().vertexCount;
  return static_cast<int>(vertices_.size()) - 1;
}

// The corners must come from AddVertex calls of the current item, because Submit copies only that
// item's vertex range.
void DrawList::AddTriangle(int a, int b, int c) {
  assert(!items_.empty() && "BeginItem before adding triangles");
  indices_.insert(indices_.end(), {a, b, c});
  items_.back().indexCount += 3;
}

void DrawList::Submit(RenderDevice& device) {
  order_.resize(items_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.order != y.order) return x.order < y.order;
    if (x.depth != y.depth) return x.depth > y.depth;
    // std::sort is not stable, so this tie-break is what keeps equal items in the order they were
    // added.
    return x.sequence < y.sequence;
  });

  size_t i = 0;
  while (i < order_.size()) {
    // Only neighbours merge: textures A, B, A take three calls, since joining the two A runs would
    // change what paints over what.
    const Texture* texture = items_[order_[i]].texture;
    batchVertices_.clear();
    batchIndices_.clear();
    // Gather the run of items sharing this texture into one compact vertex buffer.
    for (; i < order_.size() && items_[order_[i]].texture == texture; ++i) {
      const Item& item = items_[order_[i]];
      if (item.indexCount == 0) continue;
      // Shifts list-wide indices to batch positions: with 40 vertices batched and firstVertex 100,
      // base is -60 and index 103 becomes 43.
      const int base = static_cast<int>(batchVertices_.size()) - item.firstVertex;
      batchVertices_.insert(batchVertices_.end(), vertices_.begin() + item.firstVertex,
                            vertices_.begin() + item.firstVertex + item.vertexCount);
      for (int k = 0; k < item.indexCount; ++k) {
        batchIndices_.push_back(indices_[static_cast<size_t>(item.firstIndex + k)] + base);
      }
    }
    if (!batchIndices_.empty()) device.DrawTriangles(texture, batchVertices_, batchIndices_);
  }
}

}  // namespace engine
