// Text wrap: the spans an object takes from a line of text, the three wrap
// values of objects and composites, and the new layout of the text frames
// that a wrapping object overlaps.
#include "drawing/CComplexDraw.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "document/CPageViewLink.h"
#include "drawing/WrapReflowBatch.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using SpanArray = CArray<CRect, CRect&>;

// The open ends lie far outside a page yet well within a 32-bit int, so CComplexDraw::GetWrapSpan
// can still shift such a span by a child's offset without overflow.
constexpr int kOpenLeft = -1000000000;
constexpr int kOpenRight = 1000000000;

void Repaint(const CRect& rcPage, bool bCheckSuspended)
{
    // A suspended view skips only the repaint; the callers lay the text out regardless.
    if (bCheckSuspended && AppViewSuspended())
        return;
    if (CPageViewLink* pView = AppState().GetActiveView())
        pView->InvalidateDocRect(rcPage, FALSE, 0);
}

void Relayout(CTextRect* pFrame)
{
    // The whole block is laid out again, not just this frame. A frame without a block has nothing
    // to lay out.
    if (CNewBlock* pBlock = pFrame->GetBlock())
        pBlock->ReflowAll();
}

bool TouchesText(CTextRect* pFrame, const CRect& rcInFrame)
{
    CRect text, common;
    pFrame->GetFrameRect(text);
    // IntersectRect fails on empty rectangles and on mere edge contact, so an object of zero width
    // or height touches no text.
    return common.IntersectRect(text, rcInFrame);
}

// A composite's text frame children in order, with the number of children
// they were listed from.
struct FrameList {
    std::vector<CTextRect*> frames;
    // No child count equals -1, so a fresh map entry is listed on first use, even for a composite
    // without children.
    int children = -1;
};

// The lists kept while a CWrapReflowBatch lives.
std::unordered_map<const CComplexDraw*, FrameList>* g_pBatchFrames = nullptr;

std::vector<CTextRect*> ListFrames(CComplexDraw* pComplex)
{
    std::vector<CTextRect*> frames;
    for (POSITION pos = pComplex->GetFirstChildPosition(nullptr); pos;)
        if (CTextRect* pFrame = AsTextFrame(pComplex->GetNextChild(&pos)))
            frames.push_back(pFrame);
    return frames;
}

// The text frames of one level that a rectangle (in the level's frame)
// overlaps: the level itself when it is a frame, else its frame children.
// fn(frame, rectangle to repaint in page coordinates).
template <class Fn> void ForOverlappedFrames(CDraw* pLevel, const CRect& rc, Fn fn)
{
    // Here only the object's own rectangle is passed on for repainting, whereas the composite
    // branch below passes the frame's whole rectangle.
    if (CTextRect* pFrame = AsTextFrame(pLevel)) {
        if (TouchesText(pFrame, rc))
            fn(pFrame, rc + PagePosition(pLevel));
        return;
    }
    CComplexDraw* pComplex = CComplexDraw::AsComplex(pLevel);
    if (!pComplex)
        return;
    std::vector<CTextRect*> own;
    const std::vector<CTextRect*>* pFrames = &own;
    if (g_pBatchFrames) {
        FrameList& kept = (*g_pBatchFrames)[pComplex];
        // Within a batch the child count alone decides whether the kept list is built again.
        if (kept.children != pComplex->GetChildCount()) {
            kept.frames = ListFrames(pComplex);
            kept.children = pComplex->GetChildCount();
        }
        // The pointer stays valid if fn leads to further map entries, since unordered_map does not
        // move its elements when it grows.
        pFrames = &kept.frames;
    } else {
        own = ListFrames(pComplex);
    }
    if (pFrames->empty())
        return;
    const CPoint levelAt = PagePosition(pLevel);
    for (CTextRect* pFrame : *pFrames) {
        POINT at;
        pComplex->GetDirectChildOffset(&at, pFrame);
        // Subtracting the frame's offset takes rc into the frame's own coordinates: with the frame
        // at x = 100, an object edge at 130 is tested as 30.
        if (TouchesText(pFrame, rc - CPoint(at))) {
            CRect text;
            pFrame->GetFrameRect(text);
            fn(pFrame, text + CPoint(at) + levelAt);
        }
    }
}

