/*
 * Holds the engine's stop request: a flag the computation checks, an optional count of looks to
 * let pass before the stop acts, and a note that a stop was actually thrown.
 */
#include "stop_request.h"

std::atomic<bool> engine_stop_flag{false};

namespace {

std::atomic<bool> stopTaken{false};
// A counted request: the looks still to pass, and those passed.
std::atomic<uint64_t> looksToPass{0};
std::atomic<uint64_t> looksPassed{0};

} // namespace

void requestEngineStop() {
    engine_stop_flag.store(true, std::memory_order_relaxed);
}

// Also resets the count and the taken note, so a later request starts fresh.
void clearEngineStop() {
    engine_stop_flag.store(false, std::memory_order_relaxed);
    looksToPass.store(0, std::memory_order_relaxed);
    looksPassed.store(0, std::memory_order_relaxed);
    stopTaken.store(false, std::memory_order_relaxed);
}

// Look n lets n-1 looks pass; look 0 or 1 acts at the first.
void requestEngineStopAtLook(uint64_t look) {
    looksToPass.store(look > 0 ? look - 1 : 0, std::memory_order_relaxed);
    looksPassed.store(0, std::memory_order_relaxed);
    engine_stop_flag.store(true, std::memory_order_relaxed);
}

uint64_t engineStopLooksPassed() {
    return looksPassed.load(std::memory_order_relaxed);
}

// Each call with looks remaining uses one up and returns false; after that, every call returns
// true.
bool engineStopActsNow() {
    if (looksToPass.load(std::memory_order_relaxed) == 0) return true;
    looksToPass.fetch_sub(1, std::memory_order_relaxed);
    looksPassed.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool engineStopTaken() {
    return stopTaken.load(std::memory_order_relaxed);
}

void noteEngineStopTaken() {
    stopTaken.store(true, std::memory_order_relaxed);
}

void throwEngineStopped() {
    noteEngineStopTaken();
    throw EngineStopped{};
}
