// Collatz sequences: halve an even value, take 3x+1 of an odd one, until 1. The sequences
// are shown and appended to the result files CollatzMap.txt and CollatzMaps.txt. Only a
// positive integer reaches 1: any other start value is refused before the first step, as
// the walk and the file would otherwise grow forever.
#include <sstream>
#include <utility>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "working_engine.h"
#include "call_arguments.h"
#include "nat/nat.h"
#include "number_theory/number_routines.h"
#include "number_theory/result_files.h"
#include "routines_internal.h"
#include "stop_request.h"

namespace {

const char *const kLongDashes = "-----------------------------";
const char *const kShortDashes = "---------------";
const char *const kNotPositive = "Error: the start value of a Collatz sequence should be a positive integer.";
// A sequence takes about 7 steps a digit of its start value, and every value is written
// out: the text grows with the square of its length.
constexpr size_t kMaxStartDigits = 1000;
const std::string kTooLong =
    "Error: the start value of a Collatz sequence has at most " + std::to_string(kMaxStartDigits) + " digits.";

// The sequence from `start` down to 1, written to both streams as it is made: the start
// value, then "-->" and each value. Answers the number of steps.
int writeSequence(const std::string &start, std::ostream &a, std::ostream &b) {
    a << start;
    b << start;
    nat::Nat value = nat::from_decimal(start);
    int count = 0;
    for (nat::Nat half; !(value == nat::Nat{1}); count++) {
        engineStopPoint(count);
        if (nat::divmod_small(value, 2, half) == 0) {
            value.swap(half);
        } else {
            nat::mul_small(value, 3);
            nat::add_small(value, 1);
        }
        std::string v = nat::to_decimal(value);
        a << "-->" << v;
        b << "-->" << v;
    }
    return count;
}

// The start value without sign or leading zeros; false with the refusal in `message` for
// anything but a positive integer, or a too long one.
bool startValue(const std::string &n, std::string &digits, std::string &message) {
    if (!positiveIntegerDigits(n, digits)) digits.clear();
    message = digits.empty() ? kNotPositive : digits.size() > kMaxStartDigits ? kTooLong : "";
    return message.empty();
}

// A file's records are appended only once all of them are made: a computation stopped on the
// way leaves the file as it found it, not a record cut short that the next one runs on from
// (and a line stopped after them leaves it so too: see result_files.h).
void appendTo(const std::filesystem::path &folder, const char *name, std::string records) {
    result_files::append(folder / name, std::move(records));
}

// The record of the orbit of `start` in CollatzMaps.txt, its sequence also shown on `screen`.
int writeOrbit(const std::string &start, std::ostream &screen, std::ostream &record) {
    record << kLongDashes << "\n";
    int count = writeSequence(start, screen, record);
    screen << std::endl << std::endl;
    record << "\n\n" << kShortDashes << "\n" << "count: " << count << "\n";
    return count;
}

}  // namespace

int collatz_map(const std::string &n, std::stringstream &out, const std::filesystem::path &folder) {
    out.str("");
    out.clear();
    std::string start, message;
    if (!startValue(n, start, message)) {
        out << message << std::endl;
        return -1;
    }
    std::ostringstream record;
    record << kLongDashes << "\n" << "Collatz(" << start << ")" << "\n";
    out << kLongDashes << std::endl << "Collatz(" << start << ")" << std::endl;
    int count = writeSequence(start, out, record);
    out << "\n\n" << "count: " << count << std::endl << kShortDashes << std::endl;
    record << "\n\ncount: " << count << "\n" << kShortDashes << "\n";
    appendTo(folder, "CollatzMap.txt", std::move(record).str());
    return count;
}

int collatz_orbit_to_file(const std::string &n, std::ostream &screen, const std::filesystem::path &folder) {
    std::string start, message;
    if (!startValue(n, start, message)) {
        screen << message << std::endl;
        return -1;
    }
    std::ostringstream record;
    const int count = writeOrbit(start, screen, record);
    appendTo(folder, "CollatzMaps.txt", std::move(record).str());
    return count;
}

int print_3x1_maps(const std::string &a, const std::string &b, std::ostream &screen,
                   const std::filesystem::path &folder) {
    std::string first, last, message;
    WorkingEngine bn;
    // a last value of digits below the first is the range's fault, 0 too (1 and 0)
    const bool digitsOnly = !b.empty() && isAllDigits(b);
    if (!startValue(a, first, message) ||
        (!(digitsOnly && isLessThan(bn, b, first)) && !startValue(b, last, message))) {
        screen << message << std::endl;
        return -1;
    }
    if (last.empty() || isLessThan(bn, last, first)) {
        screen << b << " is less than " << a << std::endl;
        return -1;
    }
    std::string span = int_subtraction(bn, last, first);
    if (!isLessThan(bn, span, std::to_string(routines::kMaxRangeItems))) {
        screen << "Error: at most " << routines::kMaxRangeItems << " start values at once." << std::endl;
        return -1;
    }
    // the orbits of the range go to the file together
    std::ostringstream records;
    int count = 0;
    for (std::string current = first; isLessOrEqual(bn, current, last); current = addition(bn, current, "1")) {
        engineStopPoint();
        writeOrbit(current, screen, records);
        count++;
    }
    appendTo(folder, "CollatzMaps.txt", std::move(records).str());
    return count;
}
