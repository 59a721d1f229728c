#pragma once
// CInsertSymbolStaticTextTask: one character, chosen in the text-symbols
// dialog, inserted into a text frame with its font description. Undo gives
// the frame its text back.
#include "platform/afx/CString.h"
#include "text/CFontCaract.h"
#include "undo/CTask.h"

class CTextRect;

class CInsertSymbolStaticTextTask : public CTask {
public:
    CInsertSymbolStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, BYTE ch, const CFontCaract& font);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    BYTE GetChar() const { return m_ch; }
    const CFontCaract& GetFont() const { return m_font; }

private:
    CTextRect* m_pFrame;
    BYTE m_ch;
    CFontCaract m_font;
    CString m_strBefore;
};
