// The socket debug step that every layer of the stack writes through ZVMethodExtension.DebugSocket. An
// argument given as a function is built only while the switch is on, so the steps cost nothing when off.
#pragma once

#include <concepts>
#include <string_view>
#include <utility>

#include "scene/ZVMethodExtension.h"

namespace Yorvu::Quorlin::SocketBase {

inline void DebugStep(int step, std::string_view name, std::string_view arg = {}) {
  ZVMethodExtension::DebugSocket(step, name, arg);
}

template <std::invocable F>
void DebugStep(int step, std::string_view name, F&& arg) {
  if (ZVMethodExtension::SocketLogOn()) ZVMethodExtension::DebugSocket(step, name, std::forward<F>(arg)());
}

}  // namespace Yorvu::Quorlin::SocketBase
