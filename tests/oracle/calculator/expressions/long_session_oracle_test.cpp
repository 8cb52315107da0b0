// One calculator kept open for a long session, as users keep one for hours: thousands of random
// lines of every kind (numbers, fractions, complex numbers, polynomials, matrices, commands,
// colon commands, mode and precision changes, assignments, scripts, "_", lines stopped midway)
// typed into it. A sample of its lines is typed again into a fresh calculator brought to the
// same mode, precision and variables: both must show the same text, byte for byte, so that
// nothing a line kept (a cache, an interned name, the last answer, a stopped line's leftovers)
// bleeds into a later answer. Past a warm-up the memory the process holds must stay bounded:
// what the session keeps is its variables and the caches of the largest precision, not
// something per line.
//
// KAVLO_SWEEP_SIZE multiplies the session's length; KAVLO_ORACLE_SEED picks its lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calculator/heavy_lines.h"
#include "calculator/held_bytes.h"
#include "oracle/script_runs.h"
#include "oracle/sweep_cases.h"
#include "stop_request.h"

namespace {

using oracle::Draws;
using oracle::Mode;

constexpr size_t kMegabyte = size_t(1) << 20;

// The standard output muted while the session types: the interpreter copies every answer to it.
class MutedStdout {
  public:
    MutedStdout() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        FILE *null = std::fopen("/dev/null", "w");
        if (null != nullptr) {
            ::dup2(::fileno(null), 1);
            std::fclose(null);
        }
    }
    ~MutedStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            ::dup2(saved_, 1);
            ::close(saved_);
        }
    }
    MutedStdout(const MutedStdout &) = delete;
    MutedStdout &operator=(const MutedStdout &) = delete;

  private:
    int saved_ = -1;
};

// Where a line is typed: the mode and the precision in force.
struct Place {
    Mode mode = Mode::Numerical;
    int precision = 8;
    bool operator==(const Place &) const = default;
};

// The precisions the session moves through: mostly short, now and then the script attempt's
// limit and one past it.
constexpr int kPrecisions[] = {8, 8, 8, 12, 20, 30, 30, 60, 1000, 1001};

// A line's text drawn for the mode it is typed in.
class Lines {
  public:
    explicit Lines(uint64_t salt) : d_(salt) {}
    Draws &draws() { return d_; }

    std::string operand(Mode mode) {
        unsigned classes = oracle::kReals;
        if (mode == Mode::Complex) classes |= oracle::kComplex;
        return drawOf(d_, classes).typed;
    }

    std::string expression(Mode mode) {
        static const char *const kOperators[] = {"+", "-", "*", "/"};
        if (mode == Mode::Polyn) return polynomialLine();
        std::string line = "(" + operand(mode) + ")" + kOperators[d_.below(4)] + "(" + operand(mode) + ")";
        if (d_.below(3) == 0) line += std::string(kOperators[d_.below(4)]) + "(" + operand(mode) + ")";
        if (d_.below(5) == 0) line = "(" + line + ")^" + std::to_string(d_.between(0, 5));
        return line;
    }

    std::string polynomialLine() {
        const std::string a = std::to_string(d_.between(1, 9)), b = std::to_string(d_.between(1, 9));
        switch (d_.below(4)) {
        case 0: return "(x+" + a + ")*(x-" + b + ")";
        case 1: return "(x+" + a + ")^" + std::to_string(d_.between(2, 6));
        case 2: return "(x^2+" + a + "x+" + b + ")*(x-" + a + ")-x^3";
        default: return "(x+" + a + "y)*(x-" + b + "y)";
        }
    }

    std::string matrixLiteral() {
        const int n = int(d_.between(2, 3));
        std::string literal = "[";
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                literal += std::to_string(d_.between(-9, 9)) + (j + 1 < n ? "," : i + 1 < n ? ";" : "]");
        return literal;
    }

