/*
 * Registers the camera for scripts and adapts its cull distances, which the setter takes as a
 * fixed array with one entry per layer, to and from a variable-length list.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings/engine/EngineTypes.h"
#include "platform/render/Camera.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Camera;

namespace {
// Builds a new list, so editing the result leaves the camera unchanged until the list is assigned
// back.
std::vector<float> cullDistances(const Camera& c) { return {c.layerCullDistances().begin(), c.layerCullDistances().end()}; }
void setCullDistances(Camera& c, const std::vector<float>& d) {
  std::array<float, engine::LayerMask::kLayerCount> a{};
  // This check must come before the copy, which is bounded by d alone: a longer list would write
  // past the array, and a shorter one would leave zeros for the last layers. A list of 31 throws
  // and the camera keeps its old distances.
  if (d.size() != a.size())
    throw std::invalid_argument("layerCullDistances takes 32 distances, one per layer, not " + std::to_string(d.size()));
  std::copy(d.begin(), d.end(), a.begin());
  c.SetLayerCullDistances(a);
}
}  // namespace

void RegisterCamera(script::State& s, const char* name) {
  script::Class<Camera>(s, "", name)
      .Base<engine::Behaviour>()
      .StaticProp<&Camera::main>("main")
      .Prop<&Camera::cullingMask, &Camera::SetCullingMask>("cullingMask")
      .Prop<&Camera::targetTexture, &Camera::SetTargetTexture>("targetTexture")
      .Prop<&Camera::nearClipPlane, &Camera::SetNearClipPlane>("nearClipPlane")
      .Prop<&Camera::farClipPlane, &Camera::SetFarClipPlane>("farClipPlane")
      .Prop<&Camera::fieldOfView, &Camera::SetFieldOfView>("fieldOfView")
      .ReadOnly<&Camera::aspect>("aspect")
      .ReadOnly<&Camera::pixelWidth>("pixelWidth")
      .ReadOnly<&Camera::pixelHeight>("pixelHeight")
      .Prop<&cullDistances, &setCullDistances>("layerCullDistances")
      .Func<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
      .Func<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
      .Func<&Camera::Render>("Render");
}

}  // namespace bindings
