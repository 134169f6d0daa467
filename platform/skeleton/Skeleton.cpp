/*
 * Declares the skeleton animation component's fields by name and gives out the skeleton data an
 * asset holds.
 */
#include "platform/skeleton/Skeleton.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"

namespace skeleton {

namespace {
using engine::Fields;
// The asset reference is set through its setter because data_ is private; the public members are
// bound directly.
const engine::DeclareKind<SkeletonAnimation> kSkeletonAnimationKind(
    "SkeletonAnimation", Fields<SkeletonAnimation>()
                             .Add<&engine::Behaviour::SetEnabled>("enabled")
                             .Add<&SkeletonAnimation::SetSkeletonDataAsset>("skeletonDataAsset")
                             .Add<&SkeletonAnimation::AnimationName>("AnimationName")
                             .Add<&SkeletonAnimation::loop>("loop")
                             .Add<&SkeletonAnimation::timeScale>("timeScale")
                             .table);
}  // namespace

SkeletonAnimation::~SkeletonAnimation() = default;

const SkeletonData* SkeletonDataAsset::GetSkeletonData(bool quiet) const {
  // Points into the asset's own optional, so the pointer must not be kept across Clear or the
  // asset's destruction.
  if (data_) return &*data_;
  if (!quiet) engine::Log::Error("skeleton data asset " + GetName() + " holds no skeleton data");
  return nullptr;
}

}  // namespace skeleton
