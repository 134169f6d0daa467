/*
 * Arms and disarms the allocation counter for either heap. For the script heap the constructor
 * swaps the state's allocator for ScriptAlloc; for the host heap it puts the object in a
 * per-thread slot where the replaced operator new finds it. The destructor undoes whichever was
 * done.
 */
#include "tests/support/AllocFailure.h"

#include <stdexcept>

namespace testing_support {

namespace {
bool g_hostHookInstalled = false;
}  // namespace

const char* HeapName(Heap heap) { return heap == Heap::Script ? "script heap" : "host heap"; }

namespace detail {

FailNthAllocation*& HostCounter() {
  static thread_local FailNthAllocation* counter = nullptr;
  return counter;
}

void MarkHostHookInstalled() { g_hostHookInstalled = true; }

}  // namespace detail

FailNthAllocation::FailNthAllocation(Heap heap, long n, lua_State* L) : heap_(heap), n_(n), L_(L) {
  if (heap_ == Heap::Host) {
    if (!g_hostHookInstalled) throw std::logic_error("this test binary does not replace operator new");
    // Throwing here leaves the first counter armed, as the destructor does not run for an object
    // whose constructor threw.
    if (detail::HostCounter()) throw std::logic_error("a host allocation failure is already armed");
    detail::HostCounter() = this;
    return;
  }
  if (!L_) throw std::logic_error("a script heap failure needs its state");
  inner_ = lua_getallocf(L_, &innerUd_);
  lua_setallocf(L_, &ScriptAlloc, this);
}

FailNthAllocation::~FailNthAllocation() {
  if (heap_ == Heap::Host)
    detail::HostCounter() = nullptr;
  else
    lua_setallocf(L_, inner_, innerUd_);
}

// The interpreter's own allocator does the work; only growth is counted, since the interpreter takes
// a failed free or shrink for a broken heap.
void* FailNthAllocation::ScriptAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* self = static_cast<FailNthAllocation*>(ud);
  // For a new block Lua passes a type tag in osize instead of a size, so a null ptr has to count
  // as growth by itself.
  bool grows = nsize > 0 && (ptr == nullptr || nsize > osize);
  if (grows && self->Take()) return nullptr;
  return self->inner_(self->innerUd_, ptr, osize, nsize);
}

}  // namespace testing_support
