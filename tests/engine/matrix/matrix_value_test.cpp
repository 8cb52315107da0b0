/*
 * Tests the KV_Matrix value type on its own: its constructors and how they pad or cut cells, the
 * refusal of shapes too large to hold, bounded get and set, resizing and moving, the row minimum
 * across number forms, equality, identity and transpose, sorting, the printed forms and the global
 * matrix mode. Each test builds its matrices fresh and checks them through literal() or the
 * tab-separated text that printTo writes. Only the Mode test changes global state, and it sets the
 * mode back to what it found so later tests are not affected.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/matrix/matrix_test_support.h"
#include "matrix/matrix.h"

namespace {

// printTo writes each cell followed by a tab and ends each row with a newline, so a 1 x 2 matrix
// gives "1\t2\t\n"; an empty matrix gives an error line instead.
std::string tabbed(const KV_Matrix &m) {
    std::ostringstream os;
    m.printTo(os);
    return os.str();
}

using Rows = std::vector<std::vector<std::string>>;

}  // namespace

// A flat list fills the cells in row-major order, pads a short list with "0" and drops any cells
// past rows*cols. A zero-row shape is empty but keeps its column count, and the default matrix is
// the 1 x 1 "[0]".
TEST(MatrixValue, Constructors) {
    KV_Matrix fill(2, 3, "7");
    EXPECT_EQ(literal(fill), "[7,7,7;7,7,7]");
    EXPECT_EQ(fill.size, 6u);
    KV_Matrix flat0(0, 5, "7");
    EXPECT_TRUE(flat0.isEmpty());
    EXPECT_EQ(flat0.rows, 0u);
    EXPECT_EQ(flat0.cols, 5u);
    EXPECT_TRUE(flat0.cells.empty());
    EXPECT_EQ(literal(KV_Matrix(2, "x")), "[x,x;x,x]");
    EXPECT_TRUE(KV_Matrix(0, "x").isEmpty());
    EXPECT_EQ(literal(KV_Matrix()), "[0]");

    EXPECT_EQ(literal(KV_Matrix(std::vector<std::string>{"1", "2", "3"}, 2, 2)), "[1,2;3,0]");
    EXPECT_EQ(literal(KV_Matrix(std::vector<std::string>{"1", "2", "3", "4", "5"}, 2, 2)), "[1,2;3,4]");
    EXPECT_EQ(literal(KV_Matrix(Rows{{"1"}, {"2", "3"}}, 2, 2)), "[1,0;2,3]");
    // Row lists longer or more numerous than the shape are cut, never written past the cells.
    EXPECT_EQ(literal(KV_Matrix(Rows{{"1", "2", "3", "4"}, {"5"}, {"6", "7"}}, 2, 2)), "[1,2;5,0]");
}

// 2^32 x 2^32 is 2^64, which wraps to 0 in uint64_t, and ~0 x 2 wraps to 2^64-2. All three shapes
// must still give a 0 x 0 matrix rather than a wrapped size.
TEST(MatrixValue, OversizedShapesAreRefused) {
    const uint64_t shapes[][2] = {{uint64_t(1) << 32, uint64_t(1) << 32}, {KV_Matrix::kMaxCells + 1, 1},
                                  {~uint64_t(0), 2}};
    for (auto [r, c] : shapes) {
        KV_Matrix m(r, c, "1");
        EXPECT_TRUE(m.isEmpty()) << r << " x " << c;
        EXPECT_EQ(m.rows, 0u);
        EXPECT_EQ(m.cols, 0u);
        // A real 2 x 2 matrix first, so the empty cells afterwards show that resizeFill dropped
        // them.
        m = KV_Matrix(2, "1");
        m.resizeFill(r, c, "0");
        EXPECT_TRUE(m.cells.empty());
    }
}

TEST(MatrixValue, CellsAndShape) {
    KV_Matrix m(2, 2, "0");
    m.set(0, 1, "5");
    m.set(2, 0, "out");  // outside: stored nowhere
    m.set(0, 2, "out");
    EXPECT_EQ(literal(m), "[0,5;0,0]");
    EXPECT_EQ(m.get(0, 1), "5");
    EXPECT_EQ(matrixCell(m, 0, 1), "5");
    // Column 2 of a 2 x 2 matrix would be flat index 2, which is cell (1,0) holding "0". The ""
    // here shows that each coordinate is bounds-checked on its own and does not spill into the
    // next row.
    EXPECT_EQ(m.get(0, 2), "");
    EXPECT_EQ(m.get(5, 5), "");

    // Every cell becomes "9" and the earlier "5" is gone, so resizeFill refills the matrix rather
    // than keeping the old cells.
    m.resizeFill(1, 3, "9");
    EXPECT_EQ(literal(m), "[9,9,9]");

    KV_Matrix moved(std::move(m));
    EXPECT_EQ(literal(moved), "[9,9,9]");
    EXPECT_TRUE(m.isEmpty());  // a moved-from matrix is a valid 0 x 0
    EXPECT_EQ(m.rows, 0u);
    m = KV_Matrix(1, "4");
    EXPECT_EQ(literal(m), "[4]");
}

// rowMinFrom returns the column of the smallest cell. Of the two -1 cells it returns column 1, the
// first one. A start of 9, past the four columns, still yields column 3.
TEST(MatrixValue, RowMinimum) {
    KV_Matrix row(std::vector<std::string>{"5", "-1", "3", "-1"}, 1, 4);
    std::string out;
    EXPECT_EQ(row.rowMinFrom(0, out, 0), 1u);
    EXPECT_EQ(out, "-1");
    EXPECT_EQ(row.rowMinFrom(0, out, 9), 3u);
    EXPECT_EQ(out, "-1");
    // Cells are compared by value across forms: -3 < -2.5, "|" acts as a fraction bar, and 0.25 <
    // 1|3 < 1|2.
    KV_Matrix mixed(std::vector<std::string>{"-2.5", "-3", "-1|2", "-2"}, 1, 4);
    EXPECT_EQ(mixed.rowMinFrom(0, out, 0), 1u);
    EXPECT_EQ(out, "-3");
    EXPECT_EQ(mixed.rowMinFrom(0, out, 2), 3u);  // -2 < -1|2
    EXPECT_EQ(out, "-2");
    KV_Matrix fractions(std::vector<std::string>{"1|2", "1|3", "0.25", "2|3"}, 1, 4);
    EXPECT_EQ(fractions.rowMinFrom(0, out, 0), 2u);
    EXPECT_EQ(out, "0.25");
    // Outside the shape: no cell is read.
    EXPECT_EQ(row.rowMinFrom(1, out, 0), 0u);
    EXPECT_EQ(out, "");
    EXPECT_EQ(KV_Matrix(3, 0, "0").rowMinFrom(0, out, 0), 0u);
}

// Equality compares shape and cell texts, not values. Two 0 x 3 matrices have no cells, so their
// different fill texts never matter.
TEST(MatrixValue, EqualityIsByText) {
    EXPECT_FALSE(KV_Matrix(1, "1") == KV_Matrix(1, "1.0"));
    EXPECT_FALSE(KV_Matrix(1, 2, "1") == KV_Matrix(2, 1, "1"));
    EXPECT_FALSE(KV_Matrix(1, "1|2") == KV_Matrix(1, "0.5"));
    EXPECT_TRUE(KV_Matrix(0, 3, "1") == KV_Matrix(0, 3, "2"));
    EXPECT_TRUE(KV_Matrix(2, "x") == KV_Matrix(2, "x"));
}

// identity() rewrites m itself as well as returning the result. A non-square shape gets ones only
// on the leading diagonal.
TEST(MatrixValue, IdentityAndTranspose) {
    KV_Matrix m(3, 2, "7");
    KV_Matrix id = m.identity();
    EXPECT_EQ(literal(id), "[1,0;0,1;0,0]");
    EXPECT_EQ(literal(m), "[1,0;0,1;0,0]");
    EXPECT_EQ(literal(KV_Matrix(2, 3, "x").identity()), "[1,0,0;0,1,0]");

    EXPECT_EQ(literal(KV_Matrix(std::vector<std::string>{"1", "2", "3"}, 1, 3).transposeMatrix()), "[1;2;3]");
    EXPECT_EQ(literal(KV_Matrix(std::vector<std::string>{"1", "2", "3", "4", "5", "6"}, 2, 3).transposeMatrix()),
              "[1,4;2,5;3,6]");
    EXPECT_TRUE(KV_Matrix(0, "0").transposeMatrix().isEmpty());
}

TEST(MatrixValue, SortEntries) {
    KV_Matrix m(std::vector<std::string>{"3", "1", "2", "-1"}, 2, 2);
    sortMatrixEntries(m, true, 0);
    EXPECT_EQ(literal(m), "[-1,1;2,3]");
    sortMatrixEntries(m, false, 0);
    EXPECT_EQ(literal(m), "[3,2;1,-1]");
    KV_Matrix f(std::vector<std::string>{"1", "1|2", "0"}, 1, 3);
    // Mode 1 rewrites every cell as a fraction, so "1" becomes "1|1" and "0" becomes "0|1".
    sortMatrixEntries(f, true, 1);
    EXPECT_EQ(literal(f), "[0|1,1|2,1|1]");
    // in decimals quotients are ordered by value, as typed or kept
    KV_Matrix q(std::vector<std::string>{"1/3", "0.5", "-2", "1|7", "2|6"}, 1, 5);
    // 1/3 and 2|6 are equal and stay in their input order in both directions, so the sort keeps
    // ties where it found them.
    sortMatrixEntries(q, true, 0);
    EXPECT_EQ(literal(q), "[-2,1|7,1/3,2|6,0.5]");
    sortMatrixEntries(q, false, 0);
    EXPECT_EQ(literal(q), "[0.5,1/3,2|6,1|7,-2]");
}

TEST(MatrixValue, PrintedForms) {
    const struct {
        KV_Matrix m;
        const char *literal, *tabbed;
    } cases[] = {
        {KV_Matrix(1, "5"), "[5]", "5\t\n"},
        {KV_Matrix(std::vector<std::string>{"a", "b", "c"}, 3, 1), "[a;b;c]", "a\t\nb\t\nc\t\n"},
        {KV_Matrix(std::vector<std::string>{"a", "b", "c"}, 1, 3), "[a,b,c]", "a\tb\tc\t\n"},
        {KV_Matrix(std::vector<std::string>{"1", "2", "3", "4"}, 2, 2), "[1,2;3,4]", "1\t2\t\n3\t4\t\n"},
        {KV_Matrix(0, "0"), "[]\n", "error> This matrix is empty.\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(literal(c.m), c.literal);
        EXPECT_EQ(tabbed(c.m), c.tabbed) << c.literal;
    }
    std::ostringstream os;
    EXPECT_EQ(&writeMatrixCells(os, KV_Matrix(0, "0")), &os);
    EXPECT_EQ(os.str(), "");
    KV_Matrix(std::vector<std::string>{"1", "2"}, 1, 2).printTo(os);
    KV_Matrix(0, "0").printTo(os);
    EXPECT_EQ(os.str(), "1\t2\t\nerror> This matrix is empty.\n");
    // long cells beside short ones, written after what a stream holds (its room taken at once):
    // the text the same, the stream's read place where it was
    const std::string a(70000, '7'), b(300, '8');
    std::stringstream answer;
    answer << "out> \n";
    std::string word;
    // Reading "out>" moves the get position past it, so the later read of a proves the write left
    // that position alone.
    answer >> word;
    writeMatrixCells(answer, KV_Matrix(std::vector<std::string>{a, "1", "-2", b}, 2, 2)) << "end";
    EXPECT_EQ(answer.str(), "out> \n" + a + "\t1\t\n-2\t" + b + "\t\nend");
    answer >> word;
    EXPECT_EQ(word, a);
}

// Mode 3 counts as fraction mode and mode 2 does not. The saved mode is restored at the end,
// because the mode is global and other tests depend on it.
TEST(MatrixValue, Mode) {
    int32_t before = getMatrixMode();
    setMatrixMode(3);
    EXPECT_EQ(getMatrixMode(), 3);
    EXPECT_TRUE(matrixFractionMode());
    setMatrixMode(2);
    EXPECT_FALSE(matrixFractionMode());
    setMatrixMode(before);
}
