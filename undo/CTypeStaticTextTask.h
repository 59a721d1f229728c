#pragma once
// Typing and cutting in a text frame.
#include "undo/CStaticTextTask.h"

// A character typed count times, over the selection if any; a frame alone
// on its page that no longer holds its text grows to fit it.
class CTypeStaticTextTask : public CInsertingStaticTextTask {
public:
    CTypeStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, BYTE ch, unsigned count);
    ~CTypeStaticTextTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void GrowFrame(CTavixDoc* pDoc);

    BYTE m_ch;
    unsigned m_nCount;
    std::unique_ptr<CTask> m_pGrowth; // done by the last Do
};

// Cut of the selected characters (the clipboard copy is the command's).
class CCutInStaticTextTask : public CTask {
public:
    CCutInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame);

    void Do(CTavixDoc* pDoc) override { m_delete.Do(pDoc); }
    void Undo(CTavixDoc* pDoc) override { m_delete.Undo(pDoc); }
    void BeforeRedo(CTavixDoc* pDoc) override { m_delete.BeforeRedo(pDoc); }
    const char* GetName() override;

private:
    CTypeDeleteStaticTextTask m_delete;
};
