// A long session in the real program, as a user types it: the tour, lines on numbers of
// thousands of digits that finish, and long computations of every kind stopped with Ctrl+C,
// each followed by a line with a known answer (and, after a stop inside what the engine keeps,
// the lines that read it: a sine and pi past pi's stored decimals). Every kind of line comes twice: a program that
// kept a fault from the first (a cache freed with its thread, a list left half built by a stop)
// trips over it on the second. The session holds when every line is answered and the window
// is still there at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "readme/tour_rows.h"
#include "window_driver.h"

namespace {

using namespace window_driver;

// The console's text ends with a prompt after the line's echo: the answer is complete.
bool endsWithPrompt(const std::wstring &text) {
    for (const wchar_t *prompt : {L"\n~# ", L"\n>> ", L"\n> "}) {
        const std::wstring p = prompt;
        if (text.size() >= p.size() && text.compare(text.size() - p.size(), p.size(), p) == 0) return true;
    }
    return false;
}

class Session {
  public:
    Session() : kavlo_(kShellFolder) {
        main_ = mainWindowOf(kavlo_);
        if (main_ != nullptr) console_ = openTerminal(main_);
    }
    bool ready() const { return console_ != nullptr; }
    bool alive() const { return kavlo_.alive() && IsWindow(main_); }
    HWND main() const { return main_; }
    const Program &program() const { return kavlo_; }

    // Types the line and waits for its answer: what the console gained after the line's echo,
    // up to the prompt that closes it (UTF-8). Empty when no prompt came in time.
    std::string answer(const std::wstring &line, int seconds = 180) {
        const size_t before = textOf(console_).size();
        typeKeys(line);
        return gained(before, line, seconds);
    }

    // Types the line, lets it compute for `milliseconds`, then presses Ctrl+C; what the console
    // gained up to the prompt. `running` tells whether the run was still going when the keys
    // came (its note in the console says so), `seconds` how long the answer took after them.
    std::string stopped(const std::wstring &line, int milliseconds, bool &running, double &seconds) {
        const size_t before = textOf(console_).size();
        typeKeys(line);
        Sleep(DWORD(milliseconds));
        // On a loaded machine the keys and the note come late: the run counts as going when its
        // note shows up before its answer does.
        waitFor([&] { return textOf(console_).find(L"[running", before) != std::wstring::npos || !alive(); },
                20 * kSeconds);
        running = textOf(console_).find(L"[running", before) != std::wstring::npos;
        const ULONGLONG pressed = GetTickCount64();
        pressCtrl('C');
        std::string shown = gained(before, line, 60);
        seconds = double(GetTickCount64() - pressed) / 1000;
        return shown;
    }

    // Types the line and presses Ctrl+C after `milliseconds`, whether or not the line still runs
    // by then (a stop that comes as the answer does); what the console gained up to the prompt.
    // `kept` tells whether the console's text before the line stayed as it was.
    std::string stoppedAt(const std::wstring &line, int milliseconds, bool &kept) {
        const std::wstring before = textOf(console_);
        typeKeys(line);
        Sleep(DWORD(milliseconds));
        pressCtrl('C');
        std::string shown = gained(before.size(), line, 60);
        kept = textOf(console_).compare(0, before.size(), before) == 0;
        return shown;
    }

  private:
    std::string gained(size_t before, const std::wstring &line, int seconds) {
        std::wstring text;
        const bool closed = waitFor(
            [&] {
                if (!alive()) return true;
                text = textOf(console_);
                return text.size() > before + line.size() && endsWithPrompt(text) &&
                       text.find(L"[running", before) == std::wstring::npos;
            },
            seconds * kSeconds);
        if (!closed || !alive() || text.size() <= before) return "";
        std::wstring added = text.substr(before);
        const size_t echo = added.find(line);
        if (echo != std::wstring::npos) added = added.substr(echo + line.size());
        const size_t prompt = added.find_last_of(L'\n');
        return narrow(added.substr(0, prompt));
    }

