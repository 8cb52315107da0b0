// Short lines of every kind, typed one after another into one calculator as a session types
// them (arithmetic, functions, number theory, variables and assignments, modes and precision),
// each beside the line gp reads for the same value. The list ends in the state it starts from,
// so that it can be typed again and again; each answer is the one the line gives there.
#pragma once

#include <array>
#include <string_view>

struct ShortLine {
    std::string_view kind;
    std::string_view line;
    std::string_view answer;
    std::string_view gp;
};

inline constexpr std::array<ShortLine, 25> kShortLines{{
    {"arithmetic", "12345*6789", "83810205\n>> ", "12345*6789"},
    {"arithmetic", "(2+3)*4-5", "15\n>> ", "(2+3)*4-5"},
    {"arithmetic", "1/3+1/6", "0.50000000\n>> ", "1./3+1/6"},
    {"arithmetic", "3.14*2.5", "7.850\n>> ", "3.14*2.5"},
    {"arithmetic", "2^64", "18446744073709551616\n>> ", "2^64"},
    {"functions", "sqrt(2)", "1.41421356", "sqrt(2)"},
    {"functions", "sin(1)", "0.84147098", "sin(1)"},
    {"functions", "exp(1)", "2.71828182", "exp(1)"},
    {"functions", "ln(10)", "2.30258509", "log(10)"},
    {"numbertheory", "lcm(12,18)", "36\n\n------------------------\n\n>> ", "lcm(12,18)"},
    {"numbertheory", "gcd(84,36)", "12", "gcd(84,36)"},
    {"numbertheory", "isprime(97)", "true", "isprime(97)"},
    {"numbertheory", "10!", "3628800\n>> ", "10!"},
    {"numbertheory", "tau(360)", "24", "numdiv(360)"},
    {"numbertheory", "factorise(360)", "out> 2*2*2*3*3*5\n\n------------------------\n\n>> ", "factor(360)"},
    {"variables", "a=5", "5\n--------------------\n>> ", "a=5"},
    {"variables", "a*3+1", "16\n>> ", "a*3+1"},
    {"variables", "b=25", "25\n--------------------\n>> ", "b=25"},
    {"variables", "b-a", "20\n>> ", "b-a"},
    {"modes", ":mode fraction", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n>> ", "default(realprecision,8)"},
    {"modes", "1/3+1/6", "\nout> 1|2\n\n------------------------\n\n\n>> ", "1/3+1/6"},
    {"modes", ":mode numerical", "Switch into numerical calculating mode.\ne.g., 1/2+1/3 will return 0.83333333\n\n>> ", "default(realprecision,8)"},
    {"modes", "setprecision(20)", "20", "default(realprecision,20)"},
    {"modes", "1/7", "0.14285714285714285714\n>> ", "1/7."},
    {"modes", "setprecision(8)", "8", "default(realprecision,8)"},
}};
