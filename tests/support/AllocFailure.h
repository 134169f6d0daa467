// Fails one chosen allocation, so that out-of-memory paths are run on purpose rather than hoped for.
//
// While a FailNthAllocation lives, it counts the allocations of its heap made on the thread that made
// it; the n-th (from 1) fails and every other one succeeds. Frees and shrinks never fail.
//   Heap::Script  the interpreter's allocator of one state: wrapped around the state's own allocator,
//                 which is put back when the object ends (the state must outlive it).
//   Heap::Host    operator new (std::bad_alloc, or null from the nothrow forms), in a test binary that
//                 has FailingNew.cpp among its sources: replacing operator new is a whole program's
//                 choice, so the replacement is not in the support library.
#pragma once

#include <lua.hpp>

namespace testing_support {

enum class Heap { Script, Host };

const char* HeapName(Heap heap);

class FailNthAllocation {
 public:
  // `L` is the state whose allocator Heap::Script wraps; unused for Heap::Host.
  FailNthAllocation(Heap heap, long n, lua_State* L = nullptr);
  ~FailNthAllocation();
  FailNthAllocation(const FailNthAllocation&) = delete;
  FailNthAllocation& operator=(const FailNthAllocation&) = delete;

  // Whether the n-th allocation came (and failed).
  bool fired() const { return fired_; }

  // For the hooks: counts one allocation; true when it is the one to fail.
  bool Take() {
    if (++seen_ != n_) return false;
    fired_ = true;
    return true;
  }

 private:
  static void* ScriptAlloc(void* ud, void* ptr, size_t osize, size_t nsize);

  Heap heap_;
  long n_;
  long seen_ = 0;
  bool fired_ = false;
  lua_State* L_ = nullptr;
  lua_Alloc inner_ = nullptr;
  void* innerUd_ = nullptr;
};

namespace detail {
// The armed host counter of this thread, or null; read by the replaced operator new.
FailNthAllocation*& HostCounter();
void MarkHostHookInstalled();
}  // namespace detail

}  // namespace testing_support
