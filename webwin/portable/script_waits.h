// The callers waiting for the answers of scripts run in pages, by script id. An id stays taken
// until its caller stops waiting, so a caller never shares its id with a newer one, and only the
// page the script went to can answer it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace webwin {

// The page a script went to: its window, and its connection's table index and serial.
struct ScriptTarget {
    size_t window = 0;
    size_t connection = 0;
    uint64_t serial = 0;
    bool operator==(const ScriptTarget &) const = default;
};

class ScriptWaits {
public:
    // Ids 0 ... size - 1 (size at most 65,535), handed out going round from `next`.
    explicit ScriptWaits(size_t size, size_t next = 0);

    // Registers a caller's buffer under the next id nobody waits on; nothing when all are taken.
    std::optional<uint16_t> wait(ScriptTarget target, char *buffer, size_t size);
    // A page's answer: kept (cut to the buffer and terminated) only when that page was asked
    // and its caller still waits for a first answer.
    bool answer(uint16_t id, ScriptTarget from, bool error, std::string_view result);

    struct Outcome {
        bool done = false;
        bool error = false;
    };
    Outcome outcome(uint16_t id) const;
    // The caller stops waiting; a later answer to the id finds nobody.
    void release(uint16_t id);

private:
    struct Wait {
        bool used = false;
        Outcome outcome;
        ScriptTarget target;
        char *buffer = nullptr;
        size_t size = 0;
    };
    std::vector<Wait> waits_;
    size_t next_;
};

}  // namespace webwin
