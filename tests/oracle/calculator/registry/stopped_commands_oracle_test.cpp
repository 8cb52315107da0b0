// Every command of the registry and every operator in every mode, stopped at a spread of its
// looks (each look of a short line): after the stop, the line typed again and the lines that read
// what a session shares (the variables and matrices, the last answer, the precision and mode,
// the prime table, the constants, the polynomial names, the claims) answer byte for byte as on a
// fresh calculator given the same setup. The lines are drawn as the sweeps draw them
// (command_rows.h, operator_rows.h); a command added to the registry without a row fails here
// too. Scripts that assign keep the statements they finished and nothing of the one stopped;
// precision and mode changes stopped leave the ones they found.
//
// KAVLO_SWEEP_SIZE multiplies the lines drawn and the looks stopped at; KAVLO_ORACLE_SEED draws
// them. KAVLO_STOP_ROW keeps the rows whose line holds its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/stopped_runs.h"
#include "oracle/command_rows.h"
#include "oracle/operator_rows.h"
#include "registry/builtin_commands.h"

namespace {

#ifndef _WIN32

using oracle::Draws;
using oracle::Mode;

// The modes a line is typed in: the sweeps' four and cmd, where expressions skip the script.
enum class Place { Numerical, Fraction, Complex, Polyn, Cmd };
constexpr Place kPlaces[] = {Place::Numerical, Place::Fraction, Place::Complex, Place::Polyn, Place::Cmd};
const char *placeName(Place place) {
    static const char *const kNames[] = {"numerical", "fraction", "complex", "polyn", "cmd"};
    return kNames[int(place)];
}
Place placeOf(Mode mode) {
    static const Place kOf[] = {Place::Numerical, Place::Fraction, Place::Complex, Place::Polyn};
    return kOf[int(mode)];
}

// What a session holds before the line: a number and a matrix variable, a prime table, a claim.
const std::vector<std::string> kShared = {"v=7", "M=[1,2;3,5]", "Primes(60)", ":claim w==3"};

// The lines that read it back after the line, the line itself first.
const std::vector<std::string> kSharedProbes = {
    ":list", ":poly_vars", ":show claim", ":mode", "getprecision()", "p(12)", "exp(1)+v/3", "det(M)*w",
    // the result files, which each run writes in a folder of its own
    "file> CollatzMap.txt", "file> CollatzMaps.txt",
};

std::vector<std::string> placeLines(Place place, int precision) {
    std::vector<std::string> lines;
    if (place != Place::Numerical) lines.push_back(std::string(":mode ") + placeName(place));
    lines.push_back("setprecision(" + std::to_string(precision) + ")");
    return lines;
}

stops::Row rowFor(const std::string &what, Place place, int precision, const std::string &setup,
                  const std::string &typed) {
    stops::Row row;
    row.what = what + " [" + placeName(place) + ", " + std::to_string(precision) + "]";
    row.setup = placeLines(place, precision);
    row.setup.insert(row.setup.end(), kShared.begin(), kShared.end());
    std::istringstream lines(setup);
    for (std::string line; std::getline(lines, line);) row.setup.push_back(line);
    row.typed = typed;
    row.probes = {typed};
    row.probes.insert(row.probes.end(), kSharedProbes.begin(), kSharedProbes.end());
    return row;
}

// The looks of a line to stop it at: all of a short line's, a drawn spread of a long one's.
class Looks {
  public:
    explicit Looks(uint64_t salt) : random_(oracle::rngFor(salt)) {}
    std::vector<uint64_t> operator()(uint64_t n) {
        return stops::looksToStopAt(n, 10 * uint64_t(oracle::sweepSize()), &random_);
    }

