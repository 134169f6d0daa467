/*
 * Registers the mesh filter under its kind name and checks triangle indexes before a mesh takes
 * them.
 */
#include "platform/render/Mesh.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {

namespace {
const DeclareKind<MeshFilter> kMeshFilterKind("MeshFilter",
                                              Fields<MeshFilter>().Add<&MeshFilter::SetMesh>("mesh").table);
}  // namespace

MeshFilter::~MeshFilter() = default;

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  uv2.clear();
  colors32.clear();
  triangles.clear();
}

// Both checks come before the assignment, so a throw leaves the old triangles in place. Vertices
// must be filled first: with 4 of them, index 3 passes and 4 throws. An empty list passes.
void Mesh::SetTriangles(std::vector<int> indexes) {
  if (indexes.size() % 3 != 0)
    throw std::out_of_range("triangles need 3 indexes each, not " + std::to_string(indexes.size()) + " in all");
  for (int i : indexes)
    if (i < 0 || i >= static_cast<int>(vertices.size()))
      throw std::out_of_range("triangle index " + std::to_string(i) + " is outside the " +
                              std::to_string(vertices.size()) + " vertices");
  triangles = std::move(indexes);
}

}  // namespace engine
