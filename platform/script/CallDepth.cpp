#include "platform/script/CallDepth.h"

#include <algorithm>
#include <atomic>

namespace script {

namespace {

// The C stack is per thread, so the count is too.
thread_local int t_depth = 0;
std::atomic<int> g_limit{CallDepth::kDefaultLimit};

}  // namespace

CallDepth::CallDepth() : overflow_(t_depth >= g_limit.load(std::memory_order_relaxed)) {
  if (!overflow_) ++t_depth;
}

CallDepth::~CallDepth() {
  if (!overflow_) --t_depth;
}

void CallDepth::SetLimit(int limit) { g_limit.store(std::max(1, limit), std::memory_order_relaxed); }

int CallDepth::limit() { return g_limit.load(std::memory_order_relaxed); }

int CallDepth::depth() { return t_depth; }

}  // namespace script
