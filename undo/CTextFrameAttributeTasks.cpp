/*
 * Changes paragraph attributes, language, frame settings and font sizes of a text frame so that
 * each change can be undone and redone. There are two ways back. The paragraph, scaling and
 * fitting tasks copy the story's old state in their constructors, before anything changes, and
 * Undo writes it back. The justification and margin tasks hold one value and swap it with the
 * frame's, so their Undo is simply another Do.
 */
#include "undo/CTextFrameAttributeTasks.h"

#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/labels/CNumberIndent.h"

#include <algorithm>
#include <cmath>

// The selection may run backwards, so its ends are put in order first. From paragraph 2 to offset
// 0 of paragraph 4 the result is {2, 3}, both numbers inclusive.
std::pair<unsigned, unsigned> ParagraphRange(CNewBlock& story, BOOL bHasSelection, BOOL bAll)
{
    if (bHasSelection) {
        CTextPos start = story.m_selectionAnchor, end = story.m_selectionEnd;
        if (end.IsBefore(start))
            std::swap(start, end);
        unsigned last = end.m_paragraph;
        // Without the second test, a selection lying wholly at offset 0 of one paragraph would
        // give a last below the first, or wrap round at paragraph 0.
        if (end.m_offset == 0 && last > start.m_paragraph)
            --last;
        return {start.m_paragraph, last};
    }
    // An empty story gives {0, 0}, since 0 - 1 would wrap round in unsigned arithmetic; callers
    // must still check the index against the paragraph count.
    if (bAll)
        return {0, story.m_paragraphCount ? story.m_paragraphCount - 1 : 0};
    return {story.m_caret.m_paragraph, story.m_caret.m_paragraph};
}

// -- Paragraph attributes. --

CChangeParagAttribStaticTextTask::CChangeParagAttribStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame,
                                                                   const int values[9], const Vector<CTab>& tabs,
                                                                   const CIndent* pLabel, int mask, BOOL bAll)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_tabs(tabs),
      m_pLabel(pLabel ? pLabel->Clone() : nullptr), m_nMask(mask), m_bHadSelection(pFrame->HasSelection())
{
    std::copy(values, values + 9, m_values);
    CNewBlock& story = *m_pStory;
    m_caret = story.m_caret;
    m_selStart = story.m_selectionAnchor;
    m_selEnd = story.m_selectionEnd;
    std::tie(m_nFirst, m_nLast) = ParagraphRange(story, m_bHadSelection, bAll);
    // Entry k of m_old belongs to paragraph m_nFirst + k, which both Do and Undo count on. An
    // empty story leaves the list empty.
    for (unsigned p = m_nFirst; p < story.m_paragraphCount; ++p)
        m_old.push_back(story.m_paragraphs[p]->m_parAttr);
}

void CChangeParagAttribStaticTextTask::Do(CTavixDoc* pDoc)
{
    CNewBlock& story = *m_pStory;
    // The count test matters for an empty story, whose range {0, 0} names a paragraph that is not
    // there. A negative tab count is raised to 0 before the cast could make it huge.
    for (unsigned p = m_nFirst; p <= m_nLast && p < story.m_paragraphCount; ++p)
        story.m_paragraphs[p]->ApplyParAttrChange(m_values[0], m_values[1], m_values[2], m_values[3], m_values[4],
                                                  m_values[5], m_values[6], unsigned(std::max(m_values[7], 0)),
                                                  m_values[8], m_tabs, m_pLabel.get(), m_nMask);
    // The paragraphs already carry the new label here, so the former indent of the last one is
    // read from m_old: for the range 3 to 5 that is m_old[2]. The size test keeps that index
    // valid, and the kind test permits the cast to CNumberIndent.
    if ((m_nMask & CParagraph::kLabel) && m_pLabel && m_pLabel->GetKind() == CIndent::kNumber &&
        m_nLast >= m_nFirst && m_nLast - m_nFirst < m_old.size()) {
        // The undo puts back every paragraph from the first on: the
        // renumbered ones need no record of their own.
        std::vector<unsigned> changed;
        std::vector<CParAttr> saved;
        story.RenumberList(m_nFirst, m_nLast, m_old[m_nLast - m_nFirst].GetIndent(),
                           static_cast<const CNumberIndent&>(*m_pLabel).m_number, changed, saved);
    }
    Finish(pDoc);
}

void CChangeParagAttribStaticTextTask::Finish(CTavixDoc* pDoc)
{
    CNewBlock& story = *m_pStory;
    story.ReflowAll();
    story.UpdateCaret();
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

// Undo calls this too, so both directions start with the caret and selection of the time the task
// was made.
void CChangeParagAttribStaticTextTask::BeforeRedo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    PutBackSelection(m_pStory, m_bHadSelection, m_selStart, m_selEnd, m_caret);
}

void CChangeParagAttribStaticTextTask::Undo(CTavixDoc* pDoc)
{
    BeforeRedo(pDoc);
    CNewBlock& story = *m_pStory;
    for (size_t k = 0; k < m_old.size() && m_nFirst + k < story.m_paragraphCount; ++k)
        story.m_paragraphs[m_nFirst + unsigned(k)]->m_parAttr = m_old[k];
    Finish(pDoc);
}

const char* CChangeParagAttribStaticTextTask::GetName() { return LoadName(IDS_TEXT_PARAGRAPH); }

// -- Language. --

namespace {
TextSettings LanguageSettings(int language)
{
    TextSettings s;
    s.mask = CChangeStaticTextSettingsTask::kLanguage;
    s.language = language;
    return s;
}
} // namespace

CChangeStaticTextLanguageTask::CChangeStaticTextLanguageTask(CTavixDoc* pDoc, CTextRect* pFrame, int language)
    : CChangeStaticTextSettingsTask(pDoc, pFrame, LanguageSettings(language))
{
}

