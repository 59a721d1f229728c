#pragma once
// The paragraph, language and frame-setting tasks of a text frame:
// paragraph attributes by mask, the language, the vertical justification,
// the inner margin and the scaling of every font size.
#include "text/story/CParAttr.h"
#include "text/story/Vector.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CStaticTextTask.h"

#include <memory>
#include <utility>
#include <vector>

// The paragraphs a paragraph change takes: the selection's (one ending at
// the very start of a paragraph leaves that paragraph out), else every one
// with bAll, else the caret's.
std::pair<unsigned, unsigned> ParagraphRange(CNewBlock& story, BOOL bHasSelection, BOOL bAll);

// Paragraph attributes by mask (CParagraph::ParChangeMask): the nine values
// are the first-line, left and right indents, the space before and after,
// the line spacing, the alignment, the tab count and the default tab.
class CChangeParagAttribStaticTextTask : public CStaticTextTask {
public:
    CChangeParagAttribStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, const int values[9],
                                     const Vector<CTab>& tabs, const CIndent* pLabel, int mask, BOOL bAll);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    void BeforeRedo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void Finish(CTavixDoc* pDoc);

    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    int m_values[9];
    Vector<CTab> m_tabs;
    std::unique_ptr<CIndent> m_pLabel;
    int m_nMask;
    BOOL m_bHadSelection;
    CTextPos m_caret, m_selStart, m_selEnd;
    unsigned m_nFirst, m_nLast;
    std::vector<CParAttr> m_old; // from m_nFirst on: a renumbering may reach past the range
};

// The language of the selection, of the whole text of a frame not being
// edited, or of what is typed next; undo gives each its own back, the
// typing attributes' language included.
class CChangeStaticTextLanguageTask : public CChangeStaticTextSettingsTask {
public:
    CChangeStaticTextLanguageTask(CTavixDoc* pDoc, CTextRect* pFrame, int language);
};

// The frame's vertical justification: each run exchanges the two values.
class CJustificationVerticaleStaticTextTask : public CStaticTextTask {
public:
    CJustificationVerticaleStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, int justification);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    int m_nOther; // the value the next run gives
};

// The frame's inner margin: each run exchanges the two values.
class CStaticTextTaskChangePadding : public CStaticTextTask {
public:
    CStaticTextTaskChangePadding(CTavixDoc* pDoc, CTextRect* pFrame, int margin);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    int m_nOther;
};

// Every font size of a story as it was, so that a scaling or a fit is
// undone exactly rather than by the inverse change, which loses points.
class StoryFontSizes {
public:
    explicit StoryFontSizes(const CNewBlock& story);
    // The recorded sizes back, then the story measured and laid out.
    void Restore(CNewBlock& story) const;

private:
    std::vector<std::vector<LONG>> m_sizes; // each paragraph's run sizes
    LONG m_typingSize = 0;
};

// Every font size of the story scaled by a factor, each to the nearest
// whole point; undo puts back the sizes recorded before.
class CStaticTextTaskFit : public CStaticTextTask {
public:
    CStaticTextTaskFit(CTavixDoc* pDoc, CTextRect* pFrame, double factor);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    double m_factor;
    StoryFontSizes m_before;
};

// Every size of a lone frame's text stepped by whole points until the text
// just fits the frame; undo puts back the sizes recorded before.
class CAdjustTextSizeToFrameStaticTextTask : public CStaticTextTask {
public:
    CAdjustTextSizeToFrameStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    void BeforeRedo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    // The net change of the last run, in points.
    int GetChange() const { return m_nChange; }

private:
    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    BOOL m_bHadSelection;
    CTextPos m_caret, m_selStart, m_selEnd;
    StoryFontSizes m_before;
    int m_nChange = 0;
};

