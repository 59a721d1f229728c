#include "drawing/CArrow.h"

#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"

#include <utility>

IMPLEMENT_SERIAL(CArrow, CComplexDraw, VERSIONABLE_SCHEMA | 10)

CArrow::~CArrow() { delete m_pHead; }

void CArrow::Create(const POINT*, int, int kind, int width, COLORREF lineColor,
                    COLORREF secondColor, int rop)
{
    m_settings.m_fillColor = lineColor;
    m_settings.m_secondColor = secondColor;
    m_settings.m_rop = rop;
    m_nKind = kind;
    m_nWidth = width;
}

void CArrow::SetColors(COLORREF fill, COLORREF second)
{
    CComplexDraw::SetColors(fill, second);
}

BOOL CArrow::HasSeveralChildren() { return FALSE; }

// Style number (the kind folded onto 0-5), width, shape, head surface and
// the points of two polygons.
void CArrow::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring()) {
        const int style = m_nKind > 5 ? m_nKind - 5 : m_nKind;
        ar << DWORD(style) << DWORD(m_nWidth) << DWORD(m_nShape);
        // A head not built yet goes as an empty surface, so the record
        // always holds one.
        CSurface empty;
        ar.WriteUnsharedObject(m_pHead ? m_pHead : &empty);
        for (const auto& polygon : m_head)
            for (const POINT& p : polygon)
                ar << LONG(p.x) << LONG(p.y);
        return;
    }
    DWORD style, width, shape;
    ar >> style >> width >> shape;
    m_nWidth = int(width);
    m_nShape = int(shape);
    delete std::exchange(m_pHead, nullptr);
    m_pHead = static_cast<CSurface*>(ar.ReadUnsharedObject(RUNTIME_CLASS(CSurface)));
    m_pHead->SetParent(this);
    for (auto& polygon : m_head)
        for (POINT& p : polygon) {
            LONG x, y;
            ar >> x >> y;
            p = POINT{x, y};
        }
    if (style <= 5)
        m_nKind = int(style);
    else if (style >= 7 && style <= 11)
        m_nKind = int(style) - 1;
}
