// Counts the heap a piece of work takes at its peak: every allocation of the process (the C
// library's too, which the script machine uses) while a count is open, beyond what was live when
// it opened. For the memory benchmarks only; native builds on glibc.
#pragma once

#include <cstdint>

class HeapPeak {
  public:
    HeapPeak();  // opens the count: what is live now is its zero
    ~HeapPeak(); // closes it
    HeapPeak(const HeapPeak &) = delete;
    HeapPeak &operator=(const HeapPeak &) = delete;
    // The most bytes live beyond the zero so far (the allocator's usable sizes).
    int64_t peak() const;
};
