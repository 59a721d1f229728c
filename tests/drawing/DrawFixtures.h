#pragma once
// Page objects for the drawing tests: a leaf shape with a rectangle hit test
// and counters, a text object, a view that records what it invalidates, a
// page shown in that view through an active document, an application with
// only an active document, and the rectangles and line styles tests build.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CRectangle.h"
#include "text/CTextDraw.h"
#include "view/CTavixView.h"

#include <memory>
#include <vector>

namespace drawing_test {

class Shape : public CSimpleDraw {
public:
    explicit Shape(CRect rc = CRect(), int* pDeleted = nullptr) : m_pDeleted(pDeleted) { m_rect = rc; }
    ~Shape() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }

    // Hit tests on the plain rectangle.
    BOOL HitTest(POINT pt, double) override { return m_rect.PtInRect(pt); }
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT*, BOOL bSelect, POINT*, CDC*, double,
                      int, int) override
    {
        if (GetLockLevel() != 0 || !HitTest(CPoint(x, y), 0))
            return 0;
        *ppFound = this;
        if (bSelect)
            m_nSelected = 1;
        return 1;
    }
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int) override
    {
        return GetLockLevel() < 2 && HitTest(CPoint(x - xOrigin, y - yOrigin), 0) ? this : nullptr;
    }

    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override
    {
        ++m_nApplyCalls;
        m_nLastGroup = group;
        m_lastToChildren = bToChildren;
        m_lastApplied = settings;
    }
    BOOL IsPicture() override { return m_bPicture; }
    BOOL IsCell() override { return m_bCell; }
    void GetTypeName(CString& name) override
    {
        if (m_name.IsEmpty())
            CSimpleDraw::GetTypeName(name);
        else
            name = m_name;
    }

    // The protected fields, for checks.
    CSettings& Settings() { return m_settings; }
    int& HandleMask() { return m_nHandleMask; }
    CTypedPtrList<CObList, CTransfItem*>& Transforms() { return m_transforms; }
    CExtrusionParams& Extrusion() { return m_extrusion; }
    int& FormatVersion() { return m_nFormatVersion; }

    int* m_pDeleted;
    int m_nApplyCalls = 0;
    int m_nLastGroup = -1;
    BOOL m_lastToChildren = FALSE;
    CSettings m_lastApplied;
    BOOL m_bPicture = FALSE;
    BOOL m_bCell = FALSE;
    CString m_name;
};

// A composite whose protected parts the tests reach.
class Group : public CComplexDraw {
public:
    CSettings& Settings() { return m_settings; }
    CTypedPtrList<CObList, CTransfItem*>& Transforms() { return m_transforms; }
    int HandleMask() { return m_nHandleMask; }
    int OwnLockLevel() const { return m_nLockLevel; }
};

class Text : public CTextDraw {
public:
    explicit Text(CRect rc = CRect(), BOOL bFrame = FALSE) : m_bFrame(bFrame) { m_rect = rc; }
    BOOL IsTextRect() override { return m_bFrame; }
    // Its rectangle is its own, not its children's.
    void RecalcBounds(int, int, int) override {}
    void SetCaretOrigin(int x, int y, int, int, double) override
    {
        m_placed = CPoint(x, y);
        m_nModeWhilePlaced = GetEditState();
    }

    BOOL m_bFrame;
    CPoint m_placed{-1, -1};
    int m_nModeWhilePlaced = -1;
};

class RecordingView : public CTavixView {
public:
    std::vector<CRect> m_invalidated;
    std::vector<BOOL> m_updateNow;

protected:
    void InvalidateDeviceRect(const CRect& rc, BOOL bUpdateNow) override
    {
        m_invalidated.push_back(rc);
        m_updateNow.push_back(bUpdateNow);
    }
};

// Puts the child at the head (or tail) of the composite at (x, y), as
// callers do: its offsets first, then the child, then its parent.
inline CDraw* Add(CComplexDraw* pParent, CDraw* pChild, int x, int y, bool atHead)
{
    const POINT pt{x, y};
    if (atHead) {
        pParent->AddOffsetsHead(&pt);
        pParent->AddChildHead(x, y, pChild);
    } else {
        pParent->AddOffsetsTail(&pt);
        pParent->AddChildTail(x, y, pChild);
    }
    pChild->SetParent(pParent);
    return pChild;
}

inline CDraw* AddHead(CComplexDraw* pParent, CDraw* pChild, int x = 0, int y = 0)
{
    return Add(pParent, pChild, x, y, true);
}

inline CDraw* AddTail(CComplexDraw* pParent, CDraw* pChild, int x = 0, int y = 0)
{
    return Add(pParent, pChild, x, y, false);
}

// An application with an active document, for the format flags and the
// version cache.
struct AppScope {
    AppScope() { app.m_pActiveDocument = &doc; }
    CTavixApp app;
    CTavixDoc doc;
};

// A rectangle object of the corners in document units.
inline CRectangle* NewRectangle(int x1, int y1, int x2, int y2, int fillKind = kFillSolid)
{
    auto* p = new CRectangle;
    CSettings s;
    s.m_fillKind = fillKind;
    BuildRectangleObject(p, x1, y1, x2, y2, 1.0, s, FALSE);
    return p;
}

// A style of the line width and arrow heads, otherwise the default.
inline CSettings LineStyle(int width = 0, int startArrow = 0, int endArrow = 0)
{
    CSettings s;
    s.m_lineWidth = width;
    s.m_startArrow = startArrow;
    s.m_endArrow = endArrow;
    return s;
}

// An application whose active document shows one page in a recording view.
// Members are destroyed in reverse: the page goes before the document, the
// document before the application.
struct PageScene {
    PageScene()
    {
        app.m_pActiveDocument = &doc;
        app.m_pActiveView = &view;
        doc.AddView(&view);
        doc.m_pCurrentPage = page.get();
        page->m_pDocument = &doc;
        view.m_pCurrentPage = page.get();
    }
    ~PageScene()
    {
        page.reset();
        doc.RemoveView(&view);
    }

    CTavixApp app;
    CTavixDoc doc;
    RecordingView view;
    std::unique_ptr<CPage> page = std::make_unique<CPage>();
};

} // namespace drawing_test
