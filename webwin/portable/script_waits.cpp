/*
 * Keeps a fixed ring of script ids, each tying a waiting caller's buffer to the page its script
 * went to: wait hands an id out, answer fills it once, outcome reports it and release frees it.
 */
#include "script_waits.h"

#include "packets.h"

namespace webwin {

ScriptWaits::ScriptWaits(size_t size, size_t next) : waits_(size), next_(size == 0 ? 0 : next % size) {}

std::optional<uint16_t> ScriptWaits::wait(ScriptTarget target, char *buffer, size_t size) {
    for (size_t step = 0; step < waits_.size(); ++step) {
        const size_t id = next_;
        // The cursor moves past taken ids too: with size 4, next 2 and id 2 taken, id 3 is given
        // and the next search starts at 0.
        next_ = (next_ + 1) % waits_.size();
        if (waits_[id].used) continue;
        waits_[id] = Wait{true, {}, target, buffer, size};
        return static_cast<uint16_t>(id);
    }
    return std::nullopt;
}

bool ScriptWaits::answer(uint16_t id, ScriptTarget from, bool error, std::string_view result) {
    if (id >= waits_.size()) return false;
    Wait &wait = waits_[id];
    // A done outcome keeps the first answer; later ones are refused.
    if (!wait.used || wait.outcome.done || !(wait.target == from)) return false;
    copyCut(wait.buffer, wait.size, result);
    wait.outcome = {true, error};
    return true;
}

ScriptWaits::Outcome ScriptWaits::outcome(uint16_t id) const {
    return id < waits_.size() && waits_[id].used ? waits_[id].outcome : Outcome();
}

void ScriptWaits::release(uint16_t id) {
    if (id < waits_.size()) waits_[id] = Wait();
}

}  // namespace webwin