    Program kavlo_;
    HWND main_ = nullptr, console_ = nullptr;
};

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

const std::wstring kTenTo300 = L"1" + std::wstring(300, L'0'); // 10^300 written out
const std::wstring kMatrix12 =
    L"A=[-2,-5,2,0,8,7,-3,-3,7,8,0,2;6,4,-7,-8,1,1,-8,-7,4,6,-1,2;7,6,-4,-4,6,7,-1,1,-6,-3,-9,-5;"
    L"7,7,-2,-1,-9,-7,5,8,2,6,1,6;-7,-6,5,7,0,3,-3,1,-4,1,-3,3;9,-8,4,7,1,5,0,5,1,7,4,-8;"
    L"4,7,1,5,0,5,1,7,4,-8,9,-2;3,7,2,7,3,9,6,-6,-8,0,-1,8;-7,-2,-6,0,-3,4,2,-9,9,-1,-1,9;"
    L"-1,5,2,9,7,-4,-5,4,4,-5,-4,7;8,-4,-6,2,1,-9,-9,1,2,-6,-4,8;7,-4,-5,4,4,-5,-4,7,9,2,5,-1]";

// A 4 x 4 matrix of 50-digit cells of both signs: its square is a product of short cells,
// written straight from its limbs.
const std::wstring kLongCells =
    L"W=[15916577241392309741914029216933384094622784376292,-29741139445315912634255420815032583791741614541304,-17659237555782251788333819401432955189246344340314,31845722218984766961016916379842821736512345988534;"
    L"-31887821359602241937138088585862422703309185680591,-23766087133635446424516861936188350428471367931710,-27073266070812945321947901414622516508436506043992,-19313269442440929885595838351639925063838878384017;"
    L"-73570080996654301232909753310139753008676145361091,53733158574409987393409781611130244094284399146776,82635161736970424880941347894553352676039378962349,-92567705053380891344248388987100966141570007200575;"
    L"17278533701381496447305321016628105313324592065824,-23653429860105930376285276655032827746700766349244,80265521047624623755602129838385504856197821656169,64801451605424729499474937024705799323675666825794]";

// A line that finishes and what its answer holds (values from PARI/GP).
struct Finished {
    std::wstring line;
    std::vector<std::string> holds;
};

const std::vector<Finished> kFinished = {
    {L"isprime(10^2000+4561)", {"true"}},
    {L"isprime(10^2000+4563)", {"false"}},
    {L"2^100000", {"99900209301438450794", "55304734389883109376"}},
    {L"1000!", {"4023872600770937735437024339230039857193"}},
    {L"factorise(2^128+1)", {"out> 59649589127497217*5704689200685129054721"}},
    {L"nextprime(" + kTenTo300 + L")", {"1" + std::string(297, '0') + "331"}},
    {L"setprecision(3000)", {"3000"}},
    {L"sqrt(2)", {"1.41421356237309504880", "2975075697870606606856498160092"}},
    {L"pi()", {"3.14159265358979323846", "9983910159195618146751426912397"}},
    {L"setprecision(8)", {}},
    {kMatrix12, {"input value> [-2,-5,2,0,8,7"}},
    {L"det(A)", {"out> 26783078915657"}},
    {kLongCells, {"input value> [15916577241392309741914029216933384094622784376292"}},
    {L"W*W",
     {"3051156494668082782475682227841486964646637877501512010889920483190607431039874759473217899167884518",
      "-2223694499390583396069807164089289247335853033246649602898531755060473401165786686244950272478471575"}},
    {L":mode polyn", {"Switch into polynomial mode."}},
    {L"(x+1)^50", {"out> x^50+50x^49+1225x^48+19600x^47"}},
    // a quotient of 200 kB, which the answer takes in one piece
    {L"div((x+1)^1000,x+1)", {"x^999+999x^998+498501x^997"}},
    {L":mode polyn=off", {"Exit polynomial mode."}},
};

// A computation that goes on for longer than the test waits before Ctrl+C: the lines that
// set it up, the one that is stopped, and the lines that leave its mode again; then lines whose
// answers show that the stop left nothing half-made (a cache raised without its value).
struct Stopped {
    const char *what;
    std::vector<std::wstring> before;
    std::wstring line;
    std::vector<std::wstring> after;
    int milliseconds = 2000; // before Ctrl+C
    std::vector<Finished> then = {};
    double withinSeconds = 0; // from Ctrl+C to the answer, where it is bounded
};

// The last decimals of pi at 100000 decimals, cut (PARI/GP).
const std::string kPiLastDecimals = "7728658035712790913767420805655493624646";

// The term taken and given back `pairs` times: the line does the work of every term, and its
// answer, 0, is short. A line must outlast the wait by several times on a fast machine, or the
// test stops nothing; one that ends all the same shows little.
std::wstring cancelling(const std::wstring &term, int pairs) {
    std::wstring line;
    for (int k = 0; k < pairs; k++) line += (k > 0 ? L"+" : L"") + term + L"-" + term;
    return line;
}

// a power stays below two million digits: eight of them, multiplied
const std::wstring kLongProduct = L"7^1999999*3^1999999*7^1999998*3^1999998*7^1999997*3^1999997*7^1999996*3^1999996";
// near the largest product the one-variable road takes (twenty million digits)
const std::wstring kPolynomialProduct = L"(x+1)^2000*(x+2)^2000*(x+3)^2000";

const std::vector<Stopped> kStopped = {
    {"the curves of a factorisation", {}, L"factorise(2^512+1)", {}},
    {"the sieve of a factorisation", {},
     L"factorise(853973422267356706546355086954657944077197646442190682126780107121530423)", {}},
    {"a long power", {}, cancelling(kLongProduct, 3), {}, 1000},
    {"a primality test", {}, L"isprime(3^60000+2)", {}},
    // cells of ten thousand digits, squared ten times over, sixty-four products a step
    {"a matrix product",
     {L"B=[3^20000,1,2,3;1,3^20000,2,3;2,1,3^20000,3;3,2,1,3^20000]"}, L"B^1000", {}, 1000},
    {"a polynomial product", {L":mode polyn"}, cancelling(kPolynomialProduct, 4), {L":mode polyn=off"}, 700},
    // pi past its stored decimals, for the angle's reduction: a stop inside its series once
    // left pi 0 for the session, and the next sine divided by it (the program died)
    {"a sine at 100000 decimals",
     {L"setprecision(100000)"},
     // four sines, so that the line still runs when the note shows (300 ms) on a fast machine in
     // the second round, where pi is kept from the first
     L"sin(2)+sin(3)+sin(5)+sin(7)",
     {},
     100, // Ctrl+C as soon as the run's note shows
     {{L"sin(2)", {"0.909297426825681695396019865911744842702254971447890268378973011530967301540783544620126688924959380309967896742399486261"}},
      {L"pi()", {"3.14159265358979323846264338327950288419716939937510", kPiLastDecimals}},
      {L"2*pi()", {"6.28318530717958647692528676655900576839433879875021"}},
      {L"setprecision(8)", {}}}},
    // the sieve of 400 million and the text of its 21 million primes, shown only in part
    {"a list of the primes to 400 million", {}, L"Primes(400000000)", {}, 100, {}, 5},
    {"a script loop", {L":mode kscript", L"var i = 0;", L"while (true) { i = i + 1; }"}, L":do", {L":q", L":q"}},
    {"a script's recursion",
     {L":mode kscript", L"fun f(n) { if (n == 0) return 1; return f(n - 1) + f(n - 1); }", L"print f(60);"},
     L":do",
     {L":q", L":q"}},
};

TEST(KavloSoak, ALongSessionOfBigNumbersAndStopsKeepsTheWindow) {
    Session session;
    ASSERT_TRUE(session.ready());

    for (int round = 1; round <= 2; round++) {
        for (const Finished &f : kFinished) {
            const std::string shown = session.answer(f.line);
            ASSERT_TRUE(session.alive()) << "the window died on " << narrow(f.line) << " (round " << round << ")";
            for (const std::string &part : f.holds)
                EXPECT_TRUE(has(shown, part)) << narrow(f.line).substr(0, 60) << " (round " << round << ")\nshown: "
                                              << shown.substr(0, 400);
        }
        for (const Stopped &s : kStopped) {
            for (const std::wstring &line : s.before) session.answer(line);
            bool running = false;
            double seconds = 0;
            const std::string shown = session.stopped(s.line, s.milliseconds, running, seconds);
            ASSERT_TRUE(session.alive()) << "the window died stopping " << s.what << " (round " << round << ")";
            ASSERT_TRUE(running) << s.what << " ended before the stop: it no longer tests one\nshown: "
                                 << shown.substr(0, 400);
            EXPECT_TRUE(has(shown, "Stopped.")) << s.what << " (round " << round << ")\nshown: " << shown.substr(0, 400);
            if (s.withinSeconds > 0) {
                EXPECT_LT(seconds, s.withinSeconds) << s.what << " (round " << round << ")";
            }
            for (const std::wstring &line : s.after) session.answer(line);
            for (const Finished &f : s.then) {
                const std::string again = session.answer(f.line);
                ASSERT_TRUE(session.alive()) << "the window died on " << narrow(f.line) << " after stopping " << s.what;
                for (const std::string &part : f.holds)
                    EXPECT_TRUE(has(again, part)) << narrow(f.line) << " after stopping " << s.what << " (round "
                                                  << round << ")\nshown: " << again.substr(0, 400);
            }
            const std::string next = session.answer(L"1+2");
            ASSERT_TRUE(session.alive()) << "the window died after stopping " << s.what;
            EXPECT_TRUE(next.rfind("\n3", 0) == 0 || next.rfind("3", 0) == 0)
                << "the line after stopping " << s.what << " (round " << round << "): " << next;
        }
    }
    // The tour as README.md shows it, last: its linear program declares the names x_1 and x_2,
    // which sends polynomial lines to the road of several variables from then on.
    const std::vector<readme_tour::Row> tour = readme_tour::rows(KAVLO_README, "you type");
    ASSERT_FALSE(tour.empty());
    for (const readme_tour::Row &row : tour) {
        const std::string shown = readme_tour::normaliseShown(
            session.answer(std::wstring(row.typed.begin(), row.typed.end())));
        ASSERT_TRUE(session.alive()) << "the window died on " << row.typed;
        EXPECT_TRUE(readme_tour::matches(row, shown)) << row.typed << "\nshown:  " << readme_tour::asCell(shown);
    }

    EXPECT_TRUE(session.alive());
    PostMessageW(session.main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(session.program().exitCode(30 * kSeconds), 0);
}

// Lines stopped at random moments, some while they compute and some as they end, mixed with
// lines that end: after each stop the prompt returns, the console's earlier text stays as it
// was, and every line that ends gives its whole answer. KAVLO_STOP_SESSION sets the number of
// lines (a few dozen by default), KAVLO_STOP_SEED the order.
TEST(KavloSoak, StopsAtRandomMomentsLeaveTheWindowAndLaterAnswers) {
    struct Line {
        std::wstring typed;
        std::string holds; // in the whole answer
    };
    const std::vector<Line> lines = {
        {L"2^100", "1267650600228229401496703205376"},
        {L"1+2", "3"},
        {L"factorial(30)", "265252859812191058636308480000000"},
        {L"factorise(2^128+1)", "59649589127497217*5704689200685129054721"},
        {L"nextprime(10^30)", "1000000000000000000000000000057"},
        {L"isprime(2^127-1)", "true"},
        {L"2^20000-2^19999", "9934785337617446160831703154688"}, // its last digits (PARI/GP)
        {L"sqrt(2)", "1.41421356"},
        {L"det([1,2,3;4,5,6;7,8,10])", "out> -3"},
        {L"factorise(2^256+1)", "1238926361552897*93461639715357977769163558199606896584051237541638188580280321"},
        {L"isprime(3^20000+2)", ""},
        {L"3^400000-3^399999", "974725333334"}, // its last digits (PARI/GP)
        {L"pi()", "3.14159265"},
    };
    const char *length = std::getenv("KAVLO_STOP_SESSION");
    const int count = length != nullptr ? std::atoi(length) : 40;
    const char *seed = std::getenv("KAVLO_STOP_SEED");
    std::mt19937 random(seed != nullptr ? unsigned(std::atoi(seed)) : 20261216u);

    Session session;
    ASSERT_TRUE(session.ready());
    for (int i = 0; i < count; i++) {
        const Line &line = lines[random() % lines.size()];
        const std::string what = narrow(line.typed) + " (line " + std::to_string(i) + ")";
        if (random() % 2 == 0) {
            bool kept = false;
            const std::string shown = session.stoppedAt(line.typed, int(random() % 600), kept);
            ASSERT_TRUE(session.alive()) << "the window died stopping " << what;
            ASSERT_FALSE(shown.empty()) << "no prompt after stopping " << what;
            EXPECT_TRUE(kept) << "the console's text changed stopping " << what;
            EXPECT_TRUE(has(shown, "Stopped.") || has(shown, line.holds)) << what << "\nshown: " << shown.substr(0, 400);
        } else {
            const std::string shown = session.answer(line.typed);
            ASSERT_TRUE(session.alive()) << "the window died on " << what;
            EXPECT_TRUE(has(shown, line.holds) && !has(shown, "Stopped.")) << what << "\nshown: " << shown.substr(0, 400);
        }
    }
    EXPECT_TRUE(session.alive());
    PostMessageW(session.main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(session.program().exitCode(30 * kSeconds), 0);
}

} // namespace
