/*
 * Appends text to files, either at once or, while a Deferral is open on the thread, held in that
 * Deferral. Deferrals nest per thread: commit passes pending writes to the enclosing Deferral, or
 * writes them when none encloses; uncommitted writes are dropped.
 */
#include "number_theory/result_files.h"

#include <fstream>

namespace result_files {
namespace {

// A bare pointer: no destructor for the thread's end to run.
thread_local Deferral *open = nullptr;

void write(const std::filesystem::path &file, const std::string &text) { std::ofstream(file, std::ios::app) << text; }

}  // namespace

Deferral::Deferral() : outer_(open) { open = this; }

Deferral::~Deferral() {
    if (open == this) open = outer_;
}

void Deferral::commit() {
    if (outer_ != nullptr) {
        // The moved entries follow the outer Deferral's earlier ones, so the write order is kept.
        for (auto &entry : pending_) outer_->pending_.push_back(std::move(entry));
    } else {
        for (const auto &[file, text] : pending_) write(file, text);
    }
    pending_.clear();
}

void append(const std::filesystem::path &file, std::string text) {
    if (open != nullptr) open->pending_.emplace_back(file, std::move(text));
    else write(file, text);
}

}  // namespace result_files