// The object's rectangle in the frame of one of its ancestors.
CRect RectIn(CDraw* pLevel, CDraw* pObject)
{
    CRect rc;
    pObject->GetRect(&rc);
    POINT at{0, 0};
    // If the level is no composite, the offset stays zero and the rectangle is returned in the
    // object's own coordinates.
    if (CComplexDraw* pComplex = CComplexDraw::AsComplex(pLevel))
        pComplex->GetChildOffset(&at, pObject);
    return rc + CPoint(at);
}

void AddUnique(std::vector<CTextRect*>& frames, CTextRect* pFrame)
{
    // Keeps the order in which frames were first noted and makes sure that a frame overlapped by
    // several children is laid out once.
    if (std::find(frames.begin(), frames.end(), pFrame) == frames.end())
        frames.push_back(pFrame);
}

} // namespace

// Batches may nest: only the outermost creates and deletes the lists, and inner ones share them.
CWrapReflowBatch::CWrapReflowBatch() : m_bOwner(g_pBatchFrames == nullptr)
{
    if (m_bOwner)
        g_pBatchFrames = new std::unordered_map<const CComplexDraw*, FrameList>;
}

CWrapReflowBatch::~CWrapReflowBatch()
{
    if (m_bOwner) {
        delete g_pBatchFrames;
        g_pBatchFrames = nullptr;
    }
}

CPoint PagePosition(CDraw* pObject)
{
    // Climbs to the topmost ancestor and asks it for the object's offset. The result is zero if
    // that ancestor is not a composite.
    CDraw* pTop = pObject;
    while (pTop->GetParent())
        pTop = pTop->GetParent();
    POINT at{0, 0};
    if (CComplexDraw* pComplex = CComplexDraw::AsComplex(pTop))
        pComplex->GetChildOffset(&at, pObject);
    return at;
}

// -- Base objects --

int CDraw::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    // Adds at most one span to pSpans and returns its kind; 0 means that nothing was added.
    // Composites compare these kinds to decide whose spans count.
    const int mode = m_nWrapMode, d = m_nWrapDistance;
    // Damaged modes wrap nothing.
    if (mode < 1 || mode > 6)
        return 0;
    CRect rc = m_rect;
    // Mode 6 shrinks the rectangle on all four sides, while the other modes widen it left and
    // right only. With distance 10, a rectangle from 100 to 200 becomes 110 to 190 in mode 6 and
    // 90 to 210 otherwise. Shrinking past nothing leaves no intersection, hence no span.
    if (mode == 6) {
        rc.DeflateRect(d, d);
    } else {
        rc.left -= d;
        rc.right += d;
    }
    CRect span;
    // The test comes before the span is opened below, so even modes 1, 2 and 5 take nothing from a
    // line that the object misses.
    if (!span.IntersectRect(rc, band))
        return 0;
    int kind = mode;
    // Modes 1, 2 and 5 become ordinary spans of kind 3: open to the right, open to the left, or
    // the whole band. Modes 3, 4 and 6 keep their number as the kind.
    if (mode == 1) {
        span.right = kOpenRight;
        kind = 3;
    } else if (mode == 2) {
        span.left = kOpenLeft;
        kind = 3;
    } else if (mode == 5) {
        span = band;
        kind = 3;
    }
    pSpans->Add(span);
    return kind;
}

BOOL CDraw::ReflowWrappedTexts()
{
    BOOL any = FALSE;
    // Starts at the parent, so frames inside this object are not considered. The wrap mode is not
    // consulted either, which lets ReflowWithoutWrap use this method while the mode is 0.
    for (CDraw* pLevel = m_pParent; pLevel; pLevel = pLevel->GetParent()) {
        ForOverlappedFrames(pLevel, RectIn(pLevel, this), [&](CTextRect* pFrame, CRect rcPage) {
            Relayout(pFrame);
            Repaint(rcPage, true);
            any = TRUE;
        });
    }
    return any;
}

