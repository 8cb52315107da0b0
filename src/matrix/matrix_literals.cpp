// Matrix literals: "[1 2;3 4]", "[1,1/2;-3.2,4]", cells cut at blanks and commas, rows at
// semicolons. Two readers: splitMatrixRows for a literal typed at the prompt (it
// normalises the separators and may continue over further lines), and
// parseMatrixAssignment for the commands, which read "name=[...]" in one pass
// (matrixOfAssignment: the same pass, the cells straight into the matrix).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string_view>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "matrix/matrix.h"
#include "stop_request.h"
#include "tools.h"

namespace {

bool isRowOrCellEnd(char c) { return c == ',' || c == ';'; }

// The separators of a literal's cells.
bool separatesCells(char c) { return c == ',' || c == ';' || c == ' ' || c == '\r' || c == '\n'; }

// A cell from `at` that is a number as typed: digits and points after an optional '-', once or
// twice with '/' or '|' between ("-12", "2.5", "-3/4", "1.5|-2"), up to a separator or the end.
// Such a cell has the shape of an expression, which the checker need not walk. `at` moves past
// the characters read, none of them a separator.
bool plainNumberCell(std::string_view text, size_t &at) {
    for (int part = 0; part < 2; part++) {
        if (at < text.size() && text[at] == '-') at++;
        const size_t digits = at;
        while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) at++;
        if (at == digits) return false;
        if (at == text.size() || separatesCells(text[at])) return true;
        if (part == 1 || (text[at] != '/' && text[at] != '|')) return false;
        at++;
    }
    return false;
}

// Whether a text holds a byte below a blank, eight bytes at a time (a byte below 0x20 sets the
// top bit of its lane, no other does).
bool holdsControlByte(std::string_view text) {
    size_t k = 0;
    for (; k + 8 <= text.size(); k += 8) {
        uint64_t v;
        std::memcpy(&v, text.data() + k, 8);
        if (((v - 0x2020202020202020u) & ~v & 0x8080808080808080u) != 0) return true;
    }
    for (; k < text.size(); k++)
        if (static_cast<unsigned char>(text[k]) < ' ') return true;
    return false;
}

// One normaliser for both forms: `fillZeros` writes "0" into every empty cell beside a comma
// (the form for literals that hold a comma): between two commas, and before a comma or after
// one at the start or the end of a row, so that [1,] holds the 1 typed and a 0.
std::string normalize(const std::string &text, char separator, char previous, bool fillZeros) {
    std::string out;
    int blanks = -1;  // -1: no cell yet on this row; else blanks since the last cell character
    int commas = -1;  // -1: after "[", ";" or a cell character; else commas in a row
    auto after = [&](char c) { return !out.empty() && out.back() == c; };
    for (size_t k = 0; k < text.size(); k++) {
        char c = text[k];
        bool first = k == 0;
        if (first && isRowOrCellEnd(c) && isRowOrCellEnd(previous)) out += '0';
        if (fillZeros && (c == ']' || c == ';') && after(',')) out += '0';
        if (c == '[' || c == ';') {
            out += c;
            blanks = commas = -1;
        } else if (c == ']') {
            out += c;
        } else if (c == ' ') {
            if (blanks >= 0) blanks++;
        } else if (c == ',' && fillZeros) {
            if (++commas == 1 || after('[') || after(';')) out += '0';
            out += c;
            commas = 0;
            blanks = 0;
        } else if (c == ',' && first) {
            out += c;
        } else {
            bool apart = first ? !isRowOrCellEnd(previous) && previous != ']'
                               : blanks > 0 && (!fillZeros || commas < 0);
            if (apart) out += separator;
            out += c;
            blanks = 0;
            commas = -1;
        }
    }
    return out;
}

