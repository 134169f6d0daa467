/*
 * Registers materials for scripts, created from a shader or as a copy of another material. The
 * accessors for shader properties come from PropertyAccessors, the template that the material
 * property block uses too.
 */
#include "bindings/engine/EngineTypes.h"
#include "bindings/engine/PropertyAccess.h"
#include "platform/render/Material.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Material;

namespace {
// NotNil marks the shader as required, because the body dereferences it.
Material* make(script::NotNil<engine::Shader*, "shader"> shader) { return engine::Resources::Create<Material>(*shader); }
Material* copy(const Material& source) { return engine::Resources::Create<Material>(source); }
}  // namespace

void RegisterMaterial(script::State& s, const char* name) {
  // Held in a variable so that the property accessors can be added to this same registration after
  // the chain ends.
  script::Class<Material> c(s, "", name);
  c.Base<engine::Object>()
      .New<&make, &copy>()
      .Prop<&Material::shader, &Material::SetShader>("shader")
      .Prop<&Material::mainTexture, &Material::SetMainTexture>("mainTexture")
      .Prop<&Material::color, &Material::SetMainColor>("color")
      .Func<&Material::HasProperty>("HasProperty")
      .Func<&Material::EnableKeyword>("EnableKeyword")
      .Func<&Material::DisableKeyword>("DisableKeyword")
      .Func<&Material::IsKeywordEnabled>("IsKeywordEnabled");
  PropertyAccessors<Material>::Add(c);
}

}  // namespace bindings
