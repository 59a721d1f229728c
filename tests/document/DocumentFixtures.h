#pragma once
// Shared pieces of the document tests: the millimetre in document units, an
// application without a default printer, and objects that answer what the
// page and document ask of them.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/DefaultPrinter.h"
#include "view/CTavixView.h"

#include <memory>

namespace document_test {

constexpr int kMm = 100000;

// No default printer: the paper table and new pages see none.
struct NoPrinterApp {
    CFakePrinter noPrinter;
    CTavixApp app;
};

// A plain object with a rectangle, a colour mark and merge fields.
class Shape : public CDraw {
public:
    explicit Shape(CRect rc = CRect(0, 0, 100, 100), BYTE mark = 0, int fields = 0)
        : m_fields(fields)
    {
        m_rect = rc;
        m_nColorMark = mark;
    }
    int HasFields() override { return m_fields; }

    int m_fields;
};

// Puts the object at the front of the page at (x, y), as callers do.
inline CDraw* Place(CPage& page, CDraw* pObject, int x = 0, int y = 0)
{
    const POINT pt{x, y};
    page.AddOffsetsHead(&pt);
    page.InsertObject(x, y, pObject, FALSE);
    pObject->SetParent(&page);
    return pObject;
}

// A view that records the device rectangles it is asked to repaint.
class RecordingView : public CTavixView {
public:
    int m_invalidations = 0;

protected:
    void InvalidateDeviceRect(const CRect&, BOOL) override { ++m_invalidations; }
};

} // namespace document_test