std::vector<std::string> words(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

std::string normalizeMatrixLine(const std::string &text, char separator, char previous, std::string &out) {
    return out = normalize(text, separator, previous, false);
}

std::string normalizeMatrixLineFillZeros(const std::string &text, char separator, char previous,
                                         std::string &out) {
    return out = normalize(text, separator, previous, true);
}

bool splitMatrixRows(std::vector<std::vector<std::string>> &rows, const std::string &literal,
                     std::string &normalised, int32_t &rowCount, int32_t &colCount,
                     const std::vector<std::string> &moreLines, size_t &nextLine) {
    rows.clear();
    rowCount = colCount = 0;
    bool commaFree = literal.find(',') == std::string::npos;
    std::string piece = normalize(literal, ',', ' ', !commaFree);
    normalised = piece;
    char previous = literal.empty() ? ' ' : literal.back();
    std::vector<std::string> pending;
    int32_t counted = 0, separators = 0, semicolons = 0, lastRecorded = -1;
    bool closed = false;
    for (;;) {
        const std::string given = piece;
        size_t open = piece.find('[');
        if (open != std::string::npos) piece[open] = ' ';
        std::string rest;
        bool cut = false;
        auto record = [&] {
            colCount = std::max(colCount, counted);
            lastRecorded = counted;
            counted = 0;
            separators++;
        };
        for (size_t k = 0; k < piece.size(); k++) {
            char &c = piece[k];
            if (c == ',') {
                c = ' ';
                counted++;
                separators++;
            } else if (c == ';') {
                counted++;
                record();
                semicolons++;
                rowCount++;
                rest = piece.substr(k + 1);
                piece.resize(k);
                cut = true;
                break;
            } else if (c == ']') {
                counted++;
                record();
                c = ' ';
                closed = true;
                break;
            }
        }
        // A piece that ends with a comma leaves its row open for the next one.
        bool endsOpen = !piece.empty() && given[piece.size() - 1] == ',';
        std::vector<std::string> w = words(piece);
        pending.insert(pending.end(), w.begin(), w.end());
        if (lastRecorded >= 0 && int32_t(pending.size()) == lastRecorded && !endsOpen) {
            rows.push_back(std::move(pending));
            pending.clear();
        }
        if (closed && int32_t(rows.size()) == semicolons + 1) break;
        if (cut) {
            piece = rest;
            continue;
        }
        // The literal goes on over the caller's further lines; when they run out, it is
        // unfinished.
        if (nextLine >= moreLines.size()) {
            if (separators > 0) rowCount++;
            return false;
        }
        const std::string &raw = moreLines[nextLine++];
        std::string line = raw;
        if (!normalised.empty() && isRowOrCellEnd(normalised.back()) && !line.empty() &&
            (isRowOrCellEnd(line[0]) || line[0] == ']'))
            line.insert(0, 1, '0');
        if (commaFree) std::replace(line.begin(), line.end(), ',', ' ');
        piece = normalize(line, ',', previous, !commaFree);
        if (!raw.empty()) previous = raw.back();
        bool joined = (!normalised.empty() && isRowOrCellEnd(normalised.back())) ||
                      (!piece.empty() && isRowOrCellEnd(piece[0]));
        normalised += (joined ? "" : ",") + piece;
    }
    if (separators > 0) rowCount++;
    return true;
}

std::string matrixLiteralFault(const std::string &literal) {
    // A control character (a NUL typed, a tab) is no part of a number, and a reader that
    // stops at a NUL would keep less than was typed. Line ends part rows.
    for (const char c : holdsControlByte(literal) ? std::string_view(literal) : std::string_view())
        if (static_cast<unsigned char>(c) < ' ' && c != '\r' && c != '\n') {
            static const char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            return std::string("the control character 0x") + kHex[byte >> 4] + kHex[byte & 15] +
                   " in it is no part of a cell.";
        }
    const size_t open = literal.find_first_not_of(' ');
    if (open == std::string::npos || literal[open] != '[') return matrixLiteralFault("[" + literal + "]");
    const size_t close = literal.find(']', open);
    const size_t end = close == std::string::npos ? literal.size() : close;
    if (literal.find('[', open + 1) < end)
        return "a bracket inside it is not a cell. Write the rows in one pair of brackets, such as [1,2;3,4].";
    if (close == std::string::npos) return "";
    std::string tail = literal.substr(close + 1);
    trim(tail);
    if (!tail.empty()) return "the text " + tail + " after its closing \"]\" is not read.";
    // Each cell is a number or an expression: its operators and brackets stand where they can.
    const std::string_view inside = std::string_view(literal).substr(open + 1, close - open - 1);
    // a cell ends at the next separator: one scan that stops there reads the literal once (a
    // search for each separator would run on to the end of a column, which has no comma)
    for (size_t start = 0; start < inside.size();) {
        engineStopPoint();
        size_t end = start;
        if (plainNumberCell(inside, end)) {
            start = end + 1;
            continue;
        }
        while (end < inside.size() && !separatesCells(inside[end])) end++;
        const std::string_view cell = inside.substr(start, end - start);
        const std::string fault = cell.empty() ? "" : infixShapeFault(cell);
        if (!fault.empty())
            return "its cell " + std::string(cell) + " is not an expression. " + fault.substr(0, fault.find('\n')) + ".";
        // read as a product with a name, 1e5 would be the cell e5
        if (const ScientificNumber found = scientificNumberIn(cell); !found.number.empty())
            return "its cell " + scientificNotationAdvice(found);
        start = end + 1;
    }
    return "";
}

namespace {

// A literal's cells in row order and where each row ends, as the one pass over "name=[...]"
// reads them.
struct LiteralCells {
    std::vector<std::string> cells;
    std::vector<size_t> rowEnds;
    uint64_t colCount = 0;
};

// The trimmed line and the place of its literal: the text after the "[" that follows the name,
// up to the first "]" or the end. Returns parseMatrixAssignment's code; 2 leaves the rest.
int literalPlace(const std::string &text, std::string &name, std::string &work, size_t &open, size_t &end,
                 bool &commaFree) {
    name.clear();
    if (text.size() <= 2) return 0;
    work = text;
    trim(work);
    if (work.size() >= 2 && work.compare(work.size() - 2, 2, "\r\n") == 0) work.resize(work.size() - 2);
    const size_t bracketed = work.find("=[");
    const size_t equals = bracketed != std::string::npos ? bracketed : work.find('=');
    std::string head = equals == std::string::npos ? "" : work.substr(0, equals);
    trim(head);
    if (equals == std::string::npos || !isValidIdentifier(head)) return equals == std::string::npos ? 0 : -1;
    name = head;
    if (bracketed == std::string::npos) {
        open = equals;
        return 1;
    }
    commaFree = work.find(',') == std::string::npos;
    if (work.find('\r') != std::string::npos) replaceAll(work, "\r\n", ";");
    // The name before "=[" holds no bracket, so the first "]" (if any) follows the first "[".
    open = bracketed + 1;
    const size_t close = work.find(']');
    end = close == std::string::npos ? work.size() : close;
    return 2;
}

// The cells between `open` and `end`, and the literal's text as the assignment writes it when
// `literal` is given. Blanks only part cells; a comma stands beside a cell, which is "0" when
// nothing was typed there ([1,,2], [1,], [,1]), as the interpreter's literals read it. A cell is
// one run of characters between separators, which no blank ends or opens.
void readLiteralCells(const std::string &work, size_t open, size_t end, bool commaFree, std::string *literal,
                      LiteralCells &out) {
    std::vector<std::string> &cells = out.cells;
    // room for cells of four characters with their separators, up to a few thousand (a literal
    // of long cells would keep a list far too long): a list that grew from one cell would move
    // its cells some times over
    cells.reserve(std::min<size_t>((end - open) / 4 + 1, 4096));
    bool rowHasComma = false, pieceHasCell = false;
    size_t rowStart = 0;
    auto fillEmptyPiece = [&] {
        if (pieceHasCell) return;
        cells.emplace_back("0");
        if (literal) *literal += '0';
    };
    auto endRow = [&] {
        if (rowHasComma) fillEmptyPiece();
        out.colCount = std::max<uint64_t>(out.colCount, cells.size() - rowStart);
        out.rowEnds.push_back(cells.size());
        rowStart = cells.size();
        rowHasComma = pieceHasCell = false;
    };
    uint64_t steps = 0;
    for (size_t k = open + 1; k < end; k++) {
        engineStopPoint(steps++); // a literal of megabytes is read cell by cell
        // the characters up to the next separator are the cell's, taken as one run (a loop of
        // compares: find_first_of asks memchr of the set at every character of a long cell)
        size_t run = k;
        while (run < end && work[run] != ' ' && work[run] != ',' && work[run] != ';') run++;
        if (run > k) {
            cells.emplace_back(work.data() + k, run - k);
            if (literal) literal->append(work, k, run - k);
            pieceHasCell = true;
            k = run - 1;
            continue;
        }
        const char c = work[k];
        if (c == ';') {
            if (cells.size() == rowStart && !rowHasComma) continue;  // an empty row is skipped
            endRow();
            if (literal) *literal += ';';
        } else if (c == ',' && !commaFree) {
            fillEmptyPiece();
            if (literal) *literal += ',';
            rowHasComma = true;
            pieceHasCell = false;
        } else if (literal) {
            *literal += commaFree ? ' ' : ',';
        }
    }
    endRow();
}

}  // namespace

int parseMatrixAssignment(const std::string &text, std::string &name, std::string &literal, uint64_t &rowCount,
                          uint64_t &colCount, std::vector<std::string> &assignments,
                          std::vector<std::vector<std::string>> &rows) {
    assignments.clear();
    rows.clear();
    literal.clear();
    rowCount = colCount = 0;
    std::string work;
    size_t open = 0, end = 0;
    bool commaFree = true;
    const int code = literalPlace(text, name, work, open, end, commaFree);
    if (code == 0 && text.size() <= 2) return 0;
    if (code != 2) {
        literal = code == 1 ? work.substr(open + 1) : work;
        assignments.push_back(work);
        return code;
    }
    LiteralCells read;
    literal = "[";
    readLiteralCells(work, open, end, commaFree, &literal, read);
    literal += ']';
    rowCount = read.rowEnds.size();
    colCount = read.colCount;
    rows.resize(read.rowEnds.size());
    for (size_t i = 0, first = 0; i < rows.size(); first = read.rowEnds[i++])
        rows[i].assign(std::make_move_iterator(read.cells.begin() + std::ptrdiff_t(first)),
                       std::make_move_iterator(read.cells.begin() + std::ptrdiff_t(read.rowEnds[i])));
    assignments.push_back(name + "=" + literal);
    return 2;
}

KV_Matrix matrixOfAssignment(const std::string &text, bool firstRowColumns) {
    std::string name, work;
    size_t open = 0, end = 0;
    bool commaFree = true;
    if (literalPlace(text, name, work, open, end, commaFree) != 2) return KV_Matrix(0, 0, "0");
    LiteralCells read;
    readLiteralCells(work, open, end, commaFree, nullptr, read);
    const uint64_t cols = firstRowColumns ? read.rowEnds[0] : read.colCount;
    // rows of one length are the cells in row order as they stand
    bool even = true;
    for (size_t i = 0, first = 0; i < read.rowEnds.size() && even; first = read.rowEnds[i++])
        even = read.rowEnds[i] - first == cols;
    if (even) return KV_Matrix(std::move(read.cells), read.rowEnds.size(), cols);
    KV_Matrix m(read.rowEnds.size(), cols, "0");
    for (uint64_t i = 0, first = 0; i < m.rows; first = read.rowEnds[i++])
        for (uint64_t j = 0; j < m.cols && first + j < read.rowEnds[i]; j++)
            m.cells[i * m.cols + j] = std::move(read.cells[first + j]);
    return m;
}
