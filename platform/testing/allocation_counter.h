// Counts every heap allocation of the program that includes it, for tests
// and benchmarks that prove a path allocates nothing. It replaces the global
// operator new and delete (passing through to malloc and free), so include it
// in exactly one source file of a program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace tinto {

// Allocations made so far by the whole program.
inline std::atomic<long>& AllocationCount() {
  static std::atomic<long> count{0};
  return count;
}

}  // namespace tinto

// Kept out of line so the compiler does not pair an inlined malloc and free away.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++tinto::AllocationCount();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The non-throwing forms (simdjson allocates its buffers with them) must come
// from the same malloc as the deletes above, or the sanitizer reports a
// mismatch between the runtime's new and our free.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++tinto::AllocationCount();
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
