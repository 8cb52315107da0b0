#include "text/answer_cut.h"

#include <algorithm>

std::string wholeOrCut(std::string text, size_t limit, uint64_t total) {
    if (shownWhole(text.size(), limit, total)) return text;
    size_t shown = std::min(limit, text.size());
    // A UTF-8 character is never split: the cut moves back over continuation bytes.
    while (shown > 0 && shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    text.resize(shown);
    text += cutNote(shown, total);
    return text;
}
