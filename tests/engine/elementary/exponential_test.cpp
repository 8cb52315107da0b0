#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "elementary/elementary.h"

TEST(Exponential, BothForms) {
    struct {
        const char *x;
        int precision;
        const char *value;  // of both forms alike
    } cases[] = {
        {"1", 8, "2.71828182"},    // the stored digits, cut
        {"0", 8, "1"},
        {"+0", 8, "1"},
        {"-0", 8, "1"},
        {"", 8, "1"},
        {"-1", 8, "0.36787944"},
        {"2", 8, "7.38905610"},      // rounded to the precision
        {"3", 8, "20.08553692"},
        {"0.5", 8, "1.64872127"},    // a decimal as a whole number
        {"1.0", 8, "2.71828182"},    // e itself, however 1 is written
        {"+01.00", 8, "2.71828182"},
        {"1.5", 8, "4.48168907"},
        {"-1.0", 8, "0.36787944"},
        {"-0.5", 8, "0.60653066"},
        {"0.001", 8, "1.00100050"},
        {"00", 8, "1.00000000"},
        {"0.0", 8, "1.00000000"},
        {"-0.0", 8, "1"},
        {"--2", 8, "7.38905610"},
        {"+2.5", 8, "12.18249396"},
        {"+2", 8, "7.38905610"},  // a '+' is read as the number it stands before
        {"1", 0, "2"},
        {"2", 1, "7.4"},
        {"200", 8,  // a fixed number of series terms was 92% off
         "722597376812574925817747704218930569735687442852731928403269789123221909361473891661561.92658906"},
        {"-1000000", 8, "0.00000000"},
        {"1/2", 8, "Error"},
        {"x", 8, "Error"},
        {"-x", 8, "Error"},
        {"Inf", 8, "Error"},
        {"-Inf", 8, "Error"},
        {"1e5", 8, "Error"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        bn.setPrecision(c.precision);
        EXPECT_EQ(exponential(bn, c.x), c.value) << c.x << " at " << c.precision;
        EXPECT_EQ(exponentialValue(bn, c.x), c.value) << c.x << " at " << c.precision;
    }
}

// One number, one answer: every text of 1 gives e cut to the precision, in both forms.
TEST(Exponential, EveryTextOfOneIsE) {
    BigNumber bn;
    for (int p : {0, 1, 8, 20, 300}) {
        bn.setPrecision(p);
        const std::string e = exponential(bn, "1");
        for (const char *written : {"1.0", "+1", "01", "+001.000"}) {
            EXPECT_EQ(exponential(bn, written), e) << written << " at " << p;
            EXPECT_EQ(exponentialValue(bn, written), e) << written << " at " << p;
        }
    }
}

TEST(Exponential, AnswersTooLongToWrite) {
    BigNumber bn;
    EXPECT_EQ(exponential(bn, "1000000"), "Error> exp(1000000) would have more than 120000 digits.");
    EXPECT_EQ(exponentialValue(bn, "12345678901234567890.5"),
              "Error> exp(12345678901234567890.5) would have more than 120000 digits.");
    EXPECT_EQ(exponential(bn, "--1000000"), "Error> exp(--1000000) would have more than 120000 digits.");
    EXPECT_EQ(exponential(bn, "276400"), "Error> exp(276400) would have more than 120000 digits.");
    bn.setPrecision(100001);
    EXPECT_EQ(exponential(bn, "2"), "Error> exp is computed to at most 100000 decimals.");
}
