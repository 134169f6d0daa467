/*
 * Offers the engine's random numbers as a library: scripts initialise the state, draw from a range
 * or read value.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Random.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Random;

void RegisterRandom(script::State& s, const char* name) {
  script::Library<Random>(s, "", name)
      .Func<&Random::InitState>("InitState")
      .Func<&Random::Range>("Range")
      .StaticProp<&Random::value>("value");
}

}  // namespace bindings