// -- Vertical justification and inner margin. --

CJustificationVerticaleStaticTextTask::CJustificationVerticaleStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame,
                                                                             int justification)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_nOther(justification)
{
}

// With 0 in the frame and 2 in m_nOther, the first run leaves 2 in the frame and 0 here; the next
// turns that round. Do and Undo must therefore alternate strictly.
void CJustificationVerticaleStaticTextTask::Do(CTavixDoc* pDoc)
{
    const int old = m_pFrame->GetVerticalJustification();
    m_pFrame->SetVerticalJustification(m_nOther);
    m_nOther = old;
    if (CNewBlock* pStory = m_pFrame->GetBlock())
        pStory->ReflowAll();
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, FALSE);
}

const char* CJustificationVerticaleStaticTextTask::GetName() { return LoadName(IDS_TEXT_VERTICAL_JUSTIFY); }

CStaticTextTaskChangePadding::CStaticTextTaskChangePadding(CTavixDoc* pDoc, CTextRect* pFrame, int margin)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_nOther(margin)
{
}

void CStaticTextTaskChangePadding::Do(CTavixDoc* pDoc)
{
    // The old margin has to be read before SetMargin overwrites it, for it is what the next run
    // puts in the frame.
    const int old = m_pFrame->GetMargin();
    m_pFrame->SetMargin(m_nOther);
    m_nOther = old;
    if (CNewBlock* pStory = m_pFrame->GetBlock())
        pStory->ReflowAll();
    RepaintText(pDoc, m_pFrame, FALSE, FALSE, FALSE);
}

const char* CStaticTextTaskChangePadding::GetName() { return LoadName(IDS_TEXT_PADDING); }

// -- Scaling every size. --

StoryFontSizes::StoryFontSizes(const CNewBlock& story) : m_typingSize(story.m_typingCharAttr.m_logFont.lfHeight)
{
    for (unsigned p = 0; p < story.m_paragraphCount; ++p) {
        const CParagraph& par = *story.m_paragraphs[p];
        // A paragraph without runs still gets an empty list, so that the outer index stays equal
        // to the paragraph number.
        std::vector<LONG>& sizes = m_sizes.emplace_back();
        for (unsigned k = 0; k < par.m_runCount; ++k)
            sizes.push_back(par.m_runs[k].m_logFont.lfHeight);
    }
}

void StoryFontSizes::Restore(CNewBlock& story) const
{
    // Sizes are matched by position alone, so the story must have the runs it had when they were
    // recorded; the double bounds only keep the indexes valid.
    for (unsigned p = 0; p < story.m_paragraphCount && p < m_sizes.size(); ++p) {
        CParagraph& par = *story.m_paragraphs[p];
        for (unsigned k = 0; k < par.m_runCount && k < m_sizes[p].size(); ++k)
            par.m_runs[k].m_logFont.lfHeight = m_sizes[p][k];
    }
    story.m_typingCharAttr.m_logFont.lfHeight = m_typingSize;
    story.MeasureAndReflowAll();
}

// The frame must have a story, as m_before reads it here; m_pStory is declared ahead of m_before
// and so is set by then.
CStaticTextTaskFit::CStaticTextTaskFit(CTavixDoc* pDoc, CTextRect* pFrame, double factor)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_factor(factor), m_before(*m_pStory)
{
}

void CStaticTextTaskFit::Do(CTavixDoc* pDoc)
{
    CNewBlock& story = *m_pStory;
    for (int p = story.GetParagraphCount() - 1; p >= 0; --p)
        story.ScaleParagraphFont(p, m_factor);
    // The typing attributes belong to no run, so the loop misses them; text typed next would
    // otherwise keep the old size.
    story.m_typingCharAttr.m_logFont.lfHeight = CNewBlock::ScaledFontSize(story.m_typingCharAttr.m_logFont.lfHeight, m_factor);
    story.UpdateCaret();
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

void CStaticTextTaskFit::Undo(CTavixDoc* pDoc)
{
    m_before.Restore(*m_pStory);
    m_pStory->UpdateCaret();
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

const char* CStaticTextTaskFit::GetName() { return LoadName(IDS_UNDO_RESIZE); }

// -- Fitting the sizes to the frame. --

CAdjustTextSizeToFrameStaticTextTask::CAdjustTextSizeToFrameStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()),
      m_bHadSelection(pFrame->HasSelection()), m_caret(m_pStory->m_caret), m_selStart(m_pStory->m_selectionAnchor),
      m_selEnd(m_pStory->m_selectionEnd), m_before(*m_pStory)
{
}

void CAdjustTextSizeToFrameStaticTextTask::Do(CTavixDoc* pDoc)
{
    // A negative chain number is taken as 0. The result is kept because Undo must know whether any
    // size changed.
    m_nChange = m_pStory->FitTextSize(unsigned(std::max(m_pFrame->GetChainNumber(), 0)));
    if (m_nChange == 0)
        return;
    m_pStory->UpdateCaret();
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

void CAdjustTextSizeToFrameStaticTextTask::BeforeRedo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    PutBackSelection(m_pStory, m_bHadSelection, m_selStart, m_selEnd, m_caret);
}

void CAdjustTextSizeToFrameStaticTextTask::Undo(CTavixDoc* pDoc)
{
    // Comes before the test, so that caret and selection return even when the fit changed nothing.
    BeforeRedo(pDoc);
    if (m_nChange == 0)
        return;
    m_before.Restore(*m_pStory);
    m_pStory->UpdateCaret();
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

const char* CAdjustTextSizeToFrameStaticTextTask::GetName() { return LoadName(IDS_FIT_TEXT_TO_FRAME); }
