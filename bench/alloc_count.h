// Counts the heap allocations of the benchmark binary (operator new is replaced there).
#pragma once

#include <cstdint>

namespace zd::bench {

// Allocations made so far by every thread.
uint64_t AllocationCount();

}  // namespace zd::bench
