/*
 * Lets scripts find a shader, turn a property name into an ID and ask whether a shader is
 * supported.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Material.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Shader;

void RegisterShader(script::State& s, const char* name) {
  script::Class<Shader>(s, "", name)
      .Base<engine::Object>()
      .Func<&Shader::Find>("Find")
      .Func<&Shader::PropertyToID>("PropertyToID")
      .ReadOnly<&Shader::isSupported>("isSupported");
}

}  // namespace bindings
