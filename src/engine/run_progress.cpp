/*
 * Keeps one progress text behind a mutex: the computation's thread sets it, and the window's
 * thread reads a copy.
 */
#include "engine/run_progress.h"

#include <mutex>

namespace {

std::mutex progressLock;
std::string progressText;

} // namespace

void setRunProgress(const std::string &text) {
    std::lock_guard<std::mutex> hold(progressLock);
    progressText = text;
}

void clearRunProgress() { setRunProgress(""); }

std::string runProgress() {
    std::lock_guard<std::mutex> hold(progressLock);
    return progressText;
}
