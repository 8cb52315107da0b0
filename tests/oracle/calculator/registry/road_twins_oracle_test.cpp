// Twin roads: a line the sweeps type is typed again by the roads they never take, and the
// twins must agree in value with it. A wider precision (1001 digits beside 1000): the answer
// rounded or cut at the narrower precision is the other's, and both refuse or both answer. The
// cmd mode, where an expression skips the script and goes to the evaluator. Blanks around the
// arguments and operators, removed from the typed line (deleteblank "y") or kept for the handlers
// that read it (deleteblank "n"). Every twin is also put to PARI/GP (sweep_cases.h), which says
// which of two disagreeing roads is wrong.
//
// The size of a run follows the sweeps' KAVLO_SWEEP_SIZE; the seed KAVLO_ORACLE_SEED.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "mode_word.h"
#include "oracle/command_rows.h"
#include "oracle/operator_rows.h"

using namespace oracle;

namespace {

// A road a line is typed by.
struct Road {
    const char *name;
    int precision;  // 0: the line's own
    bool cmd, blanks, keepBlanks;
};

// The line's own road first: its twins are compared with it.
const Road kOwnRoad = {"own", 0, false, false, false};
const Road kTwinRoads[] = {
    {"precision 1001", 1001, false, false, false},
    {"cmd mode", 0, true, false, false},
    {"blanks removed", 0, false, true, false},
    {"blanks kept", 0, false, true, true},
};
const Road &kWider = kTwinRoads[0];

// The line with a blank on each side of every operator and comma, inside every bracket: the
// text of a matrix literal is left as typed (a blank parts its cells), and so are a name's "("
// and a number's sign, digits and point.
std::string withBlanks(const std::string &line) {
    std::string out;
    int cells = 0;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (c == '[') cells++;
        if (c == ']') cells--;
        if (cells > 0) {
            out += c;
            continue;
        }
        if (c == '=' && i + 1 < line.size() && line[i + 1] == '=') {
            out += " == ";
            i++;
        } else if (std::string_view("+-*/^|<>,").find(c) != std::string_view::npos) {
            out += std::string(" ") + c + " ";
        } else if (c == '(') {
            out += "( ";
        } else if (c == ')') {
            out += " )";
        } else {
            out += c;
        }
    }
    return out;
}

// A shown value for gp; a listing of values separated by commas as a vector of them.
std::string gpOf(const std::string &value) {
    const bool listing = value.find(',') != std::string::npos && value[0] != '[' && value[0] != '(';
    return gpFromShown(listing ? "[" + value + "]" : value);
}

struct TwinRun {
    SweepRun run;
    struct Pair {
        size_t own, twin;
        const char *road;
        bool values;  // the values are compared, not only the answers' kinds
    };
    std::vector<Pair> pairs;
    // a session a row: what a row's lines declare or fix stays in it
    std::optional<Session> fresh{std::in_place};
    void newSession() { fresh.emplace(); }

    // Types the case by the road; its index in the run.
    size_t type(SweepCase c, const Road &road, const char *setup) {
        if (road.precision) c.precision = road.precision;
        if (road.blanks) c.typed = withBlanks(c.typed);
        c.group += std::string(" [") + road.name + "]";
        Session &session = *fresh;
        session.enter(c.mode, c.precision);
        session.type(road.cmd ? ":mode cmd=on" : ":mode cmd=off");
        session.type(road.keepBlanks ? "SET(deleteblank,n)" : "SET(deleteblank,y)");
        std::istringstream lines(setup);
        for (std::string line; std::getline(lines, line);) session.type(line);
        EXPECT_EQ((session.calculator().core.getMode() & kCmdBit) != 0, road.cmd) << c.typed;
        run.type(session, c);
        return run.cases.size() - 1;
    }

    // The values agree: the same text, or numbers within a unit of the narrower precision's
    // last decimal (a rounding of one is a cut of the other), or the same value to gp.
    void check() {
        run.check();
        std::string program =
            "default(colors, \"no\");\n"
            "near(x, y, p) = if(x == y, 1, type(x) == \"t_VEC\" && type(y) == \"t_VEC\","
            " #x == #y && vecmin(vector(#x, k, near(x[k], y[k], p))),"
            " type(x) == \"t_POL\" || type(y) == \"t_POL\" || type(x) == \"t_VEC\" || type(y) == \"t_VEC\", 0,"
            " abs(x - y) <= 10^-p * (1 + 10^-20));\n"
            "ag(a, b, p) = iferr(near(eval(a), eval(b), p), E, 0);\n";
        std::vector<const Pair *> asked;
        std::map<std::string, std::vector<std::string>> failures;
        size_t known = 0;
        auto fail = [&](const Pair &pair, const std::string &why) {
            const SweepCase &own = run.cases[pair.own], &twin = run.cases[pair.twin];
            auto flat = [](std::string text) {
                for (char &ch : text)
                    if (ch == '\n') ch = '/';
                return text.substr(0, 200);
            };
            if (run.knownGap(twin, why)) {
                known++;
                return;
            }
            failures[own.group + " by " + pair.road + ": " + why].push_back(
                "\n    " + own.typed + " (" + modeName(own.mode) + ", precision " + std::to_string(own.precision) +
                ") shows " + flat(own.shown) + "\n    " + twin.typed + " shows " + flat(twin.shown));
        };
        for (const Pair &pair : pairs) {
            const Answer &own = run.cases[pair.own].answer, &twin = run.cases[pair.twin].answer;
            if (own.kind == AnswerKind::Bad || twin.kind == AnswerKind::Bad) continue;  // the sweep says why
            if (own.kind != twin.kind) {
                fail(pair, own.kind == AnswerKind::Value ? "the twin refuses" : "the twin answers");
                continue;
            }
            if (own.kind != AnswerKind::Value || !pair.values || own.value == twin.value) continue;
            const int p = std::min(run.cases[pair.own].precision, run.cases[pair.twin].precision);
            const size_t digits = size_t(p) + 60 + integerDigits(own.value);
            program += "default(realprecision, " + std::to_string(digits) + "); print(ag(\"" + gpOf(own.value) +
                       "\", \"" + gpOf(twin.value) + "\", " + std::to_string(p) + "));\n";
            asked.push_back(&pair);
        }
        if (!asked.empty()) {
            const std::vector<std::string> verdicts = runGp(program);
            ASSERT_EQ(verdicts.size(), asked.size()) << (verdicts.empty() ? "gp gave no answer" : verdicts.back());
            for (size_t i = 0; i < asked.size(); i++)
                if (verdicts[i] != "1") fail(*asked[i], "another value");
        }
        std::printf("[twins] %zu lines typed, %zu twins compared, %zu values put to gp; %zu disagreement groups, %zu "
                    "known-gap disagreements\n",
                    run.cases.size(), pairs.size(), asked.size(), failures.size(), known);
        for (const auto &[key, lines] : failures) {
            std::string shown;
            for (size_t k = 0; k < lines.size() && k < 3; k++) shown += lines[k];
            ADD_FAILURE() << key << " (" << lines.size() << " lines)" << shown;
        }
    }
};