  private:
    std::mt19937_64 random_;
};

bool kept(const stops::Row &row) {
    const char *only = std::getenv("KAVLO_STOP_ROW");
    return only == nullptr || row.typed.find(only) != std::string::npos || row.what.find(only) != std::string::npos;
}

void expectRows(const std::vector<stops::Row> &rows, uint64_t salt) {
    Looks looks(salt);
    std::vector<stops::Row> chosen;
    for (const stops::Row &row : rows)
        if (kept(row)) chosen.push_back(row);
    stops::expectEachStopLeavesNothing(chosen, [&](uint64_t n) { return looks(n); });
}

// The sweep's precision; its longest (past the script's limit) only in runs larger than CI's,
// where the time it costs is wanted.
int precisionOf(const oracle::SweepCase &c) {
    return oracle::sweepSize() > 1 || c.precision <= 30 ? c.precision : 30;
}

TEST(StoppedAnywhere, EveryCommandOfTheRegistry) {
    Draws d(95101);
    std::vector<stops::Row> rows;
    for (const BuiltinCommand &command : builtin_commands()) {
        const oracle::commands::Row *found = nullptr;
        for (const oracle::commands::Row &row : oracle::commands::kRows)
            if (row.name == std::string(command.name)) found = &row;
        if (found == nullptr) {
            ADD_FAILURE() << command.name << " has no row to draw its lines from";
            continue;
        }
        for (int i = 0; i < oracle::sweepSize(); i++) {
            const oracle::SweepCase c = oracle::commands::commandCase(d, *found);
            rows.push_back(rowFor(command.name, placeOf(c.mode), precisionOf(c), found->setup, c.typed));
        }
    }
    expectRows(rows, 95102);
}

TEST(StoppedAnywhere, EveryOperatorInEveryMode) {
    Draws d(95103);
    std::vector<stops::Row> rows;
    static const int kPrecisions[] = {8, 30};
    for (int i = 0; i < oracle::sweepSize(); i++)
        for (Place place : kPlaces) {
            for (const oracle::operators::Operator &op : oracle::operators::kOperators) {
                const oracle::Typed a = oracle::drawOf(d, op.left), b = oracle::drawOf(d, op.right);
                std::string typed = oracle::operators::operand(a, op.typed[0] != '^') + op.typed +
                                    oracle::operators::operand(b, false);
                if (d.below(4) == 0) typed = "(" + typed + ")" + (d.below(2) ? "+" : "*") + oracle::drawOf(d, oracle::kSmall).typed;
                rows.push_back(rowFor(op.typed, place, kPrecisions[d.below(2)], "", typed));
            }
            const oracle::Typed a = oracle::drawOf(d, oracle::kZero | oracle::kOne | oracle::kSmall | oracle::kDecimal);
            rows.push_back(rowFor("!", place, kPrecisions[d.below(2)], "", oracle::operators::operand(a, false) + "!"));
            // polynomials in x, where the mode reads them
            if (place != Place::Polyn && place != Place::Cmd) continue;
            for (const char *op : {"+", "-", "*"}) {
                const oracle::Typed p = oracle::operators::polynomial(d), q = oracle::operators::polynomial(d);
                rows.push_back(rowFor(std::string("polynomial ") + op, place, 8, "",
                                      "(" + p.typed + ")" + op + "(" + q.typed + ")"));
            }
            rows.push_back(rowFor("polynomial ^", place, 8, "",
                                  "(" + oracle::operators::polynomial(d).typed + ")^" + std::to_string(d.between(0, 9))));
        }
    expectRows(rows, 95104);
}

// Lines whose cost grows with their operands, so that a stop lands inside the operation and not
// only at its door; and the assignments of their values, which must keep the value they replace.
TEST(StoppedAnywhere, LongOperationsAndTheirAssignments) {
    std::vector<stops::Row> rows;
    const struct {
        Place place;
        const char *typed;
    } kLines[] = {
        {Place::Numerical, "3^20000-3^19999"},
        {Place::Numerical, "2^3000/7^900"},
        {Place::Fraction, "2^3000/7^900+1/3"},
        {Place::Complex, "(3+4i)^400"},
        {Place::Cmd, "3^20000 mod 1000003"},
        {Place::Polyn, "(x+2)^40*(x-1)^30"},
        {Place::Polyn, "(x+y+1)^9"},
        {Place::Numerical, "v=3^20000-v"},
        {Place::Fraction, "v=2^300/3^200+v"},
        {Place::Numerical, "M=[2^900,1;3,5^400]"},
        {Place::Numerical, "N=M^30"},
        {Place::Numerical, "M=M^30"},
        {Place::Polyn, "P=(x+y+1)^9"},
        {Place::Numerical, "v=factorial(3000)"},
        {Place::Numerical, "v=p(40)*pi()"},
        {Place::Numerical, "inv([2^300,1,2;3,5^200,7;1,1,1])"},
        {Place::Numerical, "QR([2^300,1;3,5])"},
        {Place::Numerical, "symbol(a:3^20000,b:2)"},
        {Place::Numerical, "Primes(300000)"},
        {Place::Numerical, "goldbach(200000)"},
        {Place::Numerical, "factorial(5000)"},
        {Place::Numerical, "transform(M,r1+r2*3)"},
        {Place::Polyn, "Gcd((x^3-1)*(x^20+x+1),(x^3-1)*(x^17+2))"},
        {Place::Numerical, "Collatz(2^200+1)"},
        {Place::Numerical, "print3x1Maps(25,40)"},
    };
    for (const auto &line : kLines) rows.push_back(rowFor("long line", line.place, 30, "", line.typed));
    expectRows(rows, 95105);
}

// Settings changed by a stopped line: the precision and the mode stay those the line found.
TEST(StoppedAnywhere, PrecisionAndModeChanges) {
    std::vector<stops::Row> rows;
    const struct {
        Place place;
        int precision;
        const char *typed;
    } kLines[] = {
        {Place::Numerical, 30, "setprecision(3000)"},   {Place::Numerical, 3000, "setprecision(8)"},
        {Place::Fraction, 30, "setprecision(1001)"},    {Place::Numerical, 30, "setprecision(2^3)"},
        {Place::Numerical, 30, ":mode fraction"},       {Place::Fraction, 30, ":mode numerical"},
        {Place::Numerical, 30, ":mode polyn"},          {Place::Polyn, 30, ":mode polyn=off"},
        {Place::Numerical, 30, ":mode complex"},        {Place::Complex, 30, ":mode complex=off"},
        {Place::Numerical, 30, ":mode cmd"},            {Place::Cmd, 30, ":mode cmd=off"},
        {Place::Numerical, 30, ":expand on"},
    };
    for (const auto &line : kLines) {
        stops::Row row = rowFor("setting", line.place, line.precision, "", line.typed);
        row.probes.insert(row.probes.end(), {"1/7", "pi()", "(x+1)^2", "2^100"});
        rows.push_back(row);
    }
    // a script file run by a mode change: what it assigns lives in its own machine
    oracle::ScratchFolder scratch;
    const std::string file = (scratch.folder / "assigns.kf").string();
    std::ofstream(file) << "var f = 3^20000 - 3^19999;\nvar g = f - 1;\nprint g - f;\n";
    rows.push_back(rowFor("setting", Place::Numerical, 30, "", ":mode kscript=" + file));
    expectRows(rows, 95106);
}

// A script of assignments stopped keeps those it finished and nothing of the one it was in: each
// name holds its old value or the whole new one, as after the statements before the stop alone.
TEST(StoppedAnywhere, ScriptsThatAssign) {
    struct Script {
        std::vector<std::string> setup, statements, probes;
    };
    const std::vector<Script> kScripts = {
        {{"script> var s = 5;"},
         {"var a = 3^4000 - 3^3999;", "s = a - s;", "var b = s * a;", "s = b / 7;", "var c = [a, b];"},
         {"script> print s;", "script> print a - 3^4000;", "script> print b - s;", "script> print c;"}},
        {{"script> var n = 2;"},
         {"fun f(k) { if (k < 2) return 1; return k * f(k - 1); }", "n = f(300);", "var m = n - f(299);"},
         {"script> print n;", "script> print m;", "script> print f(5);"}},
        {{"script> var q = 1;"},
         {"class P { init(k) { this.k = k; } big() { return this.k ^ 3000; } }", "var o = P(7);",
          "q = o.big();", "o.k = q;"},
         {"script> print q;", "script> print o.k;", "script> print P(2).big() - 2^3000;"}},
    };
    std::vector<stops::Row> rows;
    for (const Script &script : kScripts) {
        stops::Row row;
        row.what = "script";
        row.setup = {"v=7"};
        row.setup.insert(row.setup.end(), script.setup.begin(), script.setup.end());
        std::string typed;
        for (const std::string &statement : script.statements) {
            if (!typed.empty()) row.partial.push_back(stops::kScriptLine + typed);
            typed += (typed.empty() ? "" : " ") + statement;
        }
        row.typed = stops::kScriptLine + typed;
        row.probes = script.probes;
        row.probes.insert(row.probes.end(), {"v", "script> print 1+2;"});
        rows.push_back(row);
    }
    expectRows(rows, 95107);
}

#endif

} // namespace
