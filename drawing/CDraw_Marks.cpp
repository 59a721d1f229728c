// Colour marks: objects that carry the same non-zero mark are recoloured
// together.
#include "drawing/CComplexDraw.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"

namespace {

// Stores a one-byte colour mark per object and passes colours between objects through
// ApplySettings. RecolorIfMarked, RecolorFrom and MatchColors act when the marks agree, while
// CopyMarkedColors copies without looking at them. Composites run the base version on themselves
// first and then go through their children, so a mark is found at any depth.
constexpr COLORREF kNoColor = COLORREF(-1);

} // namespace

// -- Base objects --

void CDraw::SetColorMark(BYTE mark) { m_nColorMark = mark; }

void CDraw::RecolorIfMarked(BYTE mark, COLORREF color, INT_PTR, LPCTSTR, COLORREF second)
{
    if (m_nColorMark != mark || color == kNoColor)
        return;
    CSettings s;
    s.m_fillColor = color;
    // An outline in the same colour as the fill follows the new colour; a different outline is
    // left out of the change. The test has to read the old colours, so it comes before
    // ApplySettings.
    if (m_settings.m_lineColor == m_settings.m_fillColor) {
        s.m_lineColor = color;
        ApplySettings(s, 11, TRUE);
    } else {
        ApplySettings(s, 8, TRUE);
    }
    if (second != kNoColor) {
        s.m_secondColor = second;
        ApplySettings(s, 9, TRUE);
    }
    m_nManagerMark = kManagerLook;
}

BYTE CDraw::GetColorMark() { return m_nColorMark; }
int CDraw::HasColorMark(BYTE mark) { return m_nColorMark == mark ? 1 : 0; }

// Returns the object it cleared, or null, so a caller can repeat the call until nothing is left.
// Such a loop needs a non-zero mark, as 0 matches unmarked objects every time.
CDraw* CDraw::ClearColorMark(BYTE mark)
{
    if (m_nColorMark != mark)
        return nullptr;
    m_nColorMark = 0;
    return this;
}

void CDraw::RecolorFrom(CDraw* pSource, int flag, COLORREF color, COLORREF second, const CFontCaract*,
                        BOOL, BOOL, BOOL, int)
{
    if (m_nColorMark == 0 || flag == 0 || !pSource || pSource == this ||
        pSource->GetColorMark() != m_nColorMark)
        return;
    CSettings s;
    s.m_fillColor = s.m_lineColor = color;
    s.m_secondColor = second;
    ApplySettings(s, 11, TRUE);
    // The second colour is passed on when the fill is neither kind 0 nor solid.
    if (m_settings.m_fillKind != 0 && m_settings.m_fillKind != kFillSolid)
        ApplySettings(s, 9, TRUE);
    m_nManagerMark = kManagerLook;
}

void CDraw::CopyMarkedColors(CDraw* pSource)
{
    if (!pSource)
        return;
    CSettings s;
    pSource->GetSettings(&s);
    ApplySettings(s, 11, TRUE);
    ApplySettings(s, 9, TRUE);
}

void CDraw::MatchColors(CDraw* pSource, int group)
{
    if (!pSource || pSource == this || m_nColorMark == 0 ||
        pSource->GetColorMark() != m_nColorMark)
        return;
    CSettings s;
    pSource->GetSettings(&s);
    ApplySettings(s, group, FALSE);
    m_nManagerMark = kManagerLook;
    CPage* pPage = GetPage();
    if (!pPage)
        return;
    // m_rect is in the object's own coordinates, so its offset on the page is added before the
    // view repaints it.
    POINT at;
    pPage->GetChildOffset(&at, this);
    if (CPageViewLink* pView = pPage->GetView())
        pView->InvalidateDocRect(m_rect + CPoint(at), TRUE, 0);
}

// -- Composites --

int CComplexDraw::HasColorMark(BYTE mark)
{
    // This is a count, not a yes or no: a marked group with two marked children gives 3.
    int count = CDraw::HasColorMark(mark);
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            count += pChild->HasColorMark(mark);
    return count;
}

CDraw* CComplexDraw::ClearColorMark(BYTE mark)
{
    // One object is cleared per call, the composite itself before its children in list order.
    if (CDraw* pCleared = CDraw::ClearColorMark(mark))
        return pCleared;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        if (CDraw* pCleared = pChild ? pChild->ClearColorMark(mark) : nullptr)
            return pCleared;
    }
    return nullptr;
}

void CComplexDraw::CopyMarkedColors(CDraw* pSource)
{
    CDraw::CopyMarkedColors(pSource);
    CComplexDraw* pOther = AsComplex(pSource);
    if (!pOther)
        return;
    // Pairing goes by position. With three children here and two in the source, the third keeps
    // its colours; a null on either side skips that pair but still advances both lists.
    POSITION mine = m_records.GetHeadPosition();
    POSITION theirs = pOther->m_records.GetHeadPosition();
    // Children pair up while both lists have some left.
    while (mine && theirs) {
        CDraw* pChild = m_records.GetNext(mine).pChild;
        CDraw* pSourceChild = pOther->m_records.GetNext(theirs).pChild;
        if (pChild && pSourceChild)
            pChild->CopyMarkedColors(pSourceChild);
    }
}

// Children are compared with pSource itself, not with its children, and each one checks its own
// mark.
void CComplexDraw::MatchColors(CDraw* pSource, int group)
{
    CDraw::MatchColors(pSource, group);
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->MatchColors(pSource, group);
}
