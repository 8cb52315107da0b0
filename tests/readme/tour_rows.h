// The tour of README.md read back as rows of typed lines and shown answers, so that the tests
// that type them keep the first page a user reads true to the program.
//
// A tour table is a Markdown table in the section "## A short tour" whose first header cell
// names it. A row's first cell is the typed line in a code span; its second cell is the answer
// as lines joined by <br>, each line in a code span (an empty piece is an empty line). An
// answer cell that starts with "…<br>" shows only the last lines of a long answer.
//
// What the terminal shows is compared after the same normalisation on both sides: blanks at
// the ends of a line are dropped and runs of blanks (spaces, tabs) inside it read as one
// space; the prompts, empty lines and rule lines (dashes) that end it and the empty lines that
// start it are dropped, except a closing prompt that the cell shows as its last line: then only
// the empty lines and rules before it go, and another prompt there shows. A "\|" in a cell is
// a "|".
//
// A file the tour shows is the fenced code block after the first line of the tour that names
// it in a code span.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace readme_tour {

struct Row {
    std::string typed;
    std::string answer;  // normalised
    bool tailOnly = false;
    bool showsPrompt = false; // the answer's last line is the prompt that closes it
    int line = 0;        // of README.md, for the failure message
};

inline std::string trim(const std::string &text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

inline std::string collapseBlanks(const std::string &line) {
    std::string out;
    bool blank = false;
    for (char c : trim(line)) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

inline std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

inline std::string joinLines(const std::vector<std::string> &lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

inline bool isRule(const std::string &line) {
    return line.size() >= 8 && line.find_first_not_of('-') == std::string::npos;
}

inline void dropEmptyEnds(std::vector<std::string> &lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + long(first));
}

inline bool isPrompt(const std::string &line) { return line == ">" || line == ">>" || line == "~#"; }

// What the terminal showed for a line, normalised as the tour writes it; with `keepPrompt` its
// closing prompt stays as the last line.
inline std::string normaliseShown(const std::string &shown, bool keepPrompt = false) {
    std::vector<std::string> lines;
    for (const std::string &line : splitLines(shown)) lines.push_back(collapseBlanks(line));
    std::string prompt;
    if (keepPrompt && !lines.empty() && isPrompt(lines.back())) {
        prompt = lines.back();
        lines.pop_back();
    }
    while (!lines.empty() &&
           (lines.back().empty() || (prompt.empty() && isPrompt(lines.back())) || isRule(lines.back())))
        lines.pop_back();
    dropEmptyEnds(lines);
    if (!prompt.empty()) lines.push_back(prompt);
    return joinLines(lines);
}

// The cells of a table row; "\|" stays in its cell as "|".
inline std::vector<std::string> cells(const std::string &row) {
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return out;
}

inline std::string unquote(const std::string &piece) {
    const std::string t = trim(piece);
    if (t.size() >= 2 && t.front() == '`' && t.back() == '`') return t.substr(1, t.size() - 2);
    return t;
}

// The answer cell as the text it stands for, and whether it shows only the end.
inline std::string cellAnswer(const std::string &cell, bool &tailOnly) {
    static const std::string br = "<br>", ellipsis = "\xE2\x80\xA6"; // …
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t at = cell.find(br, start);
        lines.push_back(collapseBlanks(unquote(cell.substr(start, at - start))));
        if (at == std::string::npos) break;
        start = at + br.size();
    }
    tailOnly = !lines.empty() && lines.front() == ellipsis;
    if (tailOnly) lines.erase(lines.begin());
    dropEmptyEnds(lines);
    return joinLines(lines);
}

// The rows of the tour table whose first header cell is `header`; empty when there is none.
inline std::vector<Row> rows(const std::string &readmePath, const std::string &header) {
    std::ifstream in(readmePath);
    std::vector<Row> found;
    std::string line;
    bool inTour = false, inTable = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("## ", 0) == 0) inTour = line == "## A short tour";
        if (!inTour) continue;
        if (line.rfind("|", 0) != 0) {
            inTable = false;
            continue;
        }
        const std::vector<std::string> c = cells(line);
        if (c.size() < 2) continue;
        if (c[0] == header) {
            inTable = true;
            continue;
        }
        if (!inTable || c[0].rfind("---", 0) == 0) continue;
        Row row;
        row.typed = unquote(c[0]);
        row.answer = cellAnswer(c[1], row.tailOnly);
        const size_t lastLine = row.answer.rfind('\n');
        row.showsPrompt =
            isPrompt(lastLine == std::string::npos ? row.answer : row.answer.substr(lastLine + 1));
        row.line = number;
        found.push_back(row);
    }
    return found;
}

// The text of the file `name` as the tour shows it (its fenced code block, lines ending with
// "\n"); empty when the tour shows none.
inline std::string tourFile(const std::string &readmePath, const std::string &name) {
    std::ifstream in(readmePath);
    std::string line, text;
    bool inTour = false, named = false, inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inTour = line == "## A short tour";
        if (!inTour) continue;
        const bool fence = line.rfind("```", 0) == 0;
        if (inBlock) {
            if (fence) return text;
            text += line + "\n";
        } else if (named && fence) {
            inBlock = true;
        } else {
            named = named || line.find("`" + name + "`") != std::string::npos;
        }
    }
    return std::string();
}

// Whether the normalised shown text is what the row shows.
inline bool matches(const Row &row, const std::string &shownNormalised) {
    if (!row.tailOnly) return shownNormalised == row.answer;
    return shownNormalised.size() >= row.answer.size() &&
           shownNormalised.compare(shownNormalised.size() - row.answer.size(), row.answer.size(), row.answer) == 0 &&
           (shownNormalised.size() == row.answer.size() ||
            shownNormalised[shownNormalised.size() - row.answer.size() - 1] == '\n');
}

// A normalised text written as the tour's answer cell, for failure messages.
inline std::string asCell(const std::string &normalised) {
    std::string cell;
    for (const std::string &line : splitLines(normalised)) {
        if (!cell.empty() || line.empty()) cell += "<br>";
        if (line.empty()) continue;
        cell += "`";
        for (char c : line) cell += c == '|' ? std::string("\\|") : std::string(1, c);
        cell += "`";
    }
    return cell;
}

} // namespace readme_tour
