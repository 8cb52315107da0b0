// The printed forms of a matrix: the literal that a matrix variable keeps as its value
// text, and the tabbed rows of the answers. Cell texts are written as they stand.
#include <ostream>
#include <string>

#include "matrix/matrix.h"
#include "text_helpers.h"

std::string KV_Matrix::literal() const {
    if (isEmpty()) return "[]\n";
    size_t length = 2;
    for (const std::string &cell : cells) length += cell.size() + 1;
    std::string text;
    text.reserve(length);  // one allocation: a matrix of long cells is tens of megabytes of text
    text += '[';
    for (uint64_t i = 0; i < rows; i++) {
        if (i > 0) text += ';';
        for (uint64_t j = 0; j < cols; j++) {
            if (j > 0) text += ',';
            text += cells[i * cols + j];
        }
    }
    text += ']';
    return text;
}

void KV_Matrix::printLiteral(std::ostream &out) const {
    if (isEmpty()) {
        out << "[]" << std::endl;
        return;
    }
    const std::string text = literal();
    out.write(text.data(), std::streamsize(text.size()));
}

std::ostream &writeMatrixCells(std::ostream &out, const KV_Matrix &m) {
    if (m.isEmpty()) return out;
    size_t length = m.rows; // the cells, a tab after each, a line end after each row
    for (const std::string &cell : m.cells) length += cell.size() + 1;
    // and room for the lines an answer closes with after the cells: a buffer filled to its end
    // would double (copying every cell) at the answer's last line
    constexpr size_t kClosingRoom = size_t(4) << 10;
    reserveStreamRoom(out, length + kClosingRoom);
    // Short cells go one write a row (a tableau prints thousands of cells a step); a long
    // cell is written where it stands rather than copied into the row first.
    constexpr size_t kLongCell = 256;
    std::string row;
    const auto writeRow = [&] {
        out.write(row.data(), std::streamsize(row.size()));
        row.clear();
    };
    for (uint64_t i = 0; i < m.rows; i++) {
        for (uint64_t j = 0; j < m.cols; j++) {
            const std::string &cell = m.cells[i * m.cols + j];
            if (cell.size() < kLongCell) {
                row += cell;
            } else {
                writeRow();
                out.write(cell.data(), std::streamsize(cell.size()));
            }
            row += '\t';
        }
        row += '\n';
        writeRow();
    }
    // flushed once: a flush a row costs more than the row
    return out << std::flush;
}

void KV_Matrix::printTo(std::ostream &out) const {
    if (isEmpty()) out << "error> This matrix is empty." << std::endl;
    else writeMatrixCells(out, *this);
}
