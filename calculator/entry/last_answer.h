// The last answer "_": the last single value a line showed, whatever road showed it (the
// script's print, the engine's evaluators, a command, an assignment of a number). A line that
// shows no single value (a message, a matrix, a list, a worked solution, a colon command)
// leaves it as it was.
#pragma once

#include <string>
#include <string_view>

namespace last_answer {

// Whether a shown text is one value "_" can stand for in a later line: a number, a fraction,
// a complex number, a polynomial or another expression in one piece. Messages, texts with
// blanks, lists and matrices are none.
bool isOneValue(std::string_view text);

// The value a command's answer shows, "" when it shows none. The answer's closing (rules,
// blank lines, the prompt) aside, it is the text after "out> " or "result> " on its last line,
// or its one line when it has no other; never when a line of it is a message.
std::string commandAnswerValue(std::string_view answer);

} // namespace last_answer
