// A graphic-text block transformed as a whole: the operation recorded and
// passed to the characters, the block's own three transformations, and the
// rebuild from the layout and the recorded list.
#include "graphictext/CTTBlock.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "drawing/CTransfItem.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/win/CWaitCursor.h"

#include <optional>
#include <utility>

double CTTBlock::EndMarkerSize() const
{
    const POSITION last = LastTextPos();
    if (CTTChar* pEnd = CTTChar::AsTTChar(last ? GetChildAtPos(last) : nullptr))
        return pEnd->Glyph().m_dSize;
    return m_dTypingSize;
}

void CTTBlock::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    const CTransformator t(op);
    const bool translation = op.m_kind == kTransformTranslate;
    const bool scaling = op.m_kind == kTransformScale;
    if (!translation && !(scaling && op.m_a == op.m_b))
        m_bUpright = FALSE;
    if (bRecord) {
        CComplexDraw::Transform(op, bAboutCentre, TRUE, bRelayout);
        if (scaling) {
            m_dTypingSize = EndMarkerSize();
            // A scaling the user made (not one replayed as a file is read):
            // the style bars show the size the text now has. Its letters are
            // never laid out one by one, so the block says it for them.
            if (bRelayout)
                if (CUserServices* pFrame = Frame())
                    pFrame->ShowFontSize(int(m_dTypingSize + 0.5));
        }
    }
    if (!translation) {
        // A direction: turned, never moved.
        POINT dir{m_caret.m_szDir.cx, m_caret.m_szDir.cy};
        t.TransformPoints(&dir, 1, FALSE);
        m_caret.m_szDir = CSize(dir.x, dir.y);
    }
    POINT pts[3] = {m_caret.m_ptStart, m_ptOrigin, m_ptCaret};
    t.TransformPoints(pts, 3, bAboutCentre);
    m_caret.m_ptStart = pts[0];
    m_ptOrigin = pts[1];
    m_ptCaret = pts[2];
    m_groupTransform = t.LinearProduct(m_groupTransform);
    m_ptTypingSize[0] = {0, 0};
    m_ptTypingSize[1] = {0, int(m_dTypingBaseSize * 10000)};
    m_groupTransform.TransformPoints(m_ptTypingSize, 2, FALSE);
    if (!m_pDeformation) {
        m_PreTransform = t.LinearProduct(m_PreTransform);
        if (scaling) {
            // Tab widths are measured again against the stops.
            for (POSITION pos = FirstTextPos(); pos;) {
                POSITION start = nullptr, end = nullptr;
                GetLineBounds(&start, &end, pos);
                ShiftLine(0, 0, m_nAlignment == 0 ? end : start);
                pos = end;
                if (pos)
                    NextTextPos(pos);
            }
        }
    } else {
        m_PostTransform = t.LinearProduct(m_PostTransform);
    }
    if (HasExtrusion())
        for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
            if (CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(pos)))
                pChar->BuildExtrusion(nullptr);
}

void CTTBlock::TransformGeometry(BOOL bFirst, BOOL)
{
    std::optional<CWaitCursor> wait;
    if (!AppState().IsFullScreen())
        wait.emplace();
    m_bUpright = TRUE;
    if (m_ptOrigin != CPoint()) {
        CTransformator back = m_groupTransform;
        back.Invert();
        POINT origin = m_ptOrigin;
        back.TransformPoints(&origin, 1, FALSE);
        m_ptOrigin = origin;
    }
    CTransfoSpes* pDef = std::exchange(m_pDeformation, nullptr);
    m_groupTransform = m_PreTransform = m_PostTransform = CTransformator();
    m_ptCaret = m_ptOrigin;
    CComplexDraw::TransformGeometry(bFirst, TRUE);
    // The list up to the (oldest) deformation element lays the text out.
    POSITION pos = m_transforms.GetTailPosition();
    while (pos) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        if (pItem->m_kind == kTransformDeform)
            break;
        Transform(OperationOf(*pItem), FALSE, FALSE, FALSE);
    }
    // Attached again for the layout, so that its layout points are taken
    // back through the transformations before the deformation only.
    m_pDeformation = pDef;
    RecalcLayout(0);
    if (pDef) {
        RefitDeformation();
        while (pos) {
            const CTransfItem* pItem = m_transforms.GetPrev(pos);
            if (pItem->m_kind != kTransformDeform)
                Transform(OperationOf(*pItem), FALSE, FALSE, FALSE);
        }
        if (m_PostTransform != CTransformator()) {
            const CTransformator linear = m_PostTransform.Linear();
            for (POSITION p = FirstTextPos(); p; NextTextPos(p)) {
                ChildRecord& r = Record(p);
                POINT at = r.current;
                linear.TransformPoints(&at, 1, FALSE);
                r.current = at;
            }
        }
        RecalcBounds(0, 0, 1);
    }
    m_dTypingSize = EndMarkerSize();
}
