/*
 * Lets scripts create and fill a mesh: vertices and uvs are bound as fields, while triangles are
 * written through SetTriangles.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Mesh.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Mesh;

namespace {
Mesh* make() { return engine::Resources::Create<Mesh>(); }
// Returns a copy, so a changed list must be assigned back to take effect.
std::vector<int> triangles(const Mesh& m) { return m.triangles; }
}  // namespace

void RegisterMesh(script::State& s, const char* name) {
  script::Class<Mesh>(s, "", name)
      .Base<engine::Object>()
      .New<&make>()
      .Field<&Mesh::vertices>("vertices")
      .Field<&Mesh::uv>("uv")
      .Field<&Mesh::uv2>("uv2")
      .Prop<&triangles, &Mesh::SetTriangles>("triangles")
      .Func<&Mesh::Clear>("Clear");
}

}  // namespace bindings
