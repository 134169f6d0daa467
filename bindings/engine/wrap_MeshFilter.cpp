/*
 * Registers the mesh filter; mesh and sharedMesh are two names for one getter and setter, so a
 * write to either shows in both.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Mesh.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::MeshFilter;

void RegisterMeshFilter(script::State& s, const char* name) {
  script::Class<MeshFilter>(s, "", name)
      .Base<engine::Component>()
      .Prop<&MeshFilter::mesh, &MeshFilter::SetMesh>("mesh")
      .Prop<&MeshFilter::mesh, &MeshFilter::SetMesh>("sharedMesh");
}

}  // namespace bindings
