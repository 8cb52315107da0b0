// Reading a script file whole without hanging the run that asked for it (readScriptText, in
// kscript.h), and the stoppable wait for work on a helper thread that it is made of.
#pragma once

#include <atomic>
#include <functional>

#include "kscript.h" // readScriptText and its statuses

// Runs `work` on a helper thread and waits until it has finished. A stop request ends the wait
// with EngineStopped: the helper then runs on alone, `abandoned` set so that it ends early, and
// what it made is dropped with it.
void waitStoppably(const std::function<void(const std::atomic<bool> &abandoned)> &work);
