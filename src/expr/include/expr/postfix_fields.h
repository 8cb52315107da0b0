// The comma-separated fields of a postfix text, read one at a time: an evaluation holds its
// stack, never every field of a long text at once (a typed line of millions of terms would need
// tens of bytes a field). The two ways of cutting are those of the evaluators that read them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace expr {

class PostfixFields {
  public:
    enum class Cut {
        // the field before each comma, empty ones included; text after the last comma is none
        EveryComma,
        // the runs between commas, empty ones skipped, text after the last comma kept; a NUL
        // ends the text
        NonEmptyFields,
    };

    PostfixFields(std::string_view text, Cut cut)
        : text_(cut == Cut::NonEmptyFields ? beforeNul(text) : text), cut_(cut) {}

    // The next field, or false when there is none.
    bool next(std::string_view &field) {
        if (cut_ == Cut::NonEmptyFields)
            while (at_ < text_.size() && text_[at_] == ',') at_++;
        if (at_ >= text_.size()) return false;
        const size_t comma = text_.find(',', at_);
        if (comma == std::string_view::npos && cut_ == Cut::EveryComma) {
            at_ = text_.size();
            return false;
        }
        const size_t end = comma == std::string_view::npos ? text_.size() : comma;
        field = text_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }

  private:
    static std::string_view beforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }

    std::string_view text_;
    Cut cut_;
    size_t at_ = 0;
};

} // namespace expr
