// fuzz-links: webwin_portable
// The settle rule of a watched folder, driven by any sequence of changes and waits: a reload
// comes only for a change not yet reloaded, never before the burst has been quiet or has lasted
// its longest time, never later than that either, and the wait it asks for ends exactly there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "portable/change_settle.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using webwin::ChangeSettle;
    const uint64_t quiet = 1 + (size > 0 ? data[0] % 50 : 0);
    const uint64_t longest = quiet + (size > 1 ? data[1] % 200 : 0);
    ChangeSettle settle(quiet, longest);
    // a start near the end of the clock's range now and then, where sums would wrap
    uint64_t now = size > 2 && data[2] == 0xFF ? std::numeric_limits<uint64_t>::max() - 1000 : 0;
    bool pending = false;
    uint64_t first = 0;
    uint64_t last = 0;
    for (size_t i = 3; i + 1 < size; i += 2) {
        const uint64_t step = data[i + 1];
        const auto wait = settle.waitMs(now);
        require(wait.has_value() == pending);
        switch (data[i] % 3) {
            case 0:  // a change after a while
                now = now > std::numeric_limits<uint64_t>::max() - step ? now : now + step;
                settle.changed(now);
                if (!pending) first = now;
                pending = true;
                last = now;
                break;
            case 1:  // the monitor's wait runs out
                if (wait) now = now > std::numeric_limits<uint64_t>::max() - *wait ? now : now + *wait;
                break;
            default:  // the monitor looks again after some other wake-up
                now = now > std::numeric_limits<uint64_t>::max() - step ? now : now + step;
                break;
        }
        const bool quietEnough = now - last >= quiet;
        const bool longEnough = now - first >= longest;
        const bool due = settle.due(now);
        require(due == (pending && (quietEnough || longEnough ||
                                    now == std::numeric_limits<uint64_t>::max())));
        if (due) pending = false;
    }
    return 0;
}
