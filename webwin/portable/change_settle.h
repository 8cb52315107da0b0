// When changes to a served folder have settled: an editor's save writes a file several times
// (a temporary, a rename, the attributes), and the pages should reload once after the last
// write of such a burst, not once a write. Times are milliseconds of a clock that never goes back.
#pragma once

#include <cstdint>
#include <optional>

namespace webwin {

// No change for this long ends a burst.
inline constexpr uint64_t kSettleQuietMs = 300;
// A folder that never stays quiet (a program writing a log into it) still reloads this often.
inline constexpr uint64_t kSettleLongestMs = 3000;

class ChangeSettle {
public:
    explicit ChangeSettle(uint64_t quietMs = kSettleQuietMs, uint64_t longestMs = kSettleLongestMs);

    // A change was seen at `now`.
    void changed(uint64_t now);
    // How long to wait for a further change before the burst is due; nothing while no change is pending.
    std::optional<uint64_t> waitMs(uint64_t now) const;
    // True once for a pending burst that has been quiet long enough, or has lasted the longest
    // time; the next change then begins a new burst.
    bool due(uint64_t now);

private:
    uint64_t deadline() const;

    uint64_t quiet_;
    uint64_t longest_;
    bool pending_ = false;
    uint64_t first_ = 0;  // the burst's first change
    uint64_t last_ = 0;   // its latest change
};

}  // namespace webwin
