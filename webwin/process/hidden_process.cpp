/*
 * Starts a program hidden, with standard input from the null device and standard output and error
 * sharing one destination: a pipe when capturing, else the null device. On Windows findProgram
 * locates the program on PATH and runWide creates the process with only its two standard handles
 * inherited; elsewhere posix_spawnp starts it with file actions. On both, collect reads the pipe
 * until its writers close it, the output reaches kMaxProcessOutput or the deadline passes, then
 * waits out the remaining time and kills a process still running, so ProcessRun.finished is true
 * only for a process that ended by itself.
 */
#include "hidden_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "frame/wide_text.h"
#include "portable/browser_command.h"
#include "portable/command_line.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;
#endif

namespace webwin {
namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The result is never negative and is capped at 1,000,000 ms, so it fits the int that poll and
    // the waits take; a passed deadline gives 0.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000000));
}

void appendBounded(std::string &output, const char *bytes, size_t count, bool &full) {
    // Only min(count, room) is appended, so the output never grows past kMaxProcessOutput; full
    // turns true once it reaches that bound, and the reading loops stop on it.
    const size_t room = kMaxProcessOutput - output.size();
    output.append(bytes, std::min(count, room));
    full = output.size() >= kMaxProcessOutput;
}

#ifdef _WIN32

