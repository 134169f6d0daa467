// The script run time's settings (see platform/engine/Settings.h), read when a state is made or bound.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/Settings.h"

namespace script::keys {

// 1 runs the interpreter's compiler; off by default, since a compiled loop never reaches the quit hook
// and so cannot be stopped.
inline constexpr engine::IntSetting kJit{"script.jit", 0};
// How deep host -> script -> host calls may nest (CallDepth.h).
inline constexpr engine::IntSetting kMaxHostNesting{"script.max_host_nesting", 200, 1,
                                                    std::numeric_limits<int32_t>::max()};
// The garbage-collection step after each late update, in KiB (0: the interpreter's own step size).
inline constexpr engine::IntSetting kGcStepKb{"script.gc_step_kb", 0, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()};

}  // namespace script::keys
