#include "platform/engine/QuitSignal.h"

#include <atomic>

namespace engine {

namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> g_pending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void QuitSignal::Raise() { g_pending.store(true, std::memory_order_release); }

bool QuitSignal::Pending() { return g_pending.load(std::memory_order_acquire); }

void QuitSignal::Clear() { g_pending.store(false, std::memory_order_release); }

}  // namespace engine
