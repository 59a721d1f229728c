#pragma once
// CPaperSizeTable: the paper sizes a page's paper index refers to, in
// document units: 24 standard sizes, the default printer's paper (count - 2)
// and the custom size (count - 1), whose measures come from elsewhere.
#include "platform/afx/CRect.h"

class CPaperSizeTable {
public:
    static constexpr int kCount = 26;

    // Fills the standard sizes. The default printer's paper is read when
    // first asked for: asking the print system for its default printer
    // loads its plug-in and may wait for a print server, which start-up
    // need not do.
    CPaperSizeTable();

    // Stores the default printer's paper size (as its code names it, not
    // turned for landscape) and orientation; A4 portrait without a printer.
    void ReadPrinterDefault();

    int GetCount() const { return m_nCount; }
    // The entry's size; A4 for an index outside the table.
    CSize GetAt(int index) const;
    BOOL IsPrinterPortrait() const;

    // The size of a Windows paper code; A4 for a code without a size.
    static CSize SizeOfPaperCode(int code);

private:
    // Reads the printer's entry unless it was read.
    void ReadPrinterOnce() const;

    int m_nCount = kCount;
    mutable bool m_bPrinterRead = false;
    mutable BOOL m_bPrinterPortrait = TRUE;
    mutable CSize m_sizes[kCount];
};
