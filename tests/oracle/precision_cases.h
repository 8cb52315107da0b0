// Shown values against PARI/GP, decimal by decimal: what the README's Limits promise. A value
// that is rounded must lie within half a unit of its last shown decimal of the true value, a tie
// going away from zero; one that is cut (exp(1), pi()) must be the true value cut there; a value
// shown whole is the true value itself. gp computes the truth 50 digits past the precision and
// takes every shown decimal as its exact fraction.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "oracle/oracle_support.h"

namespace oracle {

inline bool isComplexText(const std::string &shown) { return !shown.empty() && shown.back() == 'i'; }

// The parts of a complex value written a+bi, bi or i: "" for a real part not written, and the
// coefficient of i with its sign ("+", "-" or nothing for 1).
inline void complexPartsOf(const std::string &shown, std::string &re, std::string &im) {
    const std::string body = shown.substr(0, shown.size() - 1);
    size_t sign = body.find_last_of("+-");
    if (sign == 0 || sign == std::string::npos) sign = 0;
    re = body.substr(0, sign);
    im = body.substr(sign);
}

// A gp expression for a shown value: a real number, or a complex one written a+bi, bi or i.
inline std::string gpValue(const std::string &shown) {
    if (!isComplexText(shown)) return shown;
    std::string re, im;
    complexPartsOf(shown, re, im);
    if (im.empty() || im == "+" || im == "-") im += "1";
    return (re.empty() ? "0" : re) + "+(" + im + ")*I";
}

inline size_t decimalsOf(const std::string &number) {
    size_t point = number.find('.');
    if (point == std::string::npos) return 0;
    size_t end = number.find_first_not_of("0123456789", point + 1);
    return (end == std::string::npos ? number.size() : end) - point - 1;
}

// The decimals of every number a shown value holds (one, or the two parts of a complex one).
inline std::vector<size_t> decimalCounts(const std::string &shown) {
    std::vector<size_t> counts;
    for (size_t i = 0; i < shown.size();) {
        size_t end = shown.find_first_not_of("0123456789.", i);
        if (end == std::string::npos) end = shown.size();
        if (end > i) counts.push_back(decimalsOf(shown.substr(i, end - i)));
        i = end + 1;
    }
    return counts;
}

// The expression with each decimal written as gp's exact fraction (2.5 as (25/10)), so that gp
// computes an exact answer exactly.
inline std::string exactDecimals(const std::string &expression) {
    std::string out;
    for (size_t i = 0; i < expression.size();) {
        size_t end = expression.find_first_not_of("0123456789.", i);
        if (end == std::string::npos) end = expression.size();
        if (end == i) {
            out += expression[i++];
            continue;
        }
        const std::string number = expression.substr(i, end - i);
        const size_t point = number.find('.');
        if (point == std::string::npos)
            out += number;
        else
            out += "(" + number.substr(0, point) + number.substr(point + 1) + "/1" +
                   std::string(number.size() - point - 1, '0') + ")";
        i = end;
    }
    return out;
}

// Digits before the point of the largest number in a shown value: gp must carry as many more.
inline size_t integerDigits(const std::string &shown) {
    size_t most = 0;
    for (size_t i = 0; i < shown.size();) {
        size_t end = shown.find_first_not_of("0123456789", i);
        if (end == std::string::npos) end = shown.size();
        if (end > i && (end == shown.size() || shown[end] != '.' || i == 0 || shown[i - 1] != '.'))
            most = std::max(most, end - i);
        i = end + 1;
    }
    return most;
}

inline bool isNumberText(const std::string &shown) {
    return !shown.empty() && shown.find_first_not_of("0123456789.+-i") == std::string::npos;
}

enum class LastDigit { Rounded, Cut };

// The cases of one class, checked in one run of gp. For a value, and for each part of a complex
// one, gp prints 2 when the shown value is the true one, 1 when it is the true one rounded (or
// cut) at its last decimal, 0 otherwise. A rounded number has the precision's decimals.
struct PrecisionCases {
    std::vector<std::string> labels, shown;
    std::vector<int> precisions;
    std::string program = "default(colors, \"no\");\n"
                          // s shown, t true, p decimals, c cut: 2 the value itself, 1 right, 0 wrong
                          "kr(s, t, p, c) = my(d = s - t, e = 10^-(p + 45), h = 10^-p / 2);"
                          " if(abs(d) <= e, return(2));"
                          " if(c, return(if(t >= 0, d <= e && -d < 2 * h - e, d >= -e && d < 2 * h - e)));"
                          " if(abs(d) < h - e, return(1));"
                          " abs(abs(d) - h) <= e && abs(s) > abs(t);\n"
                          "kc(s, t, p, c) = min(kr(real(s), real(t), p, c), kr(imag(s), imag(t), p, c));\n";

    void add(const std::string &line, int precision, const std::string &value, const std::string &gpTruth,
             LastDigit last = LastDigit::Rounded) {
        labels.push_back(line + " at " + std::to_string(precision) + " shows " + value.substr(0, 200));
        shown.push_back(value);
        precisions.push_back(precision);
        if (!isNumberText(value)) {
            program += "print(-1);\n";
            return;
        }
        const std::string p = std::to_string(precision);
        const size_t digits = size_t(precision) + 60 + integerDigits(value);
        const std::string s = exactDecimals(gpValue(value)), t = exactDecimals(gpTruth);
        const std::string tail = ", " + p + ", " + (last == LastDigit::Cut ? "1" : "0") + ")";
        program += "default(realprecision, " + std::to_string(digits) + "); ";
        if (isComplexText(value))  // each part on its own: one may be exact, the other rounded
            program += "print(kr(real(" + s + "), real(" + t + ")" + tail + ", \" \", kr(imag(" + s + "), imag(" + t +
                       ")" + tail + ");\n";
        else
            program += "print(kc(" + s + ", " + t + tail + ");\n";
    }

    void check() const {
        std::vector<std::string> lines = runGp(program);
        ASSERT_EQ(lines.size(), labels.size()) << (lines.empty() ? "gp gave no answer" : lines.back());
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_NE(lines[i], "-1") << "no number: " << labels[i];
            // a real value, or the real and the imaginary part of a complex one
            std::vector<std::string> codes = {lines[i]}, parts = {shown[i]};
            if (isComplexText(shown[i]) && lines[i].size() == 3) {
                codes = {lines[i].substr(0, 1), lines[i].substr(2)};
                parts.resize(2);
                complexPartsOf(shown[i], parts[0], parts[1]);
            }
            for (size_t k = 0; k < codes.size(); k++) {
                EXPECT_NE(codes[k], "0") << "a wrong decimal: " << labels[i];
                if (codes[k] != "1") continue;
                for (size_t count : decimalCounts(parts[k]))
                    EXPECT_EQ(count, size_t(precisions[i])) << "the precision's decimals: " << labels[i];
            }
        }
    }
};

}  // namespace oracle
