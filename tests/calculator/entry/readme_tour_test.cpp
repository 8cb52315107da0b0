// The calculator lines of README.md's tour, typed into one session as a user types them
// there: each answer must read as the README shows it.
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "readme/tour_rows.h"

namespace {

TEST(ReadmeTour, CalculatorLinesAnswerAsShown) {
    const std::vector<readme_tour::Row> rows = readme_tour::rows(KAVLO_README, "you type");
    ASSERT_GE(rows.size(), 10u) << "the tour's table of calculator lines is missing from " KAVLO_README;
    Calculator calculator;
    calculator.setOperatorChars();
    for (const readme_tour::Row &row : rows) {
        captureStdout([&] { processInputLine(row.typed, calculator); });
        const std::string shown = readme_tour::normaliseShown(shownText(calculator));
        EXPECT_TRUE(readme_tour::matches(row, shown))
            << "README.md line " << row.line << ", typed: " << row.typed << "\nshown:  " << readme_tour::asCell(shown)
            << "\nREADME: " << readme_tour::asCell(row.answer);
    }
}

} // namespace
