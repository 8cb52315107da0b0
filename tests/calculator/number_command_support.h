// The answer texts of the number-theory command transcripts, spelled once.
#pragma once

#include <optional>
#include <string>

#include "handler_test_support.h"

namespace numbers {
using handler_texts::answer;
using handler_texts::closing;
using handler_texts::hint;
using handler_texts::shapeHint;
// The closing without its first line end, after text that ends with one.
inline const std::string closingBlock = "\n" + texts::rule + "\n\n" + texts::prompt;

// A calculator whose lines reach the command handlers (the script's natives, which answer
// some of these names first, unbound: HandlerRoad), at kHandlerPrecision; or, given another
// precision, one whose lines take the script's road first as typed lines do.
struct HandlerCalculator {
    Calculator calculator;
    std::optional<HandlerRoad> road;
    explicit HandlerCalculator(int precision = kHandlerPrecision) {
        calculator.setOperatorChars();
        calculator.core.setPrecision(precision);
        if (precision == kHandlerPrecision) road.emplace(calculator);
    }
};
} // namespace numbers
