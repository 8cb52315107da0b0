// Engines made for a step of a computation. A step that makes an engine of its own computes at
// the precision of the computation it belongs to, never at the default one: a coefficient read
// during a line at setprecision(30) is read to 30 decimals.
//
// The computation that runs on a thread names its engine for the time it runs (the calculator's
// line, every evaluation of an infix text); an engine made below it, by code that was handed no
// engine, takes that engine's precision as it stands then, as a numeric library keeps its
// default precision per thread. Outside every computation the default precision holds.
#pragma once

#include <cstdint>

#include "BigNumber.h"

// The precision of the innermost computation running on this thread, or the default one.
int32_t running_precision();

// Names `engine` as the one whose computation runs on this thread until the scope ends; scopes
// nest, the innermost one counts.
class RunningEngineScope {
public:
    explicit RunningEngineScope(const BigNumber &engine);
    ~RunningEngineScope();
    RunningEngineScope(const RunningEngineScope &) = delete;
    RunningEngineScope &operator=(const RunningEngineScope &) = delete;

private:
    const BigNumber *previous;
};

// An engine for one step: at the running computation's precision in mode 0, or at the
// precision and mode given.
class WorkingEngine : public BigNumber {
public:
    WorkingEngine() { setPrecision(running_precision()); }
    WorkingEngine(int32_t precision, int32_t modeWord) {
        setPrecision(precision);
        setMode(modeWord);
    }
};
