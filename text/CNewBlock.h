#pragma once
// CNewBlock: the text block of a text frame: re-running its line breaking,
// the size a frame gives it, its text.
#include "platform/afx/CString.h"

class CTextRect;

class CNewBlock {
public:
    virtual ~CNewBlock() = default;

    // Lays the whole text out again from its first character.
    virtual int ReflowAll() { return ++m_nReflows; }
    // The width and height that the frame gives its text.
    virtual void SetFrameSize(CTextRect* pFrame, int width, int height);
    virtual CString GetText() const { return m_strText; }
    // Selects the whole text, with or without repainting it.
    virtual void SelectAll(BOOL bRepaint) { m_bAllSelected = TRUE, (void)bRepaint; }
    // Adds n to the value of every counter character (code 0x1E). The block
    // keeps the sum of what it was given, not a value per counter.
    virtual void AdvanceCounters(int n) { m_nCounterAdvance += n; }
    // Paragraphs, and their font sizes scaled by a factor.
    virtual int GetParagraphCount() { return 1; }
    virtual void ScaleParagraphFont(int, double) {}
    virtual void UpdateCaret() {}

    int m_nReflows = 0; // layouts run so far
    CString m_strText;
    BOOL m_bAllSelected = FALSE;
    int m_nCounterAdvance = 0;
};
