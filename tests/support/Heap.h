// Counters of the program's use of operator new. Link test_heap to have them.
#pragma once

#include <cstddef>

namespace Testing {

struct Heap {
  std::size_t allocations;  ///< Ever made.
  std::size_t liveBlocks;
  std::size_t liveBytes;
};

Heap heap();

}  // namespace Testing
