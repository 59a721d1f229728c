#pragma once
// CArborescenceTxt: a file list: a text frame listing the folders and files
// checked in the folder dialog, one a paragraph, a tab a level below the
// first level shown. Once written it is ordinary text; its entries are
// neither copied nor stored.
#include "tables/CArborescenceDraw.h"
#include "text/CTextRect.h"

class CArborescenceTxt : public CTextRect, public CArborescenceDraw {
    DECLARE_SERIAL(CArborescenceTxt)

public:
    CArborescenceTxt();
    CArborescenceTxt(int x, int y, double zoom, int scrollX, int scrollY);
    using CArborescenceDraw::CopyTo;
    using CTextRect::CopyTo;

    CDraw* Clone() override;
    // Tree commands work on diagrams: a file list is not one.
    BOOL IsTreeDiagram() override { return FALSE; }
    int GetRequiredFormatLevel() override { return 9; }

    // Writes the entries into the empty story at the caret, then fits the
    // frame: 1.01 times its widest line, as high as its text.
    void Rebuild() override;
    // Writes the list again with or without the files' extensions, in the
    // look of its first character; a list without entries only flips the flag.
    void ToggleHideExtensions() override;

    // The first depth written: 0 the chosen root, 1 its content...
    int m_nLevel = 2;

    // The text the entries make: '\t' a level, '\r' a paragraph end.
    CString MakeText() const;

private:
    void WriteBranch(CString& out, int depth, int& index) const;
};
