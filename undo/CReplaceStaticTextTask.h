#pragma once
// Find and replace in a text frame's story: the next occurrence from a
// position, one occurrence of a replace-all, and replace-all over the
// selection or the whole story. Each replaced occurrence is recorded by
// its place, so undo puts back exactly what it replaced.
#include "platform/afx/CString.h"
#include "undo/CMultiTask.h"
#include "undo/CStaticTextTask.h"

// Replaces the story's characters [at, at + length) by replacement in the
// attributes of the first replaced one; saved receives what went.
void ReplaceStoryRange(CNewBlock& story, unsigned at, unsigned length, const CString& replacement,
                       CSavedText& saved);

// The next occurrence of the text sought from the caret (or the selection's
// start) replaced, with the search's options; the replacement is left selected.
class CFindReplaceStaticTextTask : public CStaticTextTask {
public:
    CFindReplaceStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString sought, CString replacement,
                               BOOL bMatchCase = TRUE, BOOL bWholeWord = FALSE);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    BOOL Found() const { return m_bFound; }

private:
    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    CString m_strSought, m_strReplacement;
    BOOL m_bMatchCase, m_bWholeWord;
    unsigned m_nStart;
    unsigned m_nAt = 0; // where the last Do replaced
    BOOL m_bFound = FALSE;
    CSavedText m_saved;
    BOOL m_bHadSelection;
    CTextPos m_caret, m_selStart, m_selEnd;
};

// The occurrence the search has just selected, replaced.
class CReplaceStaticTextTaskOnce : public CStaticTextTask {
public:
    CReplaceStaticTextTaskOnce(CTavixDoc* pDoc, CTextRect* pFrame, unsigned length, CString replacement);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CNewBlock* m_pStory;
    unsigned m_nAt;
    unsigned m_nLength;
    CString m_strReplacement;
    CSavedText m_saved;
};

// Replace-all over the selection, or the whole story without one: an
// occurrence counts when it begins before the selection's end (moved by the
// replacements before it); afterwards the new extent is selected.
class CReplaceStaticTextTask : public CMultiTask {
public:
    CReplaceStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, const CString& sought, const CString& replacement,
                           BOOL bMatchCase, BOOL bWholeWord = FALSE);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    void BeforeRedo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetCount() const override { return m_nCount; }

private:
    // The page and the frame come back (a CStaticTextTask's prologue).
    class CGoBack : public CStaticTextTask {
    public:
        using CStaticTextTask::CStaticTextTask;
        void Do(CTavixDoc*) override {}
        void Undo(CTavixDoc*) override {}
        const char* GetName() override { return ""; }
    };

    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    CGoBack m_goBack;
    BOOL m_bHadSelection;
    CTextPos m_selStart, m_selEnd, m_caret;
    unsigned m_nStart = 0, m_nEnd = 0; // the adjusted extent
    int m_nCount = 0;
};
