#pragma once
// COleClientItemDraw: the page object of an embedded or linked OLE item. It
// gives the item a place, a size and a z-order; rotations, slants and
// mirrors leave it alone. Without an OLE server on this platform it draws a
// framed placeholder where the item has no presentation, and editing ends
// in a message saying so.
#include "drawing/CDraw.h"

class COleClientItemEx;

class COleClientItemDraw : public CSimpleDraw {
    DECLARE_SERIAL(COleClientItemDraw)
public:
    // Keeps the item (owned) and becomes its page object.
    explicit COleClientItemDraw(COleClientItemEx* pItem = nullptr);
    ~COleClientItemDraw() override;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    BOOL IsOleItem() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    // -- Operations that OLE objects add. --
    // Asks the view that shows the object's page to edit it.
    virtual void Activate();

    // -- Not virtual. --
    void SetItemRect(RECT rc) { m_itemRect = rc; }
    const CRect& GetItemRect() const { return m_itemRect; }
    COleClientItemEx* GetItem() const { return m_pItem; }
    // Gives the item the object's size (HIMETRIC), unless it shows as an icon.
    void UpdateExtent();

private:
    CRect m_itemRect;                    // before the transformation list
    COleClientItemEx* m_pItem = nullptr; // owned
};
