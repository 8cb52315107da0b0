// Lines stopped at a chosen look, each in a process of its own forked from the test's, so that
// none inherits what another run made or left: a stop lands where every cache, table and static
// of the engine is as the test's process had it. After the stop the row's probes must answer,
// byte for byte, what they answer on a fresh calculator given the row's setup alone (or the
// setup and the line, where the line ended before the stop; or the setup and one of the steps
// the row says a stop may leave done).
#pragma once

#ifndef _WIN32

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calculator_test_support.h"
#include "kscript.h"
#include "stop_request.h"

namespace stops {

constexpr char kStopped[] = "Stopped.\n>> ";
// A typed line that begins so is a script, run as the terminal's script mode runs what it
// collected.
constexpr char kScriptLine[] = "script> ";
// A probe that begins so reads back the file it names, which a command wrote.
constexpr char kFileLine[] = "file> ";

struct Row {
    std::string what;
    std::vector<std::string> setup; // typed first, whole
    std::string typed;              // the line stopped
    std::vector<std::string> probes; // typed after it
    // What a stop may leave done in the line's stead, each typed whole after the setup: the
    // statements of a script that ended before the stop (a script keeps what it finished).
    std::vector<std::string> partial = {};
};

// What a forked run sends back: the line's answer, its looks passed, the probes' answers.
struct Run {
    std::string answer;
    uint64_t looks = 0;
    std::vector<std::string> probes;
    bool crashed = false;
};

// A typed line, or a script: the run's status, what it printed and its failure report.
inline std::string typeLine(const std::string &typed, Calculator &calculator) {
    if (typed.rfind(kFileLine, 0) == 0) {
        std::ifstream file(typed.substr(sizeof kFileLine - 1), std::ios::binary);
        if (!file) return "no such file";
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (typed.rfind(kScriptLine, 0) != 0) return answerInputLine(typed, calculator);
    FILE *out = std::tmpfile();
    if (out == nullptr) _exit(4);
    const int status = kscriptInterpret(calculator, std::string_view(typed).substr(sizeof kScriptLine - 1), out);
    std::string shown = "status " + std::to_string(status) + "\n" + fileText(out) + calculator.scriptFailureReport();
    std::fclose(out);
    return shown;
}

inline void writeAll(int fd, const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<size_t>(n);
    }
}

// A text as its length, a newline and its bytes.
inline void sendText(int fd, const std::string &text) {
    writeAll(fd, std::to_string(text.size()) + "\n");
    writeAll(fd, text);
}

inline bool takeText(const std::string &all, size_t &at, std::string &text) {
    const size_t end = all.find('\n', at);
    if (end == std::string::npos) return false;
    const size_t length = std::strtoull(all.substr(at, end - at).c_str(), nullptr, 10);
    if (length > all.size() || end + 1 + length > all.size()) return false;
    text = all.substr(end + 1, length);
    at = end + 1 + length;
    return true;
}

// The children run side by side: KAVLO_STOP_JOBS of them, four by default.
inline size_t stopJobs() {
    const char *text = std::getenv("KAVLO_STOP_JOBS");
    const unsigned long long jobs = text != nullptr ? std::strtoull(text, nullptr, 10) : 4;
    return jobs < 1 ? 1 : jobs > 64 ? 64 : size_t(jobs);
}

// The texts that each body sends from a child process of its own, `jobs` children at a time;
// none of a child that crashed.
inline std::vector<std::vector<std::string>> forkedEach(const std::vector<std::function<void(int)>> &bodies,
                                                         size_t jobs = stopJobs()) {
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
        std::string all;
    };
    std::vector<std::vector<std::string>> texts(bodies.size());
    std::vector<Child> running;
    size_t next = 0;
    std::fflush(nullptr); // nothing buffered is written twice
    while (next < bodies.size() || !running.empty()) {
        for (; next < bodies.size() && running.size() < jobs; next++) {
            int pipeEnds[2];
            if (::pipe(pipeEnds) != 0) continue;
            const pid_t child = ::fork();
            if (child < 0) {
                ::close(pipeEnds[0]);
                ::close(pipeEnds[1]);
                continue;
            }
            if (child == 0) {
                ::close(pipeEnds[0]);
                for (const Child &other : running) ::close(other.fd);
                // a folder of its own for the files its commands write (two runs that wrote to
                // one folder would read each other's records)
                char folder[] = "/tmp/kavlo-stop-XXXXXX";
                if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) _exit(5);
                bodies[next](pipeEnds[1]);
                ::close(pipeEnds[1]);
                std::fflush(nullptr);
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
                _exit(0);
            }
            ::close(pipeEnds[1]);
            running.push_back({child, pipeEnds[0], next, {}});
        }
        if (running.empty()) continue;
        std::vector<pollfd> waiting;
        for (const Child &child : running) waiting.push_back({child.fd, POLLIN, 0});
        if (::poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR) break;
        for (size_t i = running.size(); i-- > 0;) {
            if (waiting[i].revents == 0) continue;
            Child &child = running[i];
            char buffer[1 << 16];
            const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
            if (n > 0) {
                child.all.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(child.fd);
            int status = 0;
            ::waitpid(child.pid, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                size_t at = 0;
                for (std::string text; takeText(child.all, at, text);) texts[child.index].push_back(text);
            }
            running.erase(running.begin() + long(i));
        }
    }
    return texts;
}

