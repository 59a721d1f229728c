#pragma once
// CPaperSizeTable: the paper sizes a page's paper index refers to, in
// document units: 24 standard sizes, the default printer's paper (count - 2)
// and the custom size (count - 1), whose measures come from elsewhere.
#include "platform/afx/CRect.h"

class CPaperSizeTable {
public:
    static constexpr int kCount = 26;

    // Fills the standard sizes and reads the default printer's paper.
    CPaperSizeTable();

    // Stores the default printer's paper size (as its code names it, not
    // turned for landscape) and orientation; A4 portrait without a printer.
    void ReadPrinterDefault();

    int GetCount() const { return m_nCount; }
    // The entry's size; A4 for an index outside the table.
    CSize GetAt(int index) const;
    BOOL IsPrinterPortrait() const { return m_bPrinterPortrait; }

    // The size of a Windows paper code; A4 for a code without a size.
    static CSize SizeOfPaperCode(int code);

private:
    int m_nCount = kCount;
    BOOL m_bPrinterPortrait = TRUE;
    CSize m_sizes[kCount];
};
