// counting_allocator.h - the bench binary's global operator new counts every allocation
// from the C++ heap, so that a benchmark can report allocations per evaluation.
#pragma once

#include <cstdint>

namespace bench {

uint64_t heapAllocations();

}  // namespace bench
