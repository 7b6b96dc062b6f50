// DrawList: the triangles of one camera's world pass, gathered from every renderer,
// then sorted back to front and handed to the RenderDevice in as few calls as possible.
//
// Each renderer adds one or more items; an item is a run of triangles with one texture
// that is drawn as a unit. Items sort by sorting order (lower first), then by depth
// (farther first, so nearer surfaces paint over farther ones: there is no depth buffer),
// then by the order in which they were added. Neighbouring items with the same texture
// become one device call.
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class DrawList {
 public:
  void Clear();
  /// Starts an item; the vertices and triangles added next belong to it.
  void BeginItem(int sortingOrder, float depth, const Texture* texture);
  /// Adds a vertex to the current item and returns its index for AddTriangle.
  int AddVertex(const Vertex& vertex);
  void AddTriangle(int a, int b, int c);
  /// Sorts the items and draws them. The list is left as it was built.
  void Submit(RenderDevice& device);

  size_t itemCount() const { return items_.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }

 private:
  struct Item {
    int order;
    float depth;
    std::uint32_t sequence;
    const Texture* texture;
    int firstVertex, vertexCount;
    int firstIndex, indexCount;
  };

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;  // sorted item positions
  std::vector<Vertex> batchVertices_;
  std::vector<int> batchIndices_;
};

}  // namespace engine
