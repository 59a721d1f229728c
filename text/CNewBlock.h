#pragma once
// CNewBlock: the text block of a text frame, as far as page objects need
// it: re-running its line breaking, the size a frame gives it, its text.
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

    int m_nReflows = 0; // layouts run so far
    CString m_strText;
};
