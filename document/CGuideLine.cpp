/*
 * Draws, hit-tests and stores the guide lines and edit zones of a page. Both types keep document
 * units and turn them into device pixels by subtracting the origin and applying the zoom, so a hit
 * test matches the picture only when it gets the zoom and origin used for drawing. Their archive
 * records are plain DWORDs without tags, so the order of reading must stay the order of writing.
 */
#include "document/CGuideLine.h"

#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/SysColors.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CGuideLine, CObject, VERSIONABLE_SCHEMA | 4)
IMPLEMENT_SERIAL(CPrefEdZone, CObject, VERSIONABLE_SCHEMA | 4)

namespace {

// Near compares strictly: 2 pixels away is a hit, 3 is not, which makes a band five pixels wide
// around an edge.
constexpr int kNear = 3; // pixels

// Reads a two-valued field; any other stored value leaves it as it is.
void ReadFlag(CArchive& ar, int& field)
{
    // The word is consumed even when it is rejected, so the fields after it stay aligned. Being
    // unsigned, a stored -1 reads as 4294967295 and is rejected too.
    DWORD value = 0;
    ar >> value;
    if (value <= 1)
        field = int(value);
}

// The lines run on rc.right and rc.bottom themselves, whereas Rectangle stops one pixel short of
// them. The last LineTo returns to the start to close the figure.
void Outline(CDC* pDC, const CRect& rc)
{
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, rc.top);
}

void PenOutline(CDC* pDC, const CRect& rc, COLORREF color)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* pOld = pDC->SelectObject(&pen);
    Outline(pDC, rc);
    // The old pen goes back before the local one is destroyed, because a GDI object must not be
    // deleted while selected.
    pDC->SelectObject(pOld);
}

BOOL Near(int a, int b) { return std::abs(a - b) < kNear; }

} // namespace

// --- CGuideLine ------------------------------------------------------------

void CGuideLine::Draw(CDC* pDC, double zoom, int xOrigin, int yOrigin, const CRect& rect,
                      BOOL bHighlighted) const
{
    CPoint from, to;
    // Any orientation other than 0 counts as vertical, here as in HitTest and when storing.
    if (m_nOrientation == 0) {
        if (m_nPosition < rect.top || m_nPosition > rect.bottom)
            return;
        DocToDevicePoint(from, rect.left - xOrigin, m_nPosition - yOrigin, zoom);
        DocToDevicePoint(to, rect.right - xOrigin, m_nPosition - yOrigin, zoom);
    } else {
        if (m_nPosition < rect.left || m_nPosition > rect.right)
            return;
        DocToDevicePoint(from, m_nPosition - xOrigin, rect.top - yOrigin, zoom);
        DocToDevicePoint(to, m_nPosition - xOrigin, rect.bottom - yOrigin, zoom);
    }
    CPen pen(PS_SOLID, 1, bHighlighted ? RGB(196, 0, 0) : RGB(196, 196, 196));
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(pOld);
}

BOOL CGuideLine::HitTest(int x, int y, double zoom, int xOrigin, int yOrigin) const
{
    // Only the distance across the line is tested, so a point anywhere along its length hits, even
    // beyond the rectangle Draw was given.
    if (m_nOrientation == 0)
        return Near(y, DocToDevice(m_nPosition - yOrigin, zoom));
    return Near(x, DocToDevice(m_nPosition - xOrigin, zoom));
}

void CGuideLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A negative position survives the trip through DWORD: -5 is stored as 4294967291 and the
        // cast to int on reading gives -5 again.
        ar << DWORD(m_nOrientation == 0 ? 0 : 1) << DWORD(m_nPosition);
        return;
    }
    ReadFlag(ar, m_nOrientation);
    DWORD position = 0;
    ar >> position;
    m_nPosition = int(position);
}

// --- CPrefEdZone -----------------------------------------------------------

CRect CPrefEdZone::DeviceRect(double zoom, int xOrigin, int yOrigin) const
{
    CRect rc;
    return DocToDeviceRect(rc, m_position.x - xOrigin, m_position.y - yOrigin,
                           m_position.x + m_size.cx - xOrigin, m_position.y + m_size.cy - yOrigin,
                           zoom);
}

CRect CPrefEdZone::ButtonRect(double zoom, int xOrigin, int yOrigin) const
{
    const int bottom = DeviceRect(zoom, xOrigin, yOrigin).bottom;
    // The button spans 75% to 90% of the zone's width, so it widens with the zoom, while its
    // height stays 12 pixels, starting 3 below the zone. A zone at x 0 and 1000 units wide has its
    // button from 750 to 900.
    return CRect(DocToDevice(m_position.x + 0.75 * m_size.cx - xOrigin, zoom), bottom + 3,
                 DocToDevice(m_position.x + 0.9 * m_size.cx - xOrigin, zoom), bottom + 15);
}