BOOL CDraw::ReflowWithoutWrap()
{
    // Mode 0 makes GetWrapSpan yield nothing, so the text is laid out as if the object were
    // absent. Restoring the mode starts no new layout.
    const int old = ExchangeWrapMode(0);
    const BOOL any = ReflowWrappedTexts();
    ExchangeWrapMode(old);
    return any;
}

// -- Composites --

bool CComplexDraw::WrapsAsBase() const
{
    // In these cases the composite's own wrap values count, and its children's are ignored.
    return m_nChildCount == 0 || m_nComplexType == kComplexDecoratedShape;
}

void CComplexDraw::RecountWrapping()
{
    m_nWrappingChildren = 0;
    // When m_bCountsWrapping is off, the loop does not run and the count stays 0.
    for (POSITION pos = m_records.GetHeadPosition(); pos && m_bCountsWrapping;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild && r.pChild->GetWrapMode() != 0)
            ++m_nWrappingChildren;
    }
}

BOOL CComplexDraw::CanWrapText()
{
    if (m_nChildCount == 0 || m_nComplexType == kComplexTextInFigure)
        return FALSE;
    // The range test depends on the order of the enumerators: a type placed between these two can
    // wrap whatever its children answer.
    if (m_nComplexType >= kComplexTextOnCurve && m_nComplexType <= kComplexDecoratedShape)
        return TRUE;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild && !r.pChild->CanWrapText())
            return FALSE;
    }
    return TRUE;
}

int CComplexDraw::GetWrapMode()
{
    if (WrapsAsBase())
        return CDraw::GetWrapMode();
    // The largest mode among the children wins: 2, 0 and 5 give 5. The composite's own mode plays
    // no part here.
    int mode = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild)
            mode = std::max(mode, r.pChild->GetWrapMode());
    }
    return mode;
}

TextWrap* CComplexDraw::GetWrap(TextWrap* pOut)
{
    // The own values are only a fallback. Each child with a mode of 0 or more overwrites them, so
    // the last such child decides, not the largest mode as in GetWrapMode.
    CDraw::GetWrap(pOut);
    if (WrapsAsBase())
        return pOut;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        TextWrap child;
        if (r.pChild && r.pChild->GetWrap(&child)->mode >= 0)
            *pOut = child;
    }
    return pOut;
}

TextWrap* CComplexDraw::ExchangeTextWrap(TextWrap* pOld, TextWrap wrap)
{
    if (WrapsAsBase())
        return CDraw::ExchangeTextWrap(pOld, wrap);
    // Every child gets the new values. The answer is the old set of the child with the highest
    // mode above 0, the earlier one on a tie; if all were 0, it stays zero.
    TextWrap answer{0, 0, 0};
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        TextWrap old;
        if (r.pChild && r.pChild->ExchangeTextWrap(&old, wrap)->mode > answer.mode)
            answer = old;
    }
    RecountWrapping();
    *pOld = answer;
    // This type also stores the values on itself, because GetWrapSpan and ReflowWrappedTexts read
    // the composite's own mode and style. pOld is handed over a second time here, after the
    // children's answer was put in it.
    if (m_nComplexType == kComplexTTBlock)
        CDraw::ExchangeTextWrap(pOld, wrap);
    return pOld;
}

int CComplexDraw::ExchangeWrapMode(int mode)
{
    // The own mode is set even when the children are set too, and it takes part in the maximum
    // returned.
    int old = CDraw::ExchangeWrapMode(mode);
    if (WrapsAsBase())
        return old;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild)
            old = std::max(old, r.pChild->ExchangeWrapMode(mode));
    }
    RecountWrapping();
    return old;
}

