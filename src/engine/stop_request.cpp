#include "stop_request.h"

std::atomic<bool> engine_stop_flag{false};

namespace {

std::atomic<bool> stopTaken{false};

} // namespace

void requestEngineStop() {
    engine_stop_flag.store(true, std::memory_order_relaxed);
}

void clearEngineStop() {
    engine_stop_flag.store(false, std::memory_order_relaxed);
    stopTaken.store(false, std::memory_order_relaxed);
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
