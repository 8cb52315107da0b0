// The heap a long typed line costs at its peak, beside its length: a 4 MB number typed through
// the window's entry, answered with itself. The line is there before the count opens; what the
// count sees is every copy of it the road makes, the number and its answer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Calculator.h"
#include "counting_allocator.h"
#include "entry/line_entry.h"

namespace {

void BM_TypedLinePeakMemory(benchmark::State &state) {
    const std::string line(size_t(state.range(0)), '7');
    const std::string expected = line + "\n>> ";
    int64_t peak = 0;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto calculator = std::make_unique<Calculator>();
        calculator->setOperatorChars();
        std::string answer, typed = line; // the window hands over its own line, moved
        state.ResumeTiming();
        {
            const HeapPeak count;
            answer = answerInputLine(std::move(typed), *calculator);
            peak = count.peak();
        }
        state.PauseTiming();
        right = right && answer == expected;
        calculator.reset();
        state.ResumeTiming();
    }
    if (!right) state.SkipWithError("the number was not answered with itself");
    state.counters["line_bytes"] = double(line.size());
    state.counters["peak_bytes"] = double(peak);
    state.counters["peak_per_line_byte"] = double(peak) / double(line.size());
}
BENCHMARK(BM_TypedLinePeakMemory)->Arg(int64_t(4) << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