inline std::vector<std::string> forked(const std::function<void(int)> &body) {
    return forkedEach({body}, 1).front();
}

// A probe's answer without the addresses of values (":list" shows them), which say where the
// allocator put a value, not what it is.
inline std::string withoutAddresses(std::string text) {
    static const std::string kHead = "mem addr: ";
    for (size_t at = text.find(kHead); at != std::string::npos; at = text.find(kHead, at)) {
        at += kHead.size();
        size_t end = text.compare(at, 2, "0x") == 0 ? at + 2 : at;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) != 0) end++;
        text.replace(at, end - at, "@");
    }
    return text;
}

// A request to a child process: the setup, then `line` under a stop acted on at its `look`-th
// look (none when `look` is 0; an empty line is not typed), then the probes.
struct Request {
    const Row *row;
    std::string line;
    uint64_t look = 0;
};

// The runs of the requests, side by side.
inline std::vector<Run> forkedRuns(const std::vector<Request> &requests) {
    std::vector<std::function<void(int)>> bodies;
    for (const Request &request : requests)
        bodies.push_back([&request](int fd) {
            const Row &row = *request.row;
            Calculator calculator;
            calculator.setOperatorChars();
            for (const std::string &typed : row.setup) typeLine(typed, calculator);
            std::string answer;
            uint64_t looks = 0;
            if (!request.line.empty()) {
                if (request.look > 0) requestEngineStopAtLook(request.look);
                answer = typeLine(request.line, calculator);
                looks = engineStopLooksPassed();
                clearEngineStop();
            }
            sendText(fd, answer);
            sendText(fd, std::to_string(looks));
            for (const std::string &typed : row.probes) sendText(fd, withoutAddresses(typeLine(typed, calculator)));
        });
    const std::vector<std::vector<std::string>> texts = forkedEach(bodies);
    std::vector<Run> runs(requests.size());
    for (size_t i = 0; i < requests.size(); i++) {
        Run &run = runs[i];
        run.crashed = texts[i].size() != requests[i].row->probes.size() + 2;
        if (run.crashed) continue;
        run.answer = texts[i][0];
        run.looks = std::strtoull(texts[i][1].c_str(), nullptr, 10);
        run.probes.assign(texts[i].begin() + 2, texts[i].end());
    }
    return runs;
}

// The looks to stop a line of `n` looks at: each of a short line's; of a long one's the first
// ones, the last one, and steps growing to its end, or (given a stream) drawn between them.
inline std::vector<uint64_t> looksToStopAt(uint64_t n, uint64_t each, std::mt19937_64 *drawn = nullptr) {
    std::vector<uint64_t> looks;
    if (n <= each || each < 2) {
        for (uint64_t k = 1; k <= n; k++) looks.push_back(k);
        return looks;
    }
    const uint64_t first = each / 2;
    for (uint64_t k = 1; k <= first; k++) looks.push_back(k);
    const uint64_t rest = each - first;
    if (drawn != nullptr) {
        for (uint64_t i = 1; i < rest; i++) looks.push_back(first + 1 + (*drawn)() % (n - first));
        looks.push_back(n);
        std::sort(looks.begin(), looks.end());
        looks.erase(std::unique(looks.begin(), looks.end()), looks.end());
        return looks;
    }
    for (uint64_t i = 1; i <= rest; i++) {
        const uint64_t k = first + (n - first) * i / rest;
        if (k > looks.back()) looks.push_back(k);
    }
    return looks;
}

inline std::string shortText(const std::string &text) {
    return text.size() <= 600 ? text : text.substr(0, 300) + " ... " + text.substr(text.size() - 300);
}

