/*
 * Tracks, per thread, the engine being evaluated so running_precision reports its precision; each
 * scope installs an engine and restores the previous one when it ends, so nested scopes unwind in
 * order.
 */
#include "working_engine.h"

namespace {
thread_local const BigNumber *running = nullptr;
}

int32_t running_precision() {
    // With no engine running, the precision of a default-built engine, computed once on first
    // call.
    static const int32_t defaultPrecision = BigNumber().getPrecision();
    return running != nullptr ? running->getPrecision() : defaultPrecision;
}

RunningEngineScope::RunningEngineScope(const BigNumber &engine) : previous(running) { running = &engine; }

RunningEngineScope::~RunningEngineScope() { running = previous; }