int CComplexDraw::ExchangeWrapStyle(int style)
{
    if (WrapsAsBase())
        return CDraw::ExchangeWrapStyle(style);
    // Returns the previous style of the last child, not a maximum.
    int old = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild)
            old = r.pChild->ExchangeWrapStyle(style);
    }
    return old;
}

int CComplexDraw::ExchangeWrapDistance(int distance)
{
    if (WrapsAsBase())
        return CDraw::ExchangeWrapDistance(distance);
    // Returns the largest previous distance among the children, and at least 0.
    int old = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (r.pChild)
            old = std::max(old, r.pChild->ExchangeWrapDistance(distance));
    }
    return old;
}

int CComplexDraw::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    // Here the composite wraps as one rectangle instead of child by child. The tests read its own
    // fields, not the maximum that GetWrapMode forms from the children.
    if (WrapsAsBase() || m_nWrapStyle == 1 || m_nWrapMode == 5)
        return CDraw::GetWrapSpan(band, pSpans);
    int gatheredKind = 0;
    SpanArray gathered;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        CDraw* pChild = r.pChild;
        if (!pChild)
            continue;
        // In a masked picture only the mask, or only the picture, counts.
        if ((m_nComplexType == kComplexMaskedPicture && pChild->IsPicture()) ||
            (m_nComplexType == kComplexMaskedPictureInverted && !pChild->IsPicture()))
            continue;
        const int m = pChild->GetWrapMode();
        // Once kind 6 has been gathered, only children of kind 6 still count. The test is made on
        // the mode first, to spare the call, and again on the kind returned, which can differ from
        // the mode.
        auto inside = [&](int k) { return k == 6 || (k == 5 && gatheredKind == 5); };
        if (m == 0 || (gatheredKind >= 5 && !inside(m)))
            continue;
        CRect local(band);
        // The band goes into the child's coordinates, and the spans found are shifted back by the
        // same offset below.
        local.OffsetRect(-r.current.x, -r.current.y);
        SpanArray spans;
        int k = pChild->GetWrapSpan(local, &spans);
        if (k == 0 || (gatheredKind >= 5 && !inside(k)))
            continue;
        // A kind 4 that meets spans already gathered with a kind from 1 to 4 lowers both to 3, so
        // the two sets are merged below. Thus 3 followed by 4, or 4 followed by 4, ends as a
        // merged 3.
        if (gatheredKind >= 1 && gatheredKind <= 4 && k == 4)
            gatheredKind = k = 3;
        for (INT_PTR i = 0; i < spans.GetSize(); ++i)
            spans[i].OffsetRect(r.current);
        // A higher kind replaces what was gathered, and an equal one is merged with it.
        if (k > gatheredKind) {
            gathered.Copy(spans);
            gatheredKind = k;
        } else if (k == gatheredKind) {
            CPage::MergeWrapSpans(gathered, spans);
        }
    }
    // Appended, not assigned: spans already in the caller's array are kept.
    pSpans->Append(gathered);
    return gatheredKind;
}

