#pragma once
// CClone: a linked copy of a page object that shows its source at its own
// place on the page. It has no geometry or style of its own: rectangle,
// outline and drawing are the source's. The source keeps the list of its
// clones; the page owns them. Without a source (unlinked) a clone draws
// nothing, hits nothing and has an empty rectangle.
#include "drawing/CDraw.h"

class CClone : public CDraw {
    DECLARE_SERIAL(CClone)

public:
    CClone();
    // Unregisters itself from its source.
    ~CClone() override;

    // -- Overrides, in slot order. --
    // The stored position is the clone's offset in its parent, taken when
    // written and read back for AttachClonesToPage.
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    int* GetPolyCounts(int* counts, BOOL flag) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int value) override;
    // A dashed black outline round the source's rectangle, never handles.
    void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    BOOL HitTest(POINT pt, double zoom) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    void GetRect(RECT* pRect) override;
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value) override;
    // A clone of the same source; the caller registers it with the source.
    CDraw* Clone() override;
    BOOL GetSettings(CSettings* pSettings) override;
    // A clone shows its source's colours: both are ignored.
    void SetColors(COLORREF fill, COLORREF second) override;
    void SetFillKind(int kind, int style) override;
    void GetTypeName(CString& name) override;
    BOOL IsClone() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void UpdateUI(BOOL bShow) override;
    void UpdateStyleBar() override;

    // -- Operations that clones add, in slot order. --
    virtual void SetSource(CDraw* pSource);
    virtual void ReservedCloneHook(); // does nothing

    CDraw* GetSource() const { return m_pSource; }
    const CPoint& GetStoredPosition() const { return m_ptStored; }

protected:
    CDraw* m_pSource = nullptr; // not owned
    CPoint m_ptStored;          // its offset in its parent when archived
};
