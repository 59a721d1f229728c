#pragma once
// CPasteRtfTask: another program's RTF pasted at the caret of a text frame
// being edited, over the selection if any; its characters are typed with
// the looks the RTF gives them, so that one undo takes the whole paste back.
#include "text/CFontCaract.h"
#include "undo/CStaticTextTask.h"

#include <QByteArray>

class CPasteRtfTask : public CInsertingStaticTextTask {
public:
    CPasteRtfTask(CTavixDoc* pDoc, CTextRect* pFrame, QByteArray rtf, const CFontCaract& font);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    QByteArray m_rtf;
    CFontCaract m_font;
    unsigned m_nInserted = 0; // characters the story gained, breaks included
};
