// The result files some commands append their records to (CollatzMap.txt, CollatzMaps.txt).
// A line that is stopped or fails after a command wrote its records must leave the files as it
// found them, as it leaves every other thing: while a Deferral is open on the thread, appends
// wait in it, and they reach the files only when it is committed.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace result_files {

// Appends `text` to the file: at once, or when the thread's open Deferral is committed.
void append(const std::filesystem::path &file, std::string text);

class Deferral {
  public:
    Deferral();
    ~Deferral();  // what was not committed is dropped
    Deferral(const Deferral &) = delete;
    Deferral &operator=(const Deferral &) = delete;

    // The appends made while it was open, in their order: into the files, or into the Deferral
    // it was opened in.
    void commit();

  private:
    friend void append(const std::filesystem::path &file, std::string text);
    Deferral *outer_;
    std::vector<std::pair<std::filesystem::path, std::string>> pending_;
};

}  // namespace result_files
