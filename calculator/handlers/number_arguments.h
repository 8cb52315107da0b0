// Argument helpers of the number-theory handlers: integer texts in their plain form, values
// of arguments that may be expressions, and listings cut to a readable length.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include "call_arguments.h"

class BigNumber;
class Calculator;
struct BuiltinCommand;

// Whether the command reads numbers from its arguments (the families of number bases,
// divisibility, primes, factors, symbols, factorials, sequences, integer searches and the 24
// game), so that an argument written as an expression of calls is a number to it too.
bool takesNumberArguments(const BuiltinCommand &command);

// The value of an argument that is a numerical expression (10^20, 0-1 for -1, 2^64+1),
// computed as the line computes it, or a refusal of it: a command reads the value, as it reads
// a number typed. Any other argument comes back as it is.
std::string argumentValue(Calculator &calculator, const std::string &argument);
// A whole number reached through rounded quotients ((1/3)*21 is 7.00000000 in decimals) is the
// integer it is exactly: `value`, the argument's value in decimals, becomes it. Left otherwise.
void wholeWhereExact(BigNumber &core, const std::string &argument, std::string &value);
// The same for a command that reads a typed number its own way: a negative number, which reaches
// the handlers as "0-" and the number (the interpreter's rewrite of "-12"), comes back as it is,
// for the command's own reading and its own hint.
std::string commandArgument(Calculator &calculator, const std::string &argument);

// The exact value of an argument written as a number or an expression of numbers (1/3, 25.975,
// 3|12): an integer text or a reduced fraction n|d; false for anything else (a name, a call).
bool exactArgumentValue(Calculator &calculator, const std::string &argument, std::string &exact);

// The rest after the first "(" up to its first ")", which must end it (else the shape
// hint): digits or an expression whose value is a whole number from 0 on (else the hint that
// says which it is not), leading zeros dropped.
bool digitRest(Calculator &calculator, std::string &n, std::ostream &out);

// The rest after the first "(" whose last ")" ends it, that ")" dropped; otherwise the shape
// hint.
bool lastCloseRest(Calculator &calculator, std::string &argument, std::ostream &out);

// An argument that is all digits or a numerical expression (evaluated with its echo into
// the engine's stream) as a positive integer without leading zeros. False, after the hint
// naming the value and the closing, when the value is no positive integer.
bool positiveIntegerValue(Calculator &calculator, const std::string &argument, std::string &value,
                          std::ostream &out);

// The value of `function` at an argument written as an expression of numbers (1/3, 2*exp(1)),
// within one evaluation with guard digits (guard_digits.h), rounded once: the argument is
// computed by the engine's evaluator, or, when it holds calls the evaluator does not know, by
// the script, as the numerical mode computes them (in fraction mode too: calls give values no
// fraction holds). False when the argument is a number, or a fraction n|d or in fraction mode an
// expression of numbers (unless `valueIsNoFraction`: a function such as exp, whose value at a
// fraction is no fraction, takes the argument as the numerical mode computes it), or the
// argument gives no number.
bool functionOfExpression(Calculator &calculator, const std::string &argument,
                          const std::function<std::string(const std::string &)> &function, std::string &answer,
                          bool valueIsNoFraction = false);

// Passes the first `maxLines` lines written through it on to `target` and drops the rest:
// listings whose length grows with the argument stay readable in a terminal.
class LineCappedBuffer : public std::streambuf {
  public:
    LineCappedBuffer(std::ostream &target, size_t maxLines) : target_(target), maxLines_(maxLines) {}
    bool dropped() const { return dropped_; }

  protected:
    int overflow(int c) override;

  private:
    std::ostream &target_;
    size_t maxLines_;
    size_t lines_ = 0;
    bool dropped_ = false;
};

// The line a capped listing ends with when lines were dropped.
void writeCappedNote(std::ostream &out, size_t maxLines);
