#pragma once

#include <cstdint>

namespace bench {

// Every operator new of the benchmark program, on any thread, is counted: a benchmark reads the
// count before and after its frames and reports the allocations a frame makes. (Bullet allocates
// through malloc, which is not counted; the layers above it use new.)
struct AllocationCount {
  std::uint64_t calls = 0;
  std::uint64_t bytes = 0;
};

AllocationCount Allocations();

}  // namespace bench