    // A call of a command, its arguments drawn across its domain.
    std::string command() {
        struct Row {
            const char *name;
            std::vector<unsigned> parameters;
        };
        constexpr unsigned kCounts = oracle::kZero | oracle::kOne | oracle::kSmall | oracle::kNegative |
                                     oracle::kDecimal | oracle::kFraction | oracle::kExpression;
        constexpr unsigned kNumbers = oracle::kReals | oracle::kComplex;
        static const std::vector<Row> kRows = {
            {"gcd", {oracle::kIntegers, oracle::kIntegers}},
            {"lcm", {oracle::kIntegers, oracle::kIntegers}},
            {"isprime", {oracle::kIntegers}},
            {"nextprime", {oracle::kIntegers}},
            {"prevprime", {oracle::kIntegers}},
            {"factorise", {kCounts}},
            {"tau", {kCounts}},
            {"EulerVarphi", {kCounts}},
            {"mobius", {kCounts}},
            {"binom", {kCounts, kCounts}},
            {"factorial", {kCounts}},
            {"Fibonacci", {kCounts}},
            {"continued_fraction", {kNumbers}},
            {"Farey", {kCounts}},
            {"sqrt", {kNumbers}},
            {"sin", {kNumbers}},
            {"cos", {kNumbers}},
            {"ln", {kNumbers}},
            {"exp", {oracle::kReals}},
            {"round", {kNumbers}},
            {"floor", {kNumbers}},
            {"decimal2binary", {oracle::kIntegers}},
            {"expmod", {oracle::kIntegers, oracle::kIntegers, oracle::kIntegers}},
            {"Legendre", {kNumbers, kCounts}},
            {"Jacobi", {kNumbers, kCounts}},
            {"pi", {kCounts}},
            {"getprecision", {}},
        };
        const Row &row = kRows[d_.below(kRows.size())];
        std::string line = std::string(row.name) + "(";
        for (size_t k = 0; k < row.parameters.size(); k++)
            line += (k ? "," : "") + drawOf(d_, row.parameters[k]).typed;
        return line + ")";
    }

    std::string matrixCommand() {
        static const char *const kNames[] = {"det", "inv", "rank", "transpose"};
        return std::string(kNames[d_.below(4)]) + "(" + matrixLiteral() + ")";
    }

    std::string symbolicCommand() {
        const std::string a = std::to_string(d_.between(1, 9)), b = std::to_string(d_.between(1, 9));
        switch (d_.below(4)) {
        case 0: return "diff(x^3+" + a + "x^2+" + b + ")";
        case 1: return "integrate(" + a + "x^2+" + b + "x)";
        case 2: return "deg(x^" + a + "+" + b + "x)";
        default: return "div(x^3+" + a + "x+" + b + ",x+" + a + ")";
        }
    }

    // A script as the editor runs it. Its names come from a small pool: the machine keeps a
    // script's globals by design, and a pool bounds them.
    std::string script() {
        const std::string k = std::to_string(d_.below(6)), a = std::to_string(d_.between(1, 99)),
                          b = std::to_string(d_.between(1, 99));
        switch (d_.below(7)) {
        case 0: return "var s" + k + " = " + a + "; print s" + k + " * " + b + " / 7;";
        case 1: return "fun f" + k + "(n) { return n * n + " + a + "; } print f" + k + "(" + b + ");";
        case 2:
            return "var t = 0; for (var i = 0; i < " + a + "; i = i + 1) { t = t + i / 3; } print t;";
        case 3:
            return "class P" + k + " { init(a) { this.a = a; } twice() { return this.a * 2; } } print P" + k + "(" +
                   a + "/" + b + ").twice();";
        case 4: return "var w" + k + " = \"ab\" + \"" + a + "\"; print w" + k + ";";
        case 5: return "print " + a + " +;";
        default: return "print nosuch" + k + ";";
        }
    }

    // A line that stops when a request is acted on midway, for the mode it is typed in.
    std::string stoppable(Mode mode) {
        if (mode == Mode::Polyn) return productChain(int(d_.between(8, 20)));
        switch (d_.below(6)) {
        case 0: return "nextprime(10^" + std::to_string(d_.between(20, 45)) + ")";
        case 1: return "factorise(" + nines(size_t(d_.between(12, 24))) + ")";
        case 2: return "inv(" + invertibleMatrixLiteral(int(d_.between(3, 6))) + ")";
        case 3: return "sin(10^" + std::to_string(d_.between(10, 40)) + ")";
        case 4: return "exp(" + operand(mode) + ")";
        default: return sortLine(int(d_.between(20, 80)));
        }
    }

  private:
    Draws d_;
};

// What a line's answer is compared with: typed again in a fresh calculator at its place.
struct Probe {
    std::string kind, typed, before;  // `before`: a line typed first in the fresh calculator
    bool script = false;
    Place place;
    std::string shown;
};

class LongSession {
  public:
    explicit LongSession(uint64_t salt) : lines_(salt) { session_.setOperatorChars(); }

    void run(size_t count, size_t warmUp) {
        for (size_t n = 0; n < count; n++) {
            if (n == warmUp) warmBytes_ = heldBytes();
            step();
        }
        endBytes_ = heldBytes();
    }

    const std::vector<std::string> &failures() const { return failures_; }
    size_t probes() const { return probes_; }
    size_t warmBytes() const { return warmBytes_; }
    size_t endBytes() const { return endBytes_; }

