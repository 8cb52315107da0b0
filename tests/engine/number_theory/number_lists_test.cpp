/*
 * Checks how item lists are cut at a separator and expanded. `splitAtChar` only cuts, while
 * `expandItemList` also evaluates each item and unrolls "..." ranges, printing its refusals to the
 * engine's stream.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "number_theory/number_theory.h"

namespace {

// Brackets each item so that empty items and their positions show in the joined text.
std::string joined(const std::vector<std::string> &list) {
    std::string text;
    for (auto &item : list) text += (text.empty() ? "" : " ") + std::string("[") + item + "]";
    return text;
}

}  // namespace

TEST(NumberLists, SplitAtChar) {
    struct {
        const char *text, *items;
    } cases[] = {
        {",a,b", "[] [a] [b]"}, {"a,,b", "[a] [] [b]"}, {"a,", "[a] []"}, {"abc", "[abc]"}, {"1,2", "[1] [2]"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        std::vector<std::string> list;
        // Empty fields before, between and after separators are kept as empty items.
        EXPECT_TRUE(splitAtChar(bn, c.text, list, ','));
        EXPECT_EQ(joined(list), c.items) << c.text;
    }
    std::vector<std::string> untouched{"keep"};
    // An empty text returns false and keeps the list's old contents.
    EXPECT_FALSE(splitAtChar(bn, "", untouched, ','));
    EXPECT_EQ(joined(untouched), "[keep]");
}

// "a,b,...,c" steps by b-a until the next value would pass c; "1,3,..,6" gives 1, 3, 5 and stops
// before 7. When the step is zero, or with three leading terms of constant ratio, the last number
// acts as a count: "5,5,...,3" gives three items and "1,2,4,...,5" gives five. Three terms that
// fit neither pattern are refused.
TEST(NumberLists, RangesAndExpressions) {
    struct {
        const char *text;
        bool ok;
        const char *items, *message;
    } cases[] = {
        {"1,2,...,10", true, "[1] [2] [3] [4] [5] [6] [7] [8] [9] [10]", ""},
        {"10,9,...,1", true, "[10] [9] [8] [7] [6] [5] [4] [3] [2] [1]", ""},
        {"1,2,3,...,5", true, "[1] [2] [3] [4] [5]", ""},
        {"1,3,..,6", true, "[1] [3] [5]", ""},  // 6 is passed without being met
        {"1,1.5,...,3", true, "[1] [1.5] [2.0] [2.5] [3]", ""},  // met by value
        {"5,5,...,3", true, "[5] [5] [5]", ""},
        {"5,5,...,-3", false, "", "Error> The last number -3 should be positive.\n"},
        {"1,2,...,0", false, "", "The last item 0 is less than the first item 1.\n"},
        {"3,2,...,5", false, "", "The last item 5 is greater than the first item 3.\n"},
        {"4,5,...,4", true, "[4]", ""},
        {"1,2,4,...,5", true, "[1] [2] [4] [8] [16]", ""},
        {"2,4,8,...,5", true, "[2] [4] [8] [16] [32]", ""},
        {"0,2,5,...,9", false, "", ""},
        {"1,2,5,...,9", false, "", ""},
        {"1,...,5", false, "", ""},
        {"1,2,...,5,6", false, "", ""},
        {"1,x", false, "", ""},
        {"2^3,5", true, "[8] [5]", ""},
        {"7", true, "[7]", ""},
        {"x", true, "[x]", ""},  // no separator: taken as it is
        {"1,2,...,y", false, "", ""},
        {"1,1/0,...,5", false, "", ""},  // a bound that is no number
        {"2,2,...,2.5", true, "[2] [2] [2]", ""},
    };
    for (auto &c : cases) {
        BigNumber bn;
        std::vector<std::string> list;
        EXPECT_EQ(expandItemList(bn, c.text, list, ','), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(joined(list), c.items) << c.text;
        }
        // Refusals that name a cause print it to the engine's stream; the others print nothing.
        EXPECT_EQ(bn.outStream.str(), c.message) << c.text;
    }
    BigNumber fractions;
    // In mode 1, expression items come back wrapped in parentheses.
    fractions.setMode(1);
    std::vector<std::string> list;
    EXPECT_TRUE(expandItemList(fractions, "2^3,5", list, ','));
    EXPECT_EQ(joined(list), "[(2^3)] [5]");
    EXPECT_FALSE(expandItemList(fractions, "", list, ','));
}

TEST(NumberLists, HugeRangesAreRefused) {
    const char *message = "Error> A list is limited to 1000000 items and 67108864 characters.\n";
    // Each of these would produce more items than the list limit, so the message is printed and
    // false is returned.
    for (const char *text : {"1,2,...,100000000000", "7,7,...,1000000000000", "2,4,8,...,100000000"}) {
        BigNumber bn;
        std::vector<std::string> list;
        EXPECT_FALSE(expandItemList(bn, text, list, ',')) << text;
        EXPECT_EQ(bn.outStream.str(), message) << text;
    }
}
