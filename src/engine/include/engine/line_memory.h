// What a line's computation needed only while it ran goes back to the system: the work arrays
// and caches the engine keeps per thread (transform tables and work arrays, powers for radix
// conversions) past a small bound once a line ends without them (those of the line that just
// ended wait for the next), and the pages the C library keeps of the blocks that were freed. A
// session then holds what its values and its last line hold, not what its largest line needed:
// one long product kept hundreds of megabytes for the rest of the run. Only what a line freed
// past what it took again counts, so that the same long line typed twice does not fault in
// again every page the first one gave back.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// The bytes of per-thread work kept from line to line, which keeps the tables of everyday
// sizes warm.
inline constexpr size_t kKeptLineWorkBytes = size_t(2) << 20;

// Call on the thread that ran the line, once it has ended (no computation of the thread is in
// progress). `lineTime` is how long the line ran: a line too short to have touched more than a
// few megabytes leaves the C library's heap as it is.
void releaseLineMemory(std::chrono::steady_clock::duration lineTime);

// A thread that answers lines as they come and has idle time between them (the window's
// worker): from this call on, the lines it runs leave their release to
// releaseDeferredLineMemory(), which it calls once it has waited a while for the next line.
// Letting go of the hundreds of megabytes a long product worked in takes tens of milliseconds
// and holds up the other threads of the process meanwhile (the system's lock on the address
// space): the next line's answer, short as it may be, paid for it.
void deferLineMemoryRelease();

// The release the lines put off since the last call (deferLineMemoryRelease): what the last
// line did not ask for goes, as its own end would have let it go; nothing when none was put off.
void releaseDeferredLineMemory();

// The pages the C library keeps of freed blocks go back to the system past a few megabytes:
// for a program that let go of much at once (a console cleared). A line's end does so itself.
void releaseFreeHeap();

// A text kept from line to line (the line's copies, a buffer the next line reuses) gives back
// the room it has past its length once that passes a small bound: its length once was that of
// the longest line.
inline void releaseTextSlack(std::string &text) {
    constexpr size_t kKeptSlack = size_t(64) << 10;
    if (text.capacity() - text.size() > kKeptSlack) text.shrink_to_fit();
}

// Measures a line from its start and releases its memory when it goes out of scope.
class LineMemoryScope {
  public:
    LineMemoryScope() : start_(std::chrono::steady_clock::now()) {}
    ~LineMemoryScope() { releaseLineMemory(std::chrono::steady_clock::now() - start_); }
    LineMemoryScope(const LineMemoryScope &) = delete;
    LineMemoryScope &operator=(const LineMemoryScope &) = delete;

  private:
    std::chrono::steady_clock::time_point start_;
};