class Handle {
public:
    Handle() = default;
    // CreateFileW reports failure as INVALID_HANDLE_VALUE while other calls use null; both become
    // null, so one null test covers every failure and reset never closes an invalid value.
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    HANDLE *out() { return &handle_; }
    void reset() {
        if (handle_ != nullptr) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// The program's full path: a path as given, a name through the directories of PATH only
// (not the program's or the current folder), ".exe" added when it has no extension.
std::optional<std::wstring> findProgram(const std::string &program) {
    const std::wstring name = wideText(program);
    if (name.empty()) return std::nullopt;
    // With no buffer the call returns the size needed including the terminating NUL; the second
    // call returns the length without it, so a length not below `needed` means PATH grew in
    // between.
    const DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring path(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"PATH", path.data(), needed);
    if (length == 0 || length >= needed) return std::nullopt;
    path.resize(length);
    std::wstring found(32768, L'\0');
    // Passing PATH explicitly limits the search to its directories, and ".exe" is added only to a
    // name without an extension; a result not below the buffer size is the size needed rather than
    // a path, so it is refused.
    const DWORD got = SearchPathW(path.c_str(), name.c_str(), L".exe", static_cast<DWORD>(found.size()),
                                  found.data(), nullptr);
    if (got == 0 || got >= found.size()) return std::nullopt;
    found.resize(got);
    return found;
}

// This process's environment with the overrides, as a block of wide texts.
std::wstring environmentBlock(const std::vector<std::pair<std::string, std::string>> &variables) {
    std::vector<std::string> entries;
    if (wchar_t *block = GetEnvironmentStringsW()) {
        // The block is a run of NUL-terminated entries ended by an empty one; each entry is
        // stepped over by its length plus its NUL.
        for (const wchar_t *entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) entries.push_back(utf8Text(entry));
        FreeEnvironmentStringsW(block);
    }
    std::wstring result;
    for (const std::string &entry : withVariables(entries, variables)) {
        result += wideText(entry);
        result.push_back(L'\0');
    }
    // The extra NUL after the last entry ends the block as CreateProcessW expects.
    result.push_back(L'\0');
    return result;
}

Handle nullDevice(DWORD access) {
    // The handle is inheritable so the child can receive it as a standard handle.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return Handle(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
}

// Starts the process with no window; standard output and error go to `output` (or the null
// device). Only the two standard handles are inherited, so a program started for another
// request does not keep this one's pipe open.
bool start(const wchar_t *application, std::wstring line, std::wstring *environment, HANDLE output, Handle &process) {
    Handle input = nullDevice(GENERIC_READ);
    if (input.get() == nullptr || output == nullptr) return false;
    STARTUPINFOEXW info{};
    info.StartupInfo.cb = sizeof info;
    info.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    info.StartupInfo.wShowWindow = SW_HIDE;
    info.StartupInfo.hStdInput = input.get();
    info.StartupInfo.hStdOutput = output;
    info.StartupInfo.hStdError = output;
    SIZE_T size = 0;
    // This first call only reports the size the list needs; a size of 0 leaves the list unbuilt.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    info.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    HANDLE inherited[2] = {input.get(), output};
    bool listed = size > 0 && InitializeProcThreadAttributeList(info.lpAttributeList, 1, 0, &size);
    const bool initialisedList = listed;
    listed = listed && UpdateProcThreadAttribute(info.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                 sizeof inherited, nullptr, nullptr);
    DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
    // When the handle list cannot be built, the process is still created, only without the
    // extended flag.
    if (listed) flags |= EXTENDED_STARTUPINFO_PRESENT;
    PROCESS_INFORMATION created{};
    const BOOL ok = CreateProcessW(application, line.data(), nullptr, nullptr, TRUE, flags,
                                   environment == nullptr ? nullptr : environment->data(), nullptr,
                                   &info.StartupInfo, &created);
    // The list is deleted only when it was initialised, whether or not the process started.
    if (initialisedList) DeleteProcThreadAttributeList(info.lpAttributeList);
    if (!ok) return false;
    // The thread handle is not needed; the process handle goes to `process` for the waits and the
    // exit code.
    CloseHandle(created.hThread);
    *process.out() = created.hProcess;
    return true;
}

// Reads the pipe while the process runs, until every writer closed it, the output is full
// or the time is up; then ends a process still running and takes its exit code.
ProcessRun collect(Handle &process, Handle &pipe, unsigned milliseconds) {
    ProcessRun run;
    run.started = true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    bool full = false;
    std::vector<char> piece(10240);
    while (pipe.get() != nullptr && !full) {
        DWORD available = 0;
        // PeekNamedPipe fails once every writer has closed its end, which is how the end of output
        // is seen; it also tells how much can be read without blocking.
        if (!PeekNamedPipe(pipe.get(), nullptr, 0, nullptr, &available, nullptr)) break;  // writers gone
        if (available > 0) {
            DWORD got = 0;
            const DWORD want = std::min<DWORD>(available, static_cast<DWORD>(piece.size()));
            if (!ReadFile(pipe.get(), piece.data(), want, &got, nullptr) || got == 0) break;
            appendBounded(run.output, piece.data(), got, full);
            continue;
        }
        const int left = remainingMs(deadline);
        // A passed deadline ends reading; the wait below then takes 0 ms and ends a process still
        // running.
        if (left == 0) break;
        // an ended process whose pipe is still held by a program it started: poll gently
        if (WaitForSingleObject(process.get(), std::min(left, 5)) == WAIT_OBJECT_0) Sleep(1);
    }
    // After the deadline this wait only checks whether the process has ended; one still running is
    // terminated and returned with finished false and exit_code -1.
    if (WaitForSingleObject(process.get(), static_cast<DWORD>(remainingMs(deadline))) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), 1000);
        return run;
    }
    DWORD code = 1;
    if (GetExitCodeProcess(process.get(), &code)) {
        run.finished = true;
        run.exit_code = static_cast<int>(code);
    }
    return run;
}

ProcessRun runWide(const wchar_t *application, const std::wstring &line, std::wstring *environment, bool capture,
                   unsigned milliseconds) {
    Handle process;
    Handle readEnd;
    if (capture) {
        Handle writeEnd;
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(readEnd.out(), writeEnd.out(), &inherit, 0)) return {};
        // Only the write end goes to the child; the read end stays with this process.
        SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
        // writeEnd is closed when this block ends, right after the start, so the child and what it
        // starts hold the only writers and PeekNamedPipe fails once they have all exited.
        if (!start(application, line, environment, writeEnd.get(), process)) return {};
    } else {
        Handle sink = nullDevice(GENERIC_WRITE);
        if (!start(application, line, environment, sink.get(), process)) return {};
    }
    // Without capture readEnd stays empty, so collect skips reading and only waits for the
    // process.
    return collect(process, readEnd, milliseconds);
}

