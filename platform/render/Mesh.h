// Meshes and the mesh filter that gives a renderer its mesh. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resource.h"

namespace engine {

class Mesh final : public Resource {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;   // first texture coordinates
  std::vector<Vector2> uv2;  // second texture coordinates
  std::vector<Color32> colors32;
  // Indexes into the vertices, three per triangle.
  std::vector<int> triangles;

  void Clear();
  // Throws std::out_of_range when an index is outside the vertices or the count is not a multiple of 3.
  void SetTriangles(std::vector<int> indexes);
};

class MeshFilter final : public Component {
 public:
  ~MeshFilter() override;
  Mesh* mesh() const { return mesh_.Get(); }
  void SetMesh(Mesh* m) { mesh_ = Ref<Mesh>(m); }

 private:
  Ref<Mesh> mesh_;
};

}  // namespace engine
