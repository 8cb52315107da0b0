// The short lines of short_lines.h typed into one calculator: `show` types each once and
// prints its answer, `gp` prints the gp vector of their peers (bench/compare-gp reads it), and
// `<kind|index|all> <rounds>` types the lines of that kind (or the one line) (after the list once, which sets up the
// variables), `rounds` times over, for callgrind: the instructions of a line are the difference
// between two round counts over the difference in lines.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../short_lines.h"
#include "Calculator.h"
#include "entry/line_entry.h"

namespace {

void printEscaped(std::string_view text) {
    for (const char c : text) {
        if (c == '\n') std::fputs("\\n", stdout);
        else if (c == '"' || c == '\\') std::printf("\\%c", c);
        else std::putchar(c);
    }
}

} // namespace

int main(int argc, char **argv) {
    const std::string what = argc >= 2 ? argv[1] : "";
    if (what == "gp") {
        std::fputs("[", stdout);
        for (size_t k = 0; k < kShortLines.size(); k++) {
            std::fputs(k ? ", \"" : "\"", stdout);
            printEscaped(kShortLines[k].gp);
            std::fputs("\"", stdout);
        }
        std::fputs("]\n", stdout);
        return 0;
    }
    Calculator calculator;
    calculator.setOperatorChars();
    if (what == "show") {
        int wrong = 0;
        for (const ShortLine &line : kShortLines) {
            const std::string answer = answerInputLine(std::string(line.line), calculator);
            std::printf("%s | %s | ", std::string(line.kind).c_str(), std::string(line.line).c_str());
            printEscaped(answer);
            std::puts(answer == line.answer ? "" : "   <- not the listed answer");
            wrong += answer != line.answer;
        }
        return wrong == 0 ? 0 : 1;
    }
    if (argc != 3 || std::atoi(argv[2]) < 0) {
        std::fprintf(stderr, "usage: bench_short_lines show | gp | <kind|index|all> <rounds>\n");
        return 2;
    }
    for (const ShortLine &line : kShortLines) answerInputLine(std::string(line.line), calculator);
    std::vector<std::string> chosen;
    for (const ShortLine &line : kShortLines)
        if (what == "all" || line.kind == what || what == std::to_string(&line - kShortLines.data()))
            chosen.emplace_back(line.line);
    size_t typed = 0;
    for (int round = std::atoi(argv[2]); round > 0; round--)
        for (const std::string &line : chosen) {
            answerInputLine(line, calculator);
            typed++;
        }
    std::printf("%zu lines\n", typed);
    return 0;
}
