#pragma once
// The value of a computed cell's field character (field kinds 20 to 26):
// the cells it names and its parameter, packed into 32 bits. Kinds 20 to 23
// hold two cells, one byte each for row, column, row, column from the low
// byte up; kinds 24 to 26 one cell in the low 16 bits and, in the high 16,
// the exponent (24) or the factor x 100 (26), signed.
//
// Coordinates are grid positions 0 to 255; -1 (no earlier cell) is stored
// as 0xFF and, like every coordinate, checked against the table's grid
// before a cell is read.
#include "platform/afx/AfxTypes.h"

constexpr int kFieldComputedFirst = 20; // the sum of a range
constexpr int kFieldComputedLast = 26;

struct CComputedField {
    int kind = kFieldComputedFirst;
    int row = 0, column = 0;   // the first corner, or the operand
    int row2 = 0, column2 = 0; // the second corner or cell (kinds 20 to 23)
    int n = 0;                 // the exponent (24) or the factor x 100 (26)

    bool HasTwoCells() const { return kind <= 23; }
};

inline bool IsComputedFieldKind(int kind) { return kind >= kFieldComputedFirst && kind <= kFieldComputedLast; }

// FALSE, with value untouched, for an unknown kind, a coordinate outside
// -1 to 255 or a parameter outside 16 signed bits: nothing spills into a
// neighbouring field.
BOOL PackComputedField(const CComputedField& field, int& value);
// The fields of a stored value (coordinates 0 to 255).
CComputedField UnpackComputedField(int kind, int value);

// The factor x 100 that "f*x" stores, truncated toward zero from the
// single-precision factor; FALSE when it does not fit in 16 signed bits.
BOOL FactorToPercent(float factor, int& percent);

// The field the operations command builds for the cell at (row, column):
// operation 0 to 6 ("+", "*", "-", "÷", "x^n", "1/x", "f*x") on the earlier
// cells i and j of the same row (bSameRow) or column; "+" is a range. n is
// the exponent or the factor x 100.
CComputedField OperationField(int operation, BOOL bSameRow, int row, int column, int i, int j, int n);
