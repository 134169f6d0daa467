/*
 * Registers the line renderer for scripts on top of the renderer binding, which supplies
 * materials, shadows and sorting.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Renderer.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::LineRenderer;

void RegisterLineRenderer(script::State& s, const char* name) {
  // Points can be set one at a time or all in one call, and positionCount is writable too, so a
  // script can also change the number of points.
  script::Class<LineRenderer>(s, "", name)
      .Base<engine::Renderer>()
      .Prop<&LineRenderer::positionCount, &LineRenderer::SetPositionCount>("positionCount")
      .Func<&LineRenderer::SetPosition>("SetPosition")
      .Func<&LineRenderer::GetPosition>("GetPosition")
      .Func<&LineRenderer::SetPositions>("SetPositions")
      .Prop<&LineRenderer::startWidth, &LineRenderer::SetStartWidth>("startWidth")
      .Prop<&LineRenderer::endWidth, &LineRenderer::SetEndWidth>("endWidth")
      .Prop<&LineRenderer::useWorldSpace, &LineRenderer::SetUseWorldSpace>("useWorldSpace");
}

}  // namespace bindings
