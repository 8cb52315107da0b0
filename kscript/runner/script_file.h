// Reading a script file whole without hanging the run that asked for it. Only a regular file
// is read: a named pipe would wait for a writer, a device would never end. Opening a path on a
// host that does not answer can take minutes: the file is opened and read by a helper thread,
// and the caller waits for it as a run computes, so that a stop request ends the wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

enum class ScriptFileRead { Ok, NotOpened, NotRegular, TooLarge, Unreadable };

// The file's bytes into `text` (emptied on any failure): at most `limit` of them, else
// TooLarge. A stop request ends the wait with EngineStopped.
ScriptFileRead readScriptText(const std::filesystem::path &path, uint64_t limit, std::string &text);

// Runs `work` on a helper thread and waits until it has finished. A stop request ends the wait
// with EngineStopped: the helper then runs on alone, `abandoned` set so that it ends early, and
// what it made is dropped with it.
void waitStoppably(const std::function<void(const std::atomic<bool> &abandoned)> &work);
