/*
 * Replaces the global operator new and delete with forms that use malloc() and free() and keep
 * count per thread, so a block freed on another thread is subtracted there.
 */
#include <malloc.h>
#include <support/Heap.h>

#include <cstdlib>
#include <new>

namespace {

thread_local Testing::Heap counters;

}  // namespace

Testing::Heap Testing::heap() { return counters; }

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure.
  void* const block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  ++counters.allocations;
  ++counters.liveBlocks;
  // The usable size, not the requested one, because delete can ask for it again and subtract the
  // same amount.
  counters.liveBytes += malloc_usable_size(block);
  return block;
}

void operator delete(void* block) noexcept {
  if (!block) return;
  --counters.liveBlocks;
  counters.liveBytes -= malloc_usable_size(block);
  std::free(block);
}

// A sanitizer brings its own of each form, so none may be left to fall back on the two above.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return operator new(size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}
