// The exact tableau: the cells of the printed tableau as exact values, in every mode. The
// steps compute on these and decide signs and ratios on them; the printed cells are these
// values' texts: their fractions, or their decimals each rounded once.
#pragma once

#include <cstdint>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

#include "linear_program/linear_program.h"
#include "lp_arith.h"
#include "lp_cell.h"
#include "lp_integer.h"
#include "value/rational.h"
#include "value/text.h"

// Passes the writes on to a stream while they keep within `limit` bytes, and from the first one
// that would pass it on only counts them: the tableaux of a program of 200 constraints are some
// 2 GB of text, of which an answer shows the start.
class LpCutWriter : public std::streambuf {
  public:
    LpCutWriter(std::streambuf *target, uint64_t limit) : target(target), limit(limit) {}
    bool isCut() const { return cut; }
    uint64_t shown() const { return shownBytes; }
    uint64_t whole() const { return wholeBytes; }
    // Counts `bytes` of text past the cut that were never written.
    void count(uint64_t bytes) { wholeBytes += bytes; }

  protected:
    std::streamsize xsputn(const char *s, std::streamsize n) override {
        const uint64_t size = uint64_t(n);
        wholeBytes += size;
        if (!cut && size <= limit - shownBytes) {
            shownBytes += size;
            return target->sputn(s, n);
        }
        cut = true;
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override { return target->pubsync(); }

  private:
    std::streambuf *target;
    uint64_t limit, shownBytes = 0, wholeBytes = 0;
    bool cut = false;
};

struct LpExactTableau {
    LpExactTableau(uint64_t rows, uint64_t cols, bool fraction)
        : rows(rows), cols(cols), cells(rows * cols), fraction(fraction) {}
    lp::Cell &at(uint64_t i, uint64_t j) { return cells[i * cols + j]; }
    const lp::Cell &at(uint64_t i, uint64_t j) const { return cells[i * cols + j]; }
    // The printed text of a value.
    std::string shown(const value::Rational &v) { return arith.shown(v, fraction); }
    std::string shown(const lp::Cell &v) {
        std::string text;
        appendShown(text, v);
        return text;
    }
    // The printed text of a cell appended to `out`, or its length alone: a decimal from the
    // cell's parts where they allow, as the division of texts would write it.
    void appendShown(std::string &out, const lp::Cell &v) {
        size_t places;
        if (fraction) v.appendText(out);
        else if (!arith.roundedPlaces(places) || !v.appendRounded(out, places)) out += arith.rounded(v.rational());
    }
    size_t shownLength(const lp::Cell &v) {
        size_t places, length;
        if (fraction) return v.textLength();
        if (arith.roundedPlaces(places) && v.roundedLength(places, length)) return length;
        return arith.rounded(v.rational()).size();
    }

    uint64_t rows, cols;
    std::vector<lp::Cell> cells;
    // Whether the printed numbers are written from the values, set once the first tableau is
    // built: in decimals each is the value rounded once. In fraction mode the printed tableau's
    // own arithmetic keeps the numbers the reduced fraction texts of their values at every
    // step (its sums, products and quotients of reduced fractions are the reduced fractions of
    // the results) once they are so; the few that a decimal typed makes otherwise are kept in
    // ownTexts. The printed tableau keeps its first numbers, and each row's printed line is
    // written anew when the row changes. Left false, every step computes its texts as text.
    bool textsFollowValues = false;
    // The cells whose printed text is not their value's, by row and column: in fraction mode
    // a decimal typed stays as typed (2.5, 007), and the fraction arithmetic on such a text
    // writes what it gives (2.5 / 2 is 2.5|2). The steps compute these cells' texts as text, the
    // rest from the values. A result that is its value's text is no longer kept here, and one
    // that is not comes only of such a text: once empty the set stays so.
    std::vector<std::map<uint64_t, std::string>> ownTexts;
    uint64_t ownTextCount = 0;
    const std::string *ownText(uint64_t i, uint64_t j) const {
        if (ownTextCount == 0) return nullptr;
        auto it = ownTexts[i].find(j);
        return it == ownTexts[i].end() ? nullptr : &it->second;
    }
    // Keeps `text` as the printed text of (i, j) unless it is its value's.
    void keepText(uint64_t i, uint64_t j, std::string text) {
        auto &row = ownTexts[i];
        auto it = row.find(j);
        if (text == shown(at(i, j))) {
            if (it != row.end()) row.erase(it), ownTextCount--;
        } else if (it != row.end()) {
            it->second = std::move(text);
        } else {
            row.emplace(j, std::move(text));
            ownTextCount++;
        }
    }
    // The printed text of (i, j).
    std::string text(uint64_t i, uint64_t j) {
        const std::string *own = ownText(i, j);
        return own ? *own : shown(at(i, j));
    }
    bool fraction = true;  // the values are shown as fractions, else rounded to decimals
    lp::Arith arith;
    // The steps' road while the values are integers over the common denominator within their
    // bound (a program of integer coefficients, whose values the steps keep so), from the first
    // pivot on; the fractions' own arithmetic from where it ends.
    lp::IntegerTableau integers;
    bool onIntegers = false;
    // Past the cut on the integers the changed values are kept only as their printed lengths,
    // and as values where the steps read them (row 0 and the right-hand side; the entering
    // column is taken from the integers when it enters): a pivot then touches no cell of the
    // rest. cellLengths holds each cell's printed length, rowCellLengths their sum a row.
    bool lengthsOnly = false;
    std::vector<uint32_t> cellLengths;  // a cell's text is far below 4 GB
    std::vector<uint64_t> rowCellLengths;
    std::vector<std::string> lines;  // the rows as printed, without their line ends
    std::vector<uint64_t> lineLengths; // their lengths, also of those past the cut not written
    LpCutWriter *cut = nullptr;        // where the run's steps are written, while it runs
};
