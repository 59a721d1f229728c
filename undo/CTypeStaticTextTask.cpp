/*
 * Inserts one character a given number of times into a story, then enlarges the frame if its text
 * overflows. The enlargement is a task of its own, created and performed inside Do, so Undo has to
 * take it back before the characters. Cutting shares none of this: it only puts its own label on a
 * deletion task.
 */
#include "undo/CTypeStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTransformObjectTask.h"

namespace {

// Tab, line feed, vertical tab, carriage return and character 160 go through InsertControlChar;
// the rest are inserted as ordinary characters.
bool IsControlChar(BYTE ch) { return ch == 9 || ch == 10 || ch == 11 || ch == 13 || ch == 160; }

} // namespace

CTypeStaticTextTask::CTypeStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, BYTE ch, unsigned count)
    : CInsertingStaticTextTask(pDoc, pFrame), m_ch(ch), m_nCount(count)
{
}

CTypeStaticTextTask::~CTypeStaticTextTask() = default;

void CTypeStaticTextTask::Do(CTavixDoc* pDoc)
{
    for (unsigned i = 0; i < m_nCount; ++i) {
        if (IsControlChar(m_ch))
            m_pStory->InsertControlChar(m_ch);
        else
            m_pStory->InsertChar(m_ch, TRUE);
    }
    // Checked once, after the last insertion, so a single scaling covers the whole run.
    GrowFrame(pDoc);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, FALSE);
}

// A frame alone in its story and on its page grows by the height its text
// lacks, the edge that its vertical justification holds staying in place.
void CTypeStaticTextTask::GrowFrame(CTavixDoc* pDoc)
{
    CTextRect& frame = *m_pFrame;
    if (!frame.HasOverflow() || m_pStory->m_frameCount != 1 || frame.IsCell())
        return;
    CDraw* pParent = frame.GetParent();
    if (!pParent || !pParent->IsPage())
        return;
    CPoint centre;
    double factor = 1.0;
    if (!frame.GetFitToTextScaling(frame.GetVerticalJustification(), centre, factor))
        return;
    // Width keeps factor 1.0 and height takes the computed one: 1.5 makes the frame half as tall
    // again. With copies left at 0, no copy is made.
    TransformRequest r;
    r.kind = 6;
    r.value1 = 1.0;
    r.value2 = factor;
    r.centreX = centre.x;
    r.centreY = centre.y;
    r.firstColor[0] = -1; // no gradient
    m_pGrowth = std::make_unique<CTransformObjectTask>(pDoc, r);
    m_pGrowth->Do(pDoc);
}

void CTypeStaticTextTask::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    if (m_pGrowth) {
        m_pGrowth->Undo(pDoc);
        // Dropped so that a later Undo cannot take off a growth that the next Do did not need.
        m_pGrowth.reset();
    }
    RemoveInserted(pDoc, m_nCount);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CTypeStaticTextTask::GetName() { return LoadName(IDS_TYPING); }

CCutInStaticTextTask::CCutInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame) : m_delete(pDoc, pFrame, 1, 0, TRUE)
{
}

const char* CCutInStaticTextTask::GetName() { return LoadName(IDS_CUT); }
