// Script registration of the static library Tweens: the tweens of an id (text) or of a target (engine
// object). nil matches nothing.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/tween/Tween.h"

namespace bindings {

using tween::Tweens;

namespace {
int killTarget(engine::Object* target, bool complete) { return Tweens::Kill(target, complete); }
int killId(const std::string& id, bool complete) { return Tweens::Kill(id, complete); }
bool tweeningTarget(engine::Object* target) { return Tweens::IsTweening(target); }
bool tweeningId(const std::string& id) { return Tweens::IsTweening(id); }
}  // namespace

void RegisterTweens(script::State& s, const char* name) {
  script::Library<Tweens>(s, "", name)
      .Func<script::Defaults<&killTarget, false>, script::Defaults<&killId, false>>("Kill")
      .Func<&tweeningTarget, &tweeningId>("IsTweening");
}

}  // namespace bindings
