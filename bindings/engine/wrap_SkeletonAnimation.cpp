/*
 * Registers the skeleton animation as a behaviour. A new data asset goes through
 * SetSkeletonDataAsset, whereas AnimationName, loop and timeScale are fields with no setter named.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/skeleton/Skeleton.h"

namespace bindings {

using skeleton::SkeletonAnimation;

void RegisterSkeletonAnimation(script::State& s, const char* name) {
  script::Class<SkeletonAnimation>(s, "", name)
      .Base<engine::Behaviour>()
      .Prop<&SkeletonAnimation::skeletonDataAsset, &SkeletonAnimation::SetSkeletonDataAsset>("skeletonDataAsset")
      .Field<&SkeletonAnimation::AnimationName>("AnimationName")
      .Field<&SkeletonAnimation::loop>("loop")
      .Field<&SkeletonAnimation::timeScale>("timeScale");
}

}  // namespace bindings
