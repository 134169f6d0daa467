// The counting operator new of FailNthAllocation (Heap::Host), for the one test binary that lists this
// file among its sources. Every form is replaced, so each allocation pairs with a matching free.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/support/AllocFailure.h"

namespace {

// The constructor of the static `install` calls MarkHostHookInstalled during static
// initialisation, so in a binary that links this file the mark is normally set before main runs.
struct Install {
  Install() { testing_support::detail::MarkHostHookInstalled(); }
} install;

// Asks the current counter whether this allocation is the one to fail. With no counter set, Take()
// is not called and the allocation goes ahead.
bool failHere() {
  testing_support::FailNthAllocation* c = testing_support::detail::HostCounter();
  return c && c->Take();
}

// Shared body of all the operator new forms. The forms without an alignment argument pass 0, which
// selects malloc.
void* allocate(std::size_t size, std::size_t align, bool nothrow) {
  if (failHere()) {
    // The nothrow operators are noexcept, so an exception leaving here would end the program; they
    // report failure as null instead.
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like a failed allocation, while operator new must
  // give a non-null pointer even for zero bytes.
  if (size == 0) size = 1;
  // aligned_alloc is given a size rounded up to a multiple of the alignment: 100 bytes at
  // alignment 64 become 163 / 64 * 64 = 128. Memory from either call may be released with free,
  // which is why every operator delete below can ignore its size and alignment arguments.
  void* p = align <= alignof(std::max_align_t) ? std::malloc(size)
                                               : std::aligned_alloc(align, (size + align - 1) / align * align);
  if (!p && !nothrow) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n, 0, false); }
void* operator new[](std::size_t n) { return allocate(n, 0, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a), false); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a), false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a), true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a), true);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
