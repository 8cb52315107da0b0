// The allocation failure of the term lists (polynomials, complex terms, term trees): a
// std::bad_alloc that says where it happened.
#include <cstdint>
#include <new>
#include <string>

#include "polyn_terms.h"

namespace {

class TermAllocationFailure : public std::bad_alloc {
  public:
    explicit TermAllocationFailure(std::string text) : text_(std::move(text)) {}
    const char *what() const noexcept override { return text_.c_str(); }

  private:
    std::string text_;
};

} // namespace

void print_error_at(const char *sourceFile, int32_t line, const char *function, const char *message) {
    throw TermAllocationFailure("error> " + std::string(sourceFile) + " [" + std::to_string(line) + "] " + function +
                                ", " + message);
}
