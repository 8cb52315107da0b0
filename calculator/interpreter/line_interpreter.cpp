// The answer streams of the line interpreter: emptied before a line, read once after it.
#include "Calculator.h"

// A stream that holds nothing is left as it is: this runs several times a line.
void Calculator::clearAnswerStreams() {
    if (!output.view().empty()) output.str("");
    output.clear();
    if (!core.outStream.view().empty()) core.outStream.str("");
    core.outStream.clear();
}

std::string Calculator::takeAnswer() {
    std::string answer;
    if (!output.view().empty()) answer = std::move(output).str();
    else answer = std::move(core.outStream).str();
    clearAnswerStreams();
    return answer;
}

void Calculator::joinEngineLines() {
    std::string joined = core.outStream.str();
    if (joined.empty()) return;
    joined += output.str();
    clearAnswerStreams();
    output << joined;
}