#else

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

ProcessRun collect(pid_t pid, int pipe, unsigned milliseconds) {
    ProcessRun run;
    run.started = true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    bool full = false;
    std::vector<char> piece(10240);
    while (pipe >= 0 && !full) {
        pollfd wait{pipe, POLLIN, 0};
        const int ready = poll(&wait, 1, remainingMs(deadline));
        // A poll that times out means the deadline has passed, which ends reading.
        if (ready == 0) break;
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const ssize_t got = read(pipe, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 means every writer has closed the pipe.
        if (got <= 0) break;
        appendBounded(run.output, piece.data(), static_cast<size_t>(got), full);
    }
    int status = 0;
    while (true) {
        // The process is polled every millisecond until it ends or the deadline passes; a waitpid
        // failure other than EINTR returns with finished false.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return run;
        if (remainingMs(deadline) == 0) {
            kill(pid, SIGKILL);
            // After SIGKILL a blocking waitpid reaps the process so it does not stay a zombie.
            waitpid(pid, &status, 0);
            return run;
        }
        usleep(1000);
    }
    // A process ended by a signal does not count as finished.
    if (WIFEXITED(status)) {
        run.finished = true;
        run.exit_code = WEXITSTATUS(status);
    }
    return run;
}

#endif

}  // namespace

ProcessRun runProgram(const std::string &program, const std::vector<std::string> &arguments,
                      const std::vector<std::pair<std::string, std::string>> &variables, bool capture,
                      unsigned milliseconds) {
#ifdef _WIN32
    const auto path = findProgram(program);
    if (!path) return {};
    // The line starts with the found path; when commandLine gives nothing, no program is started.
    const auto line = commandLine(utf8Text(*path), arguments);
    if (!line) return {};
    std::wstring environment;
    if (!variables.empty()) environment = environmentBlock(variables);
    // A null environment lets the child inherit this process's environment; the block is built
    // only when there are overrides.
    return runWide(path->c_str(), wideText(*line), variables.empty() ? nullptr : &environment, capture, milliseconds);
#else
    std::vector<std::string> entries;
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
    std::vector<std::string> environment = withVariables(entries, variables);
    std::vector<char *> envp;
    // envp and argv point into `environment` and `all`, which stay alive until posix_spawnp has
    // returned.
    for (std::string &entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The program text itself becomes argv[0].
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child, except the dup2 copies on descriptors 1 and
    // 2, which do not carry the flag.
    if (capture && pipe2(fds, O_CLOEXEC) != 0) return {};
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    if (capture) {
        posix_spawn_file_actions_adddup2(&files.actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&files.actions, fds[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &files.actions, nullptr, argv.data(), envp.data());
    // The parent closes its write end at once, so read sees end of file when the child and its
    // descendants have closed theirs.
    if (capture) close(fds[1]);
    if (failed != 0) {
        if (capture) close(fds[0]);
        return {};
    }
    // Without capture, -1 makes collect skip reading and only wait for the exit.
    ProcessRun run = collect(pid, capture ? fds[0] : -1, milliseconds);
    if (capture) close(fds[0]);
    return run;
#endif
}

int runCommandLineCapture(const std::string &line, std::string &output, unsigned milliseconds) {
    output.clear();
#ifdef _WIN32
    if (line.empty()) return -1;
    // A null application name lets CreateProcessW take the program from the start of the line
    // itself.
    ProcessRun run = runWide(nullptr, wideText(line), nullptr, true, milliseconds);
    output = std::move(run.output);
    return run.succeeded() ? 0 : -1;
#else
    (void)line;
    (void)milliseconds;
    return -1;
#endif
}

}  // namespace webwin
