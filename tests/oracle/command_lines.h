// Lines typed at a calculator whose answers the oracle tests read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"

namespace oracle {

// The text the terminal shows for a line typed at `calculator`.
inline std::string shownFor(Calculator &calculator, const std::string &line) {
    calculator.clearAnswerStreams();
    // the interpreter also copies each answer to the standard output
    ::testing::internal::CaptureStdout();
    processInputLine(line, calculator);
    ::testing::internal::GetCapturedStdout();
    std::string text = calculator.output.str();
    calculator.clearAnswerStreams();
    return text;
}

// A calculator whose precision is above the script attempt's limit, so that every line
// reaches its command handler.
struct CommandLines {
    Calculator calculator;
    CommandLines() {
        calculator.setOperatorChars();
        calculator.core.setPrecision(1001);
    }

    // The text the terminal shows for the typed line.
    std::string shown(const std::string &line) { return shownFor(calculator, line); }

    // The value after `head` in the answer, up to the end of its line; the whole text when
    // the head is missing, so that the mismatch shows it.
    std::string value(const std::string &line, const std::string &head) {
        const std::string text = shown(line);
        const size_t at = head.empty() ? 0 : text.find(head);
        if (at == std::string::npos) return text;
        const size_t from = at + head.size();
        return text.substr(from, text.find('\n', from) - from);
    }
};

}  // namespace oracle