void CPrefEdZone::Draw(CDC* pDC, double zoom, int xOrigin, int yOrigin) const
{
    const CRect rc = DeviceRect(zoom, xOrigin, yOrigin);
    // Draw only reads the state; moving it from 0 to 1 is left to the caller.
    if (m_nState == 1) {
        PenOutline(pDC, rc, RGB(0, 0, 0));
    } else {
        // Three nested outlines give the raised look: with rc.left at 100, the face colour lies at
        // 100, the shadow at 99 and black at 98.
        PenOutline(pDC, rc, GetSysColor(COLOR_3DFACE));
        PenOutline(pDC, CRect(rc.left - 2, rc.top - 2, rc.right + 2, rc.bottom + 2), RGB(0, 0, 0));
        PenOutline(pDC, CRect(rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1),
                   GetSysColor(COLOR_3DSHADOW));
    }
    const CRect button = ButtonRect(zoom, xOrigin, yOrigin);
    CBrush face(GetSysColor(COLOR_3DFACE));
    CPen framePen(PS_INSIDEFRAME, 2, GetSysColor(COLOR_3DFACE));
    CBrush* pOldBrush = pDC->SelectObject(&face);
    CPen* pOldPen = pDC->SelectObject(&framePen);
    pDC->Rectangle(button.left + 2, button.top + 2, button.right - 2, button.bottom - 2);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    PenOutline(pDC, button, RGB(0, 0, 0));
    const CRect inner(button.left + 1, button.top + 1, button.right - 1, button.bottom - 1);
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT));
    pOldPen = pDC->SelectObject(&light);
    // The light pen goes up the left side and along the top. The shadow pen then continues from
    // the corner reached, since selecting a pen does not move the current position.
    pDC->MoveTo(inner.left, inner.bottom);
    pDC->LineTo(inner.left, inner.top);
    pDC->LineTo(inner.right, inner.top);
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    // The pen returned here is the light one, so it is dropped; pOldPen still holds the caller's
    // pen for the final restore.
    pDC->SelectObject(&shadow);
    pDC->LineTo(inner.right, inner.bottom);
    pDC->LineTo(inner.left, inner.bottom);
    pDC->SelectObject(pOldPen);
}

int CPrefEdZone::HitTestHandle(int x, int y, double zoom, int xOrigin, int yOrigin) const
{
    const CRect rc = DeviceRect(zoom, xOrigin, yOrigin);
    const BOOL left = Near(x, rc.left), right = Near(x, rc.right);
    const BOOL top = Near(y, rc.top), bottom = Near(y, rc.bottom);
    // Corners come before sides because a point at a corner is near two edges and would otherwise
    // be taken for a side. With rc from (100, 50) to (200, 90), the point (101, 49) is the top
    // left corner and (101, 70) the left side.
    if (left && top)
        return kZoneTopLeft;
    if (left && bottom)
        return kZoneBottomLeft;
    if (right && top)
        return kZoneTopRight;
    if (right && bottom)
        return kZoneBottomRight;
    const BOOL withinY = rc.top <= y && y <= rc.bottom;
    const BOOL withinX = rc.left <= x && x <= rc.right;
    if (left && withinY)
        return kZoneLeft;
    if (right && withinY)
        return kZoneRight;
    if (top && withinX)
        return kZoneTop;
    if (bottom && withinX)
        return kZoneBottom;
    CRect button = ButtonRect(zoom, xOrigin, yOrigin);
    // With the zone's bottom at 90, the button answers for y from 93 to 103, as the bound of 104
    // is excluded. The bottom edge reaches only to 92, so the two never compete.
    button.bottom = rc.bottom + 14;
    if (button.left <= x && x < button.right && button.top <= y && y < button.bottom)
        return kZoneButton;
    return kZoneNone;
}

void CPrefEdZone::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_nState == 0 ? 0 : 1) << DWORD(m_size.cx) << DWORD(m_size.cy)
           << DWORD(m_position.x) << DWORD(m_position.y);
        return;
    }
    ReadFlag(ar, m_nState);
    // Width and height come before x and y, as they were written.
    DWORD v[4] = {};
    ar >> v[0] >> v[1] >> v[2] >> v[3];
    m_size = CSize(int(v[0]), int(v[1]));
    m_position = CPoint(int(v[2]), int(v[3]));
}
