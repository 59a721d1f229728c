// What computed cells show: sums, operations and functions of other cells.
#include "platform/win/UiNumbers.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tables/ComputedField.h"

#include <algorithm>
#include <cmath>

namespace {

// SumRange, ComputeBinary and ComputeUnary put this text in their result first and replace it only
// once a value is computed, so every early return shows a refusal. ComputeField unpacks a field
// and picks one of the three, which read cells through CTableauComputation. Reading a cell can
// start another computation on the same table, so the stack, read budget and failure flag live in
// the table.
const char kComputeRefused[] = "###";

// A computation may read this many cells, counting those read by the fields
// it meets on the way, before it gives up.
constexpr long kComputeReadLimit = 100000;

} // namespace

// Reads cells for one computation. Reading a cell lays out its fields, which
// may ask the table again: a cell already being read, or too many reads,
// makes the whole result "###".
class CTableauComputation {
public:
    explicit CTableauComputation(CTableau& table) : m_table(table)
    {
        // An empty stack means no cell is being read, so this is the outermost computation. One
        // started from inside a read keeps the running budget and failure flag; resetting them
        // there would lift the limit and lose a failure.
        if (table.m_computing.empty()) {
            m_table.m_nComputeBudget = kComputeReadLimit;
            m_table.m_bComputeFailed = false;
        }
    }

    bool Inside(int row, int column) const
    {
        // The last test also refuses a position when the grid holds fewer entries than the counts
        // promise.
        return row >= 0 && column >= 0 && row < m_table.m_nRows && column < m_table.m_nCols &&
               size_t(row) * size_t(m_table.m_nCols) + size_t(column) < m_table.m_ppGrid.size();
    }

    // The cell's value; false when it cannot be read.
    bool Value(int row, int column, double& value)
    {
        if (!Inside(row, column) || m_table.m_bComputeFailed)
            return false;
        // Counted before the read, so the reads of nested fields draw on the same total.
        if (--m_table.m_nComputeBudget < 0)
            return Fail();
        CCell* pCell = m_table.Cell(row, column);
        if (!pCell)
            return false;
        auto& stack = m_table.m_computing;
        // With a field in A that reads B and one in B that reads A, A's computation pushes B, B's
        // pushes A, and A's asks for B again: B is on the stack, so all of them fail.
        if (std::find(stack.begin(), stack.end(), pCell) != stack.end())
            return Fail();
        stack.push_back(pCell);
        CString text;
        pCell->GetText(text, 0);
        stack.pop_back();
        // A nested failure has already put its refusal text into this cell; the flag keeps that
        // text from being read as a number.
        if (m_table.m_bComputeFailed)
            return false;
        value = ReadUiNumber(text);
        return true;
    }

    static void Format(CString& text, double result)
    {
        // The range is tested before the conversion, since an int cannot hold 2147483648. So 3.0
        // gives 3, 2.5 gives two decimals, and 3000000000 is whole but too large and also gets two
        // decimals.
        if (!std::isfinite(result)) {
            text = kComputeRefused;
        } else if (result >= -2147483648.0 && result < 2147483648.0 && result == std::trunc(result)) {
            text.Format("%i", int(result));
        } else {
            text = FormatUiNumber("%.2f", result);
        }
    }

private:
    bool Fail()
    {
        m_table.m_bComputeFailed = true;
        return false;
    }

    CTableau& m_table;
};

void CTableau::SumRange(CString& text, int firstRow, int firstColumn, int lastRow, int lastColumn,
                        CDraw* pExcluded)
{
    CTableauComputation reader(*this);
    text = kComputeRefused;
    if (!reader.Inside(firstRow, firstColumn) || !reader.Inside(lastRow, lastColumn))
        return;
    double total = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // Skipped before Value, so the cell holding the sum does not read itself when it lies
            // in the range.
            if (Cell(r, c) == pExcluded)
                continue;
            double v = 0;
            // One unreadable cell refuses the whole sum; no partial total is shown.
            if (!reader.Value(r, c, v))
                return;
            total += v;
        }
    }
    CTableauComputation::Format(text, total);
}

void CTableau::ComputeBinary(CString& text, int rowA, int columnA, int rowB, int columnB, int operation)
{
    CTableauComputation reader(*this);
    text = kComputeRefused;
    double a = 0, b = 0;
    if (!reader.Value(rowA, columnA, a) || !reader.Value(rowB, columnB, b))
        return;
    double result = 0;
    switch (operation) {
    case 0:
        result = a + b;
        break;
    case 1:
        result = a * b;
        break;
    case 2:
        result = a - b;
        break;
    case 3:
        if (b == 0)
            return;
        result = a / b;
        break;
    default:
        return;
    }
    CTableauComputation::Format(text, result);
}

void CTableau::ComputeUnary(CString& text, int row, int column, int n, int operation)
{
    CTableauComputation reader(*this);
    text = kComputeRefused;
    double v = 0;
    if (!reader.Value(row, column, v))
        return;
    double result = 0;
    switch (operation) {
    case 0:
        result = 1;
        // Stops as soon as the product overflows to infinity, which Format then refuses. A value
        // of 2 with n = 10 gives 1024.
        for (int i = 0; i < n && std::isfinite(result); ++i)
            result *= v;
        break;
    case 1:
        if (v == 0)
            return;
        result = 1 / v;
        break;
    case 2:
        // Dividing by 100.0 keeps the fraction: 80 with n = 25 gives 20, where an integer division
        // would give 0.
        result = v * (n / 100.0);
        break;
    default:
        return;
    }
    CTableauComputation::Format(text, result);
}

CString CTableau::ComputeField(int kind, int value, CDraw* pCell)
{
    CString text = kComputeRefused;
    if (!IsComputedFieldKind(kind))
        return text;
    const CComputedField f = UnpackComputedField(kind, value);
    const auto inside = [this](int row, int column) { return row < m_nRows && column < m_nCols; };
    // Only the upper bounds are tested here; negative positions are refused by Inside in the
    // reader.
    if (!inside(f.row, f.column) || (f.HasTwoCells() && !inside(f.row2, f.column2)))
        return text;
    // SumRange expects its first corner above and left of its last, so the corners are sorted: (3,
    // 2) and (1, 4) become rows 1 to 3, columns 2 to 4. The later kinds map by subtraction: with
    // the first kind at 20, 23 becomes operation 3 (A / B) and 24 the unary operation 0 (power).
    if (kind == kFieldComputedFirst)
        SumRange(text, std::min(f.row, f.row2), std::min(f.column, f.column2), std::max(f.row, f.row2),
                 std::max(f.column, f.column2), pCell);
    else if (f.HasTwoCells())
        ComputeBinary(text, f.row, f.column, f.row2, f.column2, kind - kFieldComputedFirst);
    else
        ComputeUnary(text, f.row, f.column, f.n, kind - 24);
    return text;
}
