// Script registration of AnimationCurve. Keys cross as tables {time, value, inTangent, outTangent}
// (a missing field reads 0); a curve is one shared object, so a component given a curve sees later
// changes to its keys.
#include <memory>
#include <tuple>
#include <vector>

#include "bindings/engine/EngineTypes.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/script/Binding.h"

template <>
struct script::Record<engine::Keyframe> {
  static constexpr const char* name = "Keyframe";
  static constexpr auto fields = std::tuple{script::RecordField<&engine::Keyframe::time>("time"),
                                            script::RecordField<&engine::Keyframe::value>("value"),
                                            script::RecordField<&engine::Keyframe::inTangent>("inTangent"),
                                            script::RecordField<&engine::Keyframe::outTangent>("outTangent")};
};

namespace bindings {

using engine::AnimationCurve;
using engine::Keyframe;

namespace {
std::shared_ptr<AnimationCurve> make() { return std::make_shared<AnimationCurve>(); }
std::shared_ptr<AnimationCurve> makeWithKeys(std::vector<Keyframe> keys) {
  return std::make_shared<AnimationCurve>(std::move(keys));
}
}  // namespace

void RegisterAnimationCurve(script::State& s, const char* name) {
  script::Class<AnimationCurve>(s, "", name)
      .New<&make, &makeWithKeys>()
      .Func<&AnimationCurve::Evaluate>("Evaluate")
      .Prop<&AnimationCurve::keys, &AnimationCurve::SetKeys>("keys")
      .ReadOnly<&AnimationCurve::length>("length");
}

}  // namespace bindings
