#pragma once
// A page's format as one value: what the page-format dialog edits, the
// format task records and a new page takes from the one before it.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

struct PageSetup {
    CSize size;          // as the page lies, document units
    int halfTurn = 0;    // the sheet turned upside down
    int paperIndex = 0;  // in the paper-size table
    int portrait = 1;
    int top = 0, bottom = 0, left = 0, right = 0; // margins, document units
};

class CBackBmp;

// Every format field of a page, as a page copy carries them.
struct PageFormatFields {
    PageSetup setup;
    CSize workSize;
    CPoint origin;
    CString name;
    int showBackground = 0;
    CBackBmp* pBackground = nullptr; // passes to the page when not null
    CString paperRef, paperName, paperPicture, paperPrefix;
};
