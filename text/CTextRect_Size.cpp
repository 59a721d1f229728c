// Sizing of a text frame: its transformations (the text stays upright and
// the rectangle axis-parallel), the fit of its height to its text and its
// vertical justification.
#include "text/CTextRect.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "drawing/CExtrusionParams.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"

#include <algorithm>
#include <vector>

// Moves the rectangle first, then the story, and last the border, background and extrusion, which
// are rebuilt for the new rectangle.
void CTextRect::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    // A frame never turns, slants or mirrors.
    if (op.m_kind == kTransformRotate || op.m_kind == kTransformSlantX || op.m_kind == kTransformSlantY ||
        op.m_kind == kTransformReflect)
        return;
    const CTransformator t(op);
    // Two opposite corners are enough because the rectangle stays parallel to the axes.
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    t.TransformPoints(corners, 2, bAboutCentre);
    if (bRecord) {
        // New entries go to the head, so the list runs from newest to oldest and TransformGeometry
        // replays it from the tail.
        m_transforms.AddHead(
            new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, bAboutCentre));
    }
    m_rect.SetRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    RecalcBounds(0, 0, 0);
    if (m_story) {
        // The story learns the new size even without a relayout, so a later ReflowAll works with
        // the right width and height.
        m_story->SetFrameSize(unsigned(m_nFrameIndex), m_rect.Width(), m_rect.Height());
        if (bRelayout) {
            m_story->ReflowAll();
            m_story->PlaceCaret(m_nCaretHeight);
        }
    }
    m_groupTransform.Set(t.LinearProduct(m_groupTransform));
    if (m_settings.m_lineWidth > 0)
        ApplyBorder(nullptr);
    if (m_pBackground && m_settings.m_fillKind != 0)
        BuildBackground(m_settings);
    if (GetExtrusionObject()) {
        CExtrusionParams params;
        if (GetExtrusionParams(&params))
            BuildExtrusion(&params);
    }
}

// Rebuilds the frame from its creation rectangle by replaying the recorded transformations, oldest
// first. Both arguments are ignored.
void CTextRect::TransformGeometry(BOOL, BOOL)
{
    m_rect = m_creationRect;
    m_groupTransform.SetIdentity();
    const bool replay = !m_transforms.IsEmpty();
    if (m_story) {
        int width = 0, height = 0;
        GetFrameSize(&width, &height);
        m_story->SetFrameSize(unsigned(m_nFrameIndex), width, height);
        // The last transformation replayed lays the story out: once in all.
        if (!replay) {
            m_story->ReflowAll();
            m_story->PlaceCaret(m_nCaretHeight);
        }
    }
    // With nothing to replay, Transform is never called, so border and background are rebuilt
    // here.
    if (!replay) {
        if (m_settings.m_lineWidth > 0)
            ApplyBorder(nullptr);
        if (m_pBackground && m_settings.m_fillKind != 0)
            BuildBackground(m_settings);
        return;
    }
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        // COperation takes the first value before the centre, while CTransfItem takes the centre
        // first; the fields must not be passed in the item's order.
        const COperation op(pItem->m_kind, pItem->m_a, pItem->m_center.x, pItem->m_center.y, pItem->m_b,
                            pItem->m_c);
        // Recording is off, or the replay would add to the list it is walking. GetPrev has already
        // moved pos on, so it is null exactly at the last item, and only then is the story laid
        // out.
        Transform(op, pItem->m_bAboutCenter, FALSE, pos == nullptr);
    }
}

// Gives the fixed point and the vertical factor of the fit; on FALSE neither output is written.
BOOL CTextRect::GetFitToTextScaling(int anchor, CPoint& centre, double& factor)
{
    if (!m_story || unsigned(m_nFrameIndex) >= m_story->m_frameCount)
        return FALSE;
    const CBlock& frame = *m_story->m_frames[unsigned(m_nFrameIndex)];
    // The margin counts above and below. A text of 180 with margin 10 needs 200, and in a frame
    // 400 high the factor is 200 * 1.01 / 400 = 0.505; the extra 1 % leaves the text a little
    // room.
    const int text = frame.GetTextHeight() + 2 * m_nMargin;
    const int height = frame.m_height;
    // An empty frame, or one without height to scale, stays as it is.
    if (text == 0 || height <= 0)
        return FALSE;
    centre.x = (m_rect.left + m_rect.right) / 2;
    // This point stays put while the height changes: the middle for anchor 1, the bottom edge for
    // 2, the top edge for any other value.
    centre.y = anchor == 1 ? (m_rect.top + m_rect.bottom) / 2 : anchor == 2 ? m_rect.bottom : m_rect.top;
    factor = text * 1.01 / height;
    return TRUE;
}