inline bool stoppedAnswer(const std::string &answer) {
    return answer == kStopped || answer.find(kStoppedText) != std::string::npos;
}

// Checks a stop of `row`'s line: ended, it answers and leaves what the whole line does; stopped,
// the probes answer as after one of `left`, what a stop may leave.
inline void expectStopLeavesNothing(const Row &row, const Run &run, const Run &whole, const std::vector<Run> &left,
                                    uint64_t look) {
    const std::string where =
        row.what + ": " + row.typed + "\nstopped at look " + std::to_string(look) + " of " + std::to_string(whole.looks);
    if (run.crashed) {
        ADD_FAILURE() << where << ": the run crashed";
        return;
    }
    if (!stoppedAnswer(run.answer)) {
        EXPECT_TRUE(run.answer == whole.answer) << where << ": " << shortText(run.answer);
        for (size_t i = 0; i < row.probes.size(); i++)
            EXPECT_TRUE(run.probes[i] == whole.probes[i])
                << where << " (it ended), then " << row.probes[i] << "\nwas: " << shortText(run.probes[i])
                << "\nafter the whole line: " << shortText(whole.probes[i]);
        return;
    }
    // of what a stop may leave, the one that agrees longest names the first difference
    size_t best = 0, agreeing = 0;
    for (size_t j = 0; j < left.size(); j++) {
        size_t i = 0;
        while (i < row.probes.size() && run.probes[i] == left[j].probes[i]) i++;
        if (j == 0 || i > agreeing) {
            best = j;
            agreeing = i;
        }
    }
    if (agreeing == row.probes.size()) return;
    ADD_FAILURE() << where << ", then " << row.probes[agreeing] << "\nwas: " << shortText(run.probes[agreeing])
                  << "\nfresh: " << shortText(left[best].probes[agreeing])
                  << (best == 0 ? "" : "\n(after the setup and " + row.partial[best - 1] + ")");
}

// Stops each row's line at each of `looksOf`'s looks of it. The last answer, "_", is read first
// after the line: a stopped line leaves the one before it.
inline void expectEachStopLeavesNothing(std::vector<Row> rows,
                                        const std::function<std::vector<uint64_t>(uint64_t)> &looksOf) {
    for (Row &row : rows) row.probes.insert(row.probes.begin(), "_");
    // first each row fresh, whole and after each step a stop may leave done
    std::vector<Request> requests;
    for (const Row &row : rows) {
        requests.push_back({&row, "", 0});
        requests.push_back({&row, row.typed, UINT64_MAX});
        for (const std::string &step : row.partial) requests.push_back({&row, step, 0});
    }
    const std::vector<Run> made = forkedRuns(requests);
    std::vector<std::vector<Run>> left(rows.size());
    std::vector<Run> whole(rows.size());
    std::vector<bool> usable(rows.size(), false);
    size_t at = 0;
    for (size_t r = 0; r < rows.size(); r++) {
        const Row &row = rows[r];
        const Run &fresh = made[at++];
        whole[r] = made[at++];
        left[r] = {fresh};
        bool crashed = fresh.crashed || whole[r].crashed;
        for (size_t k = 0; k < row.partial.size(); k++) {
            left[r].push_back(made[at++]);
            crashed = crashed || left[r].back().crashed;
            // whatever a stopped run finished, its last answer is the one it found
            if (!crashed) left[r].back().probes.front() = fresh.probes.front();
        }
        EXPECT_FALSE(crashed) << row.what << ": " << row.typed << ": a run without a stop crashed";
        EXPECT_FALSE(!crashed && stoppedAnswer(whole[r].answer)) << row.what << ": " << row.typed;
        EXPECT_FALSE(!crashed && whole[r].looks == 0) << row.what << ": " << row.typed << ": the line looks at no stop";
        usable[r] = !crashed && !stoppedAnswer(whole[r].answer) && whole[r].looks > 0;
    }
    // then each row stopped at its looks
    requests.clear();
    for (size_t r = 0; r < rows.size(); r++)
        if (usable[r])
            for (uint64_t look : looksOf(whole[r].looks)) requests.push_back({&rows[r], rows[r].typed, look});
    const std::vector<Run> stopped = forkedRuns(requests);
    for (size_t i = 0; i < requests.size(); i++) {
        const size_t r = size_t(requests[i].row - rows.data());
        expectStopLeavesNothing(rows[r], stopped[i], whole[r], left[r], requests[i].look);
    }
}

} // namespace stops

#endif
