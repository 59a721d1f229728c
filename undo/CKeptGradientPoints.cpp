#include "undo/CKeptGradientPoints.h"

#include "drawing/CComplexDraw.h"
#include "drawing/CSettings.h"

namespace {

// The object's own point, not the one a composite or a clone answers for it.
CPoint OwnGradientPoint(CDraw* pObject)
{
    CSettings settings;
    pObject->CDraw::GetSettings(&settings);
    return settings.m_gradientPoint;
}

// A line's children are the pieces of its outline, made again with it.
template <class Fn>
void ForEachInside(CDraw* pObject, Fn fn)
{
    if (pObject->IsLine())
        return;
    if (CComplexDraw* pComplex = CComplexDraw::AsComplex(pObject))
        for (POSITION pos = pComplex->GetFirstChildPosition(nullptr); pos;)
            fn(pComplex->GetNextChild(&pos));
}

} // namespace

void CKeptGradientPoints::Keep(CDraw* pObject)
{
    if (!pObject)
        return;
    m_kept.push_back(pObject);
    Collect(pObject);
}

void CKeptGradientPoints::Clear()
{
    m_kept.clear();
    m_points.clear();
}

void CKeptGradientPoints::Collect(CDraw* pObject)
{
    m_points[pObject] = OwnGradientPoint(pObject);
    ForEachInside(pObject, [this](CDraw* p) { Collect(p); });
}

void CKeptGradientPoints::Restore()
{
    for (CDraw* pObject : m_kept)
        PutBack(pObject);
}

// Only objects still found inside the kept ones are touched.
void CKeptGradientPoints::PutBack(CDraw* pObject)
{
    const auto it = m_points.find(pObject);
    if (it != m_points.end() && OwnGradientPoint(pObject) != it->second)
        SetOwnGradientPoint(pObject, it->second);
    ForEachInside(pObject, [this](CDraw* p) { PutBack(p); });
}

void CKeptGradientPoints::SetOwnGradientPoint(CDraw* pObject, CPoint at)
{
    if (pObject->IsLine()) {
        CSettings settings;
        pObject->CDraw::GetSettings(&settings);
        settings.m_gradientPoint = at;
        pObject->ApplySettings(settings, 18, FALSE);
    }
    pObject->CDraw::SetGradientPoint(at.x, at.y);
}
