// A few words on what a long computation is doing, for the window to show beside its note of a
// running line: set by the computation on its thread, read by the window on its own. Empty
// when there is nothing to say.
#pragma once

#include <string>

void setRunProgress(const std::string &text);
void clearRunProgress();
std::string runProgress();

// Clears the text when the computation that set it ends, however it ends.
class RunProgressScope {
  public:
    RunProgressScope() = default;
    ~RunProgressScope() { clearRunProgress(); }
    RunProgressScope(const RunProgressScope &) = delete;
    RunProgressScope &operator=(const RunProgressScope &) = delete;
};
