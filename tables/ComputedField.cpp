/*
 * Converts computed fields to and from their 32-bit value and builds them from an operation.
 * Packing checks each part before shifting it in and writes the result last; unpacking reverses
 * the shifts.
 */
#include "tables/ComputedField.h"

#include <cmath>
#include <cstdint>

namespace {

bool FitsCoordinate(int v) { return v >= -1 && v <= 255; }

unsigned CoordinateByte(int v) { return unsigned(v) & 0xFFu; }

} // namespace

BOOL PackComputedField(const CComputedField& f, int& value)
{
    if (!IsComputedFieldKind(f.kind) || !FitsCoordinate(f.row) || !FitsCoordinate(f.column))
        return FALSE;
    unsigned packed = CoordinateByte(f.row) | CoordinateByte(f.column) << 8;
    if (f.HasTwoCells()) {
        if (!FitsCoordinate(f.row2) || !FitsCoordinate(f.column2))
            return FALSE;
        packed |= CoordinateByte(f.row2) << 16 | CoordinateByte(f.column2) << 24;
    } else if (f.kind != 25) {
        if (f.n < -32768 || f.n > 32767)
            return FALSE;
        // Kind 24 with row 2, column 3 and n = -2 gives 0xFFFE0302.
        packed |= (unsigned(f.n) & 0xFFFFu) << 16;
    }
    value = int(packed);
    return TRUE;
}

CComputedField UnpackComputedField(int kind, int value)
{
    const unsigned v = unsigned(value);
    CComputedField f;
    f.kind = kind;
    // Coordinates come back unsigned, so a packed -1 returns as 255; only n regains its sign.
    f.row = int(v & 0xFF);
    f.column = int(v >> 8 & 0xFF);
    if (f.HasTwoCells()) {
        f.row2 = int(v >> 16 & 0xFF);
        f.column2 = int(v >> 24);
    } else if (kind != 25) {
        f.n = int(int16_t(uint16_t(v >> 16)));
    }
    return f;
}

BOOL FactorToPercent(float factor, int& percent)
{
    const double scaled = std::trunc(double(factor) * 100.0);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scaled >= -32768.0 && scaled <= 32767.0))
        return FALSE;
    percent = int(scaled);
    return TRUE;
}

CComputedField OperationField(int operation, BOOL bSameRow, int row, int column, int i, int j, int n)
{
    CComputedField f;
    f.kind = kFieldComputedFirst + operation;
    if (bSameRow) {
        f.row = row;
        f.column = i;
        f.row2 = row;
        f.column2 = j;
    } else {
        f.row = i;
        f.column = column;
        f.row2 = j;
        f.column2 = column;
    }
    // Operation 5 is kind 25, which has no parameter, so n is dropped.
    if (!f.HasTwoCells()) {
        f.row2 = f.column2 = 0;
        f.n = operation == 5 ? 0 : n;
    }
    return f;
}
