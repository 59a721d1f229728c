#pragma once
// CInsertSymbolStaticTextTask: one character, chosen in the text-symbols
// dialog, typed at the caret of a text frame in the symbol's face; the
// typing attributes that follow keep their own face.
#include "text/CFontCaract.h"
#include "undo/CTypeStaticTextTask.h"

class CInsertSymbolStaticTextTask : public CTask {
public:
    CInsertSymbolStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, BYTE ch, const CFontCaract& font);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { m_type.Undo(pDoc); }
    void BeforeRedo(CTavixDoc* pDoc) override { m_type.BeforeRedo(pDoc); }
    const char* GetName() override;

    BYTE GetChar() const { return m_ch; }
    const CFontCaract& GetFont() const { return m_font; }

private:
    CTextRect* m_pFrame;
    BYTE m_ch;
    CFontCaract m_font;
    CTypeStaticTextTask m_type;
};