  private:
    static std::string typeInto(Calculator &calculator, const std::string &line) {
        return answerInputLine(line, calculator);
    }

    static std::string scriptShown(Calculator &calculator, const std::string &source) {
        const oracle::ScriptRun run = oracle::runScript(calculator, source);
        return "status " + std::to_string(run.status) + "\n" + run.out + run.err;
    }

    // The colon lines that enter the mode from any other, and the precision line.
    static void enter(Calculator &calculator, const Place &place) {
        for (const char *line : {":mode polyn=off", ":mode complex=off", ":mode numerical"}) typeInto(calculator, line);
        if (place.mode != Mode::Numerical) typeInto(calculator, std::string(":mode ") + oracle::modeName(place.mode));
        typeInto(calculator, "setprecision(" + std::to_string(place.precision) + ")");
    }

    Mode drawMode() {
        static const Mode kModes[] = {Mode::Numerical, Mode::Numerical, Mode::Fraction, Mode::Complex, Mode::Polyn};
        return kModes[lines_.draws().below(std::size(kModes))];
    }

    void move(const Place &place) {
        enter(session_, place);
        place_ = place;
        lastValueLine_.clear();
    }

    // A line typed in the session; now and then (and for `always`) checked against a fresh one.
    // The line becomes the one "_" recalls when it shows a single value.
    void typed(const std::string &kind, const std::string &line) {
        const std::string shown = typeInto(session_, line);
        if (lines_.draws().below(4) == 0) check({kind, line, "", false, place_, shown});
        noteAnswer(line, shown);
    }

    // What "_" recalls after the line: the line's value, or nothing the fresh calculator can
    // be brought to (a matrix or a listing shows no single value).
    void noteAnswer(const std::string &line, const std::string &shown) {
        const unsigned forms = oracle::kPolynomials | oracle::kRadicals;
        const oracle::Answer answer = oracle::classifyAnswer(line, shown, {}, forms);
        const bool value = answer.kind == oracle::AnswerKind::Value && answer.value.find(',') == std::string::npos &&
                           line.find('[') == std::string::npos && line.find('M') == std::string::npos;
        lastValueLine_ = value ? line : "";
    }

    void check(const Probe &probe) {
        probes_++;
        Calculator fresh;
        fresh.setOperatorChars();
        std::string replayed;
        for (const auto &[name, assignment] : assigned_) {
            enter(fresh, assignment.place);
            replayed += "\n    [" + std::string(oracle::modeName(assignment.place.mode)) + " " +
                        std::to_string(assignment.place.precision) + "] " + assignment.typed + " -> " +
                        typeInto(fresh, assignment.typed).substr(0, 100);
            if (determined_.count(name)) typeInto(fresh, "det(" + name + ")");
        }
        enter(fresh, probe.place);
        if (!probe.before.empty()) typeInto(fresh, probe.before);
        const std::string shown = probe.script ? scriptShown(fresh, probe.typed) : typeInto(fresh, probe.typed);
        if (shown == probe.shown) return;
        failures_.push_back(probe.kind + " [" + oracle::modeName(probe.place.mode) + ", precision " +
                            std::to_string(probe.place.precision) + "]: " + probe.typed +
                            (probe.before.empty() ? "" : " (after " + probe.before + ")") + "\n  session: " +
                            probe.shown.substr(0, 300) + "\n  fresh:   " + shown.substr(0, 300) + "\n  after: " +
                            recent() + "\n  variables:" + replayed);
    }

    std::string recent() const {
        std::string text;
        for (const std::string &line : recent_) text += "\n    " + line.substr(0, 160);
        return text;
    }

    void note(const std::string &line) {
        recent_.push_back(line);
        if (recent_.size() > 6) recent_.erase(recent_.begin());
    }