BOOL CComplexDraw::ReflowWrappedTexts()
{
    const int type = m_nComplexType;
    // A composite whose own mode is 0 is tested by its whole rectangle, except for pages and text
    // in a figure.
    if (WrapsAsBase() || (type != kComplexPage && type != kComplexTextInFigure && m_nWrapMode == 0))
        return CDraw::ReflowWrappedTexts();
    if (type == kComplexTextInFigure) {
        // The text concerned lies inside this composite, so no outside frame is reported as laid
        // out.
        FitTextToFigure();
        return FALSE;
    }
    if (type == kComplexMaskedPicture) {
        BOOL any = FALSE;
        for (POSITION pos = m_records.GetHeadPosition(); pos;) {
            const ChildRecord& r = m_records.GetNext(pos);
            if (r.pChild && !r.pChild->IsPicture() && r.pChild->ReflowWrappedTexts())
                any = TRUE;
        }
        return any;
    }
    // With style 1, GetWrapSpan answers for the whole rectangle, so the overlapped frames are
    // sought with that same rectangle.
    if (type == kComplexTTBlock && (m_nWrapMode == 0 || m_nWrapStyle == 1))
        return CDraw::ReflowWrappedTexts();
    // Each child is tested by its own rectangle; every frame it overlaps is
    // laid out once at the end.
    std::vector<CTextRect*> noted;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        // Text frames are what gets laid out, so they are not tested as wrapping objects.
        if (!pChild || pChild->IsTextRect())
            continue;
        // Begins with this composite itself, the parent of the child, so sibling text frames are
        // found as well.
        for (CDraw* pLevel = this; pLevel; pLevel = pLevel->GetParent()) {
            ForOverlappedFrames(pLevel, RectIn(pLevel, pChild),
                                [&](CTextRect* pFrame, CRect rcPage) {
                                    Repaint(rcPage, true);
                                    AddUnique(noted, pFrame);
                                });
        }
    }
    for (CTextRect* pFrame : noted)
        Relayout(pFrame);
    return !noted.empty();
}

// Text in a figure: the frame takes the shape's bounding rectangle.
void CComplexDraw::FitTextToFigure()
{
    CTextRect* pFrame = nullptr;
    CDraw* pShape = nullptr;
    CPoint shapeAt;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        // If there are several frames or shapes, the last of each is used.
        if (CTextRect* p = AsTextFrame(r.pChild)) {
            pFrame = p;
        } else if (r.pChild) {
            pShape = r.pChild;
            shapeAt = r.current;
        }
    }
    if (!pFrame || !pShape)
        return;
    CRect box;
    pShape->GetBoundRect(&box, FALSE);
    // The frame's rectangle starts at its own origin, and the box's corner goes into the child
    // offset instead. For a shape at (100, 50) with the box (-5, -5, 205, 105), the frame becomes
    // 210 by 110 at (95, 45).
    pFrame->SetRect(CRect(0, 0, box.Width(), box.Height()));
    SetChildOffset(pFrame, shapeAt.x + box.left, shapeAt.y + box.top);
    if (CNewBlock* pBlock = pFrame->GetBlock()) {
        // The frame's story holds this frame alone, as frame 0.
        pBlock->SetFrameSize(0, box.Width(), box.Height());
        pBlock->ReflowAll();
    }
}

BOOL CComplexDraw::ReflowWithoutWrap()
{
    if (WrapsAsBase())
        return CDraw::ReflowWithoutWrap();
    // Kept for every level: setting a composite child's mode sets its
    // children's too, and their own modes must come back as they were.
    WrapModes modes;
    SaveWrapModes(modes);
    // The composite's own mode is left alone, since ReflowWrappedTexts would take another path if
    // it were 0.
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->ExchangeWrapMode(0);
    }
    const BOOL any = ReflowWrappedTexts();
    RestoreWrapModes(modes);
    return any;
}

void CComplexDraw::SaveWrapModes(WrapModes& modes)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        if (!pChild)
            continue;
        // The qualified call reads the object's own mode. The virtual one would give a composite
        // the maximum of its children, and restoring would then write that value into it.
        modes.emplace_back(pChild, pChild->CDraw::GetWrapMode());
        if (CComplexDraw* pComplex = AsComplex(pChild))
            pComplex->SaveWrapModes(modes);
    }
}

void CComplexDraw::RestoreWrapModes(const WrapModes& modes)
{
    // The qualified call sets one object without spreading the mode to its children, so the order
    // of the entries does not matter.
    for (const auto& [pObject, mode] : modes)
        pObject->CDraw::ExchangeWrapMode(mode);
    // The counts depend on the children's modes, so they are taken only after all modes are back.
    // This composite has no entry of its own and is recounted last.
    for (const auto& entry : modes)
        if (CComplexDraw* pComplex = AsComplex(entry.first))
            pComplex->RecountWrapping();
    RecountWrapping();
}
