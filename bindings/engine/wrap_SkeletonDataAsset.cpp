/*
 * Registers the skeleton data asset, which scripts can assign to a SkeletonAnimation, with just
 * the engine object's members.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/skeleton/Skeleton.h"

namespace bindings {

void RegisterSkeletonDataAsset(script::State& s, const char* name) {
  script::Class<skeleton::SkeletonDataAsset>(s, "", name).Base<engine::Object>();
}

}  // namespace bindings