    void step() {
        Draws &d = lines_.draws();
        const uint64_t kind = d.below(100);
        if (kind < 4) {  // a mode
            const Place place{drawMode(), place_.precision};
            note("(mode " + std::string(oracle::modeName(place.mode)) + ")");
            move(place);
        } else if (kind < 8) {  // a precision
            const Place place{place_.mode, kPrecisions[d.below(std::size(kPrecisions))]};
            note("setprecision(" + std::to_string(place.precision) + ")");
            move(place);
        } else if (kind < 16) {  // an assignment of a number or a matrix
            const bool matrix = d.below(3) == 0;
            const std::string name = (matrix ? "M" : "v") + std::to_string(d.below(matrix ? 3 : 5));
            const std::string value = matrix ? lines_.matrixLiteral() : lines_.operand(place_.mode == Mode::Complex ? Mode::Numerical : place_.mode);
            const std::string line = name + "=" + value;
            note(line);
            const std::string shown = typeInto(session_, line);
            // a refused value (an expression is no assignment's value) leaves the variable as it was
            if (shown.find("hint>") == std::string::npos && shown.find("rror") == std::string::npos)
            {
                assigned_[name] = {line, place_};
                determined_.erase(name);
            }
            lastValueLine_.clear();
        } else if (kind < 24 && !assigned_.empty()) {  // a line that reads variables
            auto it = assigned_.begin();
            std::advance(it, long(d.below(assigned_.size())));
            const std::string &name = it->first;
            std::string line;
            if (name[0] == 'M') {
                static const char *const kMatrixLines[] = {"det(%s)", "%s*%s", "%s+%s", "transpose(%s)", "%s"};
                line = kMatrixLines[d.below(5)];
                for (size_t at; (at = line.find("%s")) != std::string::npos;) line.replace(at, 2, name);
            } else {
                line = name + (d.below(2) ? "*" : "+") + lines_.operand(place_.mode);
            }
            note(line);
            typed("a variable", line);
            if (line.rfind("det(", 0) == 0) determined_.insert(name);
        } else if (kind < 30 && !lastValueLine_.empty()) {  // the last answer
            const std::string line = d.below(2) ? "_" : "_+1";
            note(line);
            const std::string shown = typeInto(session_, line);
            check({"the last answer", line, lastValueLine_, false, place_, shown});
            lastValueLine_.clear();
        } else if (kind < 34) {  // a line stopped midway, then what it must have left alone
            const std::string line = lines_.stoppable(place_.mode);
            note("(stopped at a look) " + line);
            requestEngineStopAtLook(1 + d.below(400));
            const std::string shown = typeInto(session_, line);
            clearEngineStop();
            // a line that ended before the request was acted on is a line like any other
            if (shown.find(kStoppedText) == std::string::npos) noteAnswer(line, shown);
        } else if (kind < 37) {  // a script stopped midway
            note("(stopped script)");
            requestEngineStopAtLook(1 + d.below(50));
            oracle::runScript(session_, "var z = 0; while (true) { z = z + 1; }");
            clearEngineStop();
            lastValueLine_.clear();
        } else if (kind < 45) {
            const std::string source = lines_.script();
            note(source);
            const std::string shown = scriptShown(session_, source);
            if (d.below(3) == 0) check({"a script", source, "", true, place_, shown});
            lastValueLine_.clear();
        } else if (kind < 52) {
            const std::string line = place_.mode == Mode::Polyn ? lines_.symbolicCommand() : lines_.matrixCommand();
            note(line);
            typed("a matrix or symbolic command", line);
        } else if (kind < 70) {
            const std::string line = lines_.command();
            note(line);
            typed("a command", line);
        } else {
            const std::string line = lines_.expression(place_.mode);
            note(line);
            typed("an expression", line);
        }
    }

    struct Assignment {
        std::string typed;
        Place place;
    };

    Lines lines_;
    Calculator session_;
    Place place_;
    std::map<std::string, Assignment> assigned_;
    // The matrix variables whose determinant the session took: a variable keeps it as its text,
    // and a later det answers the kept text in a frame of its own.
    std::set<std::string> determined_;
    std::string lastValueLine_;  // the line "_" recalls, when nothing came between
    std::vector<std::string> recent_;
    std::vector<std::string> failures_;
    size_t probes_ = 0, warmBytes_ = 0, endBytes_ = 0;
};

TEST(LongSession, LinesAnswerAsInAFreshCalculatorAndMemoryStaysBounded) {
    const size_t count = 2000 * size_t(oracle::sweepSize());
    LongSession session(0x10a65e55);
    {
        MutedStdout muted;
        session.run(count, count / 4);
    }
    std::printf("[long session] %zu lines, %zu checked in a fresh calculator; held %zu KB after the warm-up, "
                "%zu KB at the end\n",
                count, session.probes(), session.warmBytes() / 1024, session.endBytes() / 1024);
    for (size_t k = 0; k < session.failures().size() && k < 60; k++) ADD_FAILURE() << session.failures()[k];
    EXPECT_TRUE(session.failures().empty()) << session.failures().size() << " lines differ";
    // what the session keeps does not grow per line: a few megabytes of caches at most
    EXPECT_LT(session.endBytes(), session.warmBytes() + 6 * kMegabyte)
        << (session.endBytes() - session.warmBytes()) / kMegabyte << " MB more than after the warm-up";
}

}  // namespace
