// The folder monitor of a served window: while its server runs, changes in the window's root
// folder tree reload the window's pages, once a burst of changes has settled.
#pragma once

#include <memory>
#include <thread>

#include "windows/window_record.h"

namespace webwin {

class ChangeWatch;

class FolderMonitor {
public:
    FolderMonitor();
    FolderMonitor(const FolderMonitor &) = delete;
    FolderMonitor &operator=(const FolderMonitor &) = delete;
    ~FolderMonitor();

    // Starts watching the window's root folder unless this monitor runs already, or the window
    // is not the lowest-numbered existing one (only one monitor serves the library).
    void start(WebwinWindow &window);
    // Tells the monitor to end, and joins it.
    void stop();

private:
    std::unique_ptr<ChangeWatch> watch_;
    std::thread thread_;
};

}  // namespace webwin