// The sweeps' precisions below the wider twin's; a line at 1000 digits also has that twin.
int ownPrecision(Draws &d) { return d.below(2) ? 1000 : kSweepPrecisions[d.below(2)]; }

}  // namespace

TEST(RoadTwinsOracle, EveryCommandAgreesByEveryRoad) {
    using namespace oracle::commands;
    ScratchFolder scratch;
    Draws d(95101);
    TwinRun twins;
    twins.run.definitions = std::string(kFactorialTruth) + kTruths;
    // open: the handlers that read the typed line take a blank it keeps for part of the number
    // (floor( 2 | 11 ) is refused as a text, sort( 1 , 2 ) shows its arguments back)
    // and a matrix command takes a kept blank for one between cells
    twins.run.gaps = {{"kept blanks inside a number of a handler that reads the typed line", "",
                       R"(^(floor|ceil|sort|transpose|transform|E)\( )", "."}};
    const int perCommand = 2 * sweepSize();
    for (const Row &row : kRows) {
        const std::string truth = row.truth;
        // an answer that depends on the precision has no twin of another precision to agree with
        // (a listing of terms rounded at the precision is cut where it outgrows the reading)
        const bool byPrecision = truth.find("$P") != std::string::npos || truth == "PRECISION" || truth == "TERMS";
        // an answer that is the typed text itself counts kept blanks as its own
        const bool ofText = (row.flags & kEchoes) || truth == "LENGTH";
        twins.newSession();
        for (int i = 0; i < perCommand; i++) {
            SweepCase c = commandCase(d, row, ownPrecision(d));
            const size_t own = twins.type(c, kOwnRoad, row.setup);
            readValue(twins.run.cases[own], row);
            for (const Road &road : kTwinRoads) {
                if (&road == &kWider && c.precision != 1000) continue;
                // a text shown back keeps the blanks put in it (disp( 1( 2 ) ))
                if (road.blanks && (row.flags & kEchoes)) continue;
                SweepCase twin = c;
                if ((road.keepBlanks && ofText) || (&road == &kWider && byPrecision)) twin.truth = "ANY()";
                const size_t at = twins.type(twin, road, row.setup);
                readValue(twins.run.cases[at], row);
                const bool values = *row.truth && !(&road == &kWider && byPrecision) && !(road.keepBlanks && ofText);
                twins.pairs.push_back({own, at, road.name, values});
            }
        }
    }
    twins.check();
}

TEST(RoadTwinsOracle, EveryOperatorAgreesByEveryRoad) {
    using namespace oracle::operators;
    Draws d(95102);
    TwinRun twins;
    twins.run.definitions = kFactorialTruth;
    twins.run.gaps = kOperatorGaps;
    // decided: after a division by zero the word Inf is a term the evaluator of cmd mode keeps
    // (-Inf-7), where the script's road answers -Inf
    twins.run.gaps.push_back({"an infinity kept as a term", "", R"([/|]\(?0\)?\))", "the twin (answers|refuses)"});
    SweepRun drawn;
    addOperatorCases(drawn, d, 60 * sweepSize());
    addFloorShapeCases(drawn, d, 20 * sweepSize());
    for (SweepCase &c : drawn.cases) {
        c.precision = ownPrecision(d);
        const size_t own = twins.type(c, kOwnRoad, "");
        for (const Road &road : kTwinRoads) {
            if (&road == &kWider && c.precision != 1000) continue;
            twins.pairs.push_back({own, twins.type(c, road, ""), road.name, true});
        }
    }
    twins.check();
}

// Blanks around a command's arguments part nothing: each line shows what it shows without them.
TEST(RoadTwinsOracle, BlanksAroundArgumentsChangeNoAnswer) {
    static const char *const kLines[][2] = {
        {"pi( 9 | 2 )", "pi(9|2)"},           {"exp( 3 | 9 )", "exp(3|9)"},
        {"getprecision(  )", "getprecision()"}, {"continued_fraction( 0 )", "continued_fraction(0)"},
        {"det( [5] )", "det([5])"},             {"det( [1 2;3 4] )", "det([1 2;3 4])"},
        {"gcd( 12 , 18 )", "gcd(12,18)"},       {"load_plugin( x )", "load_plugin(x)"},
    };
    Session session;
    session.type("A=[1,2;3,4]");
    for (const auto &line : kLines) EXPECT_EQ(session.type(line[0]), session.type(line[1])) << line[0];
}
