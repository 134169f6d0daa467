// What the script-table components share: the value checks of SetCallback, the all-or-none read of the
// function keys and the call of a cached function with its table.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/script/Convert.h"
#include "platform/script/Ref.h"

namespace host {

// A script value of the wrong kind where a table or a function is bound.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The table `lua` holds; none for nil. Any other value throws InvalidCastError.
script::Table CallbackTable(const script::Ref& lua);

// The function under `key` of `table` (a plain field read, so functions a class table provides through
// __index count); none when the value is nil or there is no table. Any other value throws
// InvalidCastError naming the key.
script::Function CallbackOf(const script::Table& table, const char* key);

// CallbackOf for every key, in order. Every key is read and checked before anything is returned, so a
// caller that stores the result only after this returns binds all keys or none.
template <size_t N>
std::array<script::Function, N> ReadCallbacks(const script::Table& table, const std::array<const char*, N>& keys) {
  std::array<script::Function, N> out;
  for (size_t i = 0; i < N; ++i) out[i] = CallbackOf(table, keys[i]);
  return out;
}

// Calls `f` with `self` first and then `args`, when `f` is present. Throws script::Error when the script
// raises. Copies both, because the script may rebind the component that holds them during the call.
template <class... A>
void CallWithTable(const script::Function& f, const script::Table& self, const A&... args) {
  if (!f) return;
  script::Function fn = f;
  script::Table table = self;
  fn.Call(table, args...);
}

}  // namespace host
