#pragma once
// COleClientItemEx: the OLE item of a document, paired with the page object
// that shows it (COleClientItemDraw). Its record is the framework item's
// then the page object, in practice a reference to the page object being
// written, which restores the pair on loading.
#include "platform/win/COleClientItem.h"

class COleClientItemDraw;

class COleClientItemEx : public COleClientItem {
    DECLARE_SERIAL(COleClientItemEx)
public:
    explicit COleClientItemEx(CDocument* pContainerDoc = nullptr) : COleClientItem(pContainerDoc) {}

    void Serialize(CArchive& ar) override;

    // The page object takes the item's cached extent as its size and its
    // item rectangle, keeping its top-left corner.
    void UpdateFromExtent();
    // The page object in a view's pixels (zoom and scroll position).
    void GetDeviceRect(RECT* pRect, double zoom, int scrollX, int scrollY);

    COleClientItemDraw* m_pDrawItem = nullptr; // not owned
};
