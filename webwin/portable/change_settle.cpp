#include "change_settle.h"

#include <algorithm>
#include <limits>

namespace webwin {
namespace {

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

ChangeSettle::ChangeSettle(uint64_t quietMs, uint64_t longestMs) : quiet_(quietMs), longest_(longestMs) {}

void ChangeSettle::changed(uint64_t now) {
    if (!pending_) {
        pending_ = true;
        first_ = now;
    }
    // a clock read on another thread may lag a little: a burst's latest change never moves back
    last_ = std::max(last_, now);
}

uint64_t ChangeSettle::deadline() const {
    return std::min(saturatingAdd(last_, quiet_), saturatingAdd(first_, longest_));
}

std::optional<uint64_t> ChangeSettle::waitMs(uint64_t now) const {
    if (!pending_) return std::nullopt;
    const uint64_t end = deadline();
    return end > now ? end - now : 0;
}

bool ChangeSettle::due(uint64_t now) {
    if (!pending_ || now < deadline()) return false;
    pending_ = false;
    first_ = last_ = 0;
    return true;
}

}  // namespace webwin
