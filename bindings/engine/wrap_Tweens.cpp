// Script registration of the static library Tweens: the tweens of an id (text) or of a target (engine
// object). nil matches nothing.
#include "bindings/Bindings.h"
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

void RegisterTweens(script::State& s) {
  script::Library<Tweens>(s, "", "Tweens")
      .Func<script::Defaults<&killTarget, false>, script::Defaults<&killId, false>>("Kill")
      .Func<&tweeningTarget, &tweeningId>("IsTweening");
}

}  // namespace bindings