// Returns TRUE on every path, also when there was nothing to fit, so the result does not tell
// whether the frame changed.
BOOL CTextRect::FitFrameToText(int anchor, BOOL bWithUndo)
{
    CPoint centre;
    double factor = 1.0;
    if (!GetFitToTextScaling(anchor, centre, factor))
        return TRUE;
    // Both heights are read before the scaling, which changes the frame's height; the shift of the
    // tied object below needs the old one.
    const int text = m_story->m_frames[unsigned(m_nFrameIndex)]->GetTextHeight() + 2 * m_nMargin;
    const int height = m_story->m_frames[unsigned(m_nFrameIndex)]->m_height;
    CPage* pPage = GetPage();
    if (bWithUndo) {
        CPageViewLink* pView = AppState().GetActiveView();
        if (!pView)
            return TRUE;
        TransformRequest r;
        r.kind = kTransformScale;
        r.value1 = 1.0;
        r.value2 = factor;
        r.centreX = centre.x;
        r.centreY = centre.y;
        r.firstColor[0] = -1; // no gradient
        pView->ApplyTransformator(r);
    } else if (pPage) {
        // Without undo the frame is scaled through the page's selection group: selected into it,
        // transformed with it, then taken out and the group's lists emptied.
        pPage->SelectObject(this, FALSE);
        CTmpGroup* group = pPage->GetSelectionGroup();
        group->Transform(COperation(kTransformScale, 1.0, centre.x, centre.y, factor), TRUE, TRUE, TRUE);
        pPage->Unselect(this);
        group->EmptyLists();
    } else {
        Transform(COperation(kTransformScale, 1.0, centre.x, centre.y, factor), TRUE, TRUE, TRUE);
    }
    // An object tied to the frame keeps its place beside the text.
    if (pPage && (anchor == 1 || anchor == 2)) {
        // The tied object is found by its name alone, built from the frame's internal name. With
        // any other anchor the top edge stays, so nothing has to move.
        if (CDraw* pTied = pPage->FindByName("Z<" + GetInternalName() + ">@Z", 0)) {
            auto* pParent = dynamic_cast<CComplexDraw*>(pTied->CDraw::GetParent());
            if (pParent && pTied != this) {
                // This is how far the frame's top edge moves down, without the extra 1 %. From 400
                // to 200 it is 100 about the middle and 200 with the bottom fixed.
                const int dy = anchor == 1 ? (height - text) / 2 : height - text;
                POINT at;
                pParent->GetDirectChildOffset(&at, pTied);
                pParent->SetChildOffset(pTied, at.x, at.y + dy);
                pPage->SelectObject(pTied, FALSE);
            }
        }
    }
    return TRUE;
}

void CTextRect::SetVerticalJustification(int justification)
{
    m_nVerticalJustification = justification;
    // A story without frames or paragraphs has nothing to lay out; the value is stored all the
    // same and takes effect at the next layout.
    if (m_story && m_story->m_frameCount != 0 && m_story->m_paragraphCount != 0) {
        m_story->ReflowAll();
        m_story->PlaceCaret(m_nCaretHeight);
    }
}

// Takes the size from GetFrameRect, whereas Transform uses m_rect directly.
void CTextRect::FitStoryToFrameRect(BOOL bRelayout)
{
    if (!m_story)
        return;
    CRect frame;
    GetFrameRect(frame);
    m_story->SetFrameSize(unsigned(m_nFrameIndex), frame.Width(), frame.Height());
    if (bRelayout) {
        m_story->ReflowAll();
        m_story->PlaceCaret(m_nCaretHeight);
    }
}

void CTextRect::LeaveCreatedUnedited(int verticalJustification, int margin)
{
    RemoveCaret();
    if (m_story)
        m_story->SetEditState(0);
    // The qualified call runs CText's own version, whatever a derived class overrides.
    CText::SetEditState(0);
    m_nVerticalJustification = verticalJustification;
    m_nEditMode = 0;
    m_nMargin = margin;
    m_settings.m_fillKind = kFillSolid;
    // Only the size is passed on; the story is not laid out again here.
    FitStoryToFrameRect(FALSE);
}

// Scales the frame together with count further points, which are overwritten in place. Unlike
// Transform it does not filter the kind of operation and rebuilds neither border nor background.
void CTextRect::ScaleShapedFrame(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout, POINT* extra,
                                 int count)
{
    const CTransformator t(op);
    std::vector<POINT> points{{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    // The extra points follow the two corners, so one call transforms them all and the results are
    // read back from index 2 on.
    points.insert(points.end(), extra, extra + count);
    t.TransformPoints(points.data(), int(points.size()), bAboutCentre);
    if (bRecord)
        m_transforms.AddHead(
            new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, bAboutCentre));
    m_rect.SetRect(points[0].x, points[0].y, points[1].x, points[1].y);
    std::copy(points.begin() + 2, points.end(), extra);
    RecalcBounds(0, 0, 0);
    FitStoryToFrameRect(bRelayout);
    m_groupTransform.Set(t.LinearProduct(m_groupTransform));
    if (GetExtrusionObject()) {
        CExtrusionParams params;
        if (GetExtrusionParams(&params))
            BuildExtrusion(&params);
    }
}
