// The picture object's record: the frame geometry and the picture, the
// linked-picture conventions of older names, and the merge placeholder.
#include "pictures/CTvxBmp.h"

#include "data/CMergeDataSource.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/ContentKinds.h"
#include "platform/afx/CArchive.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

constexpr char kLinkMark = '\xA3';      // the linked-picture mark in a name
constexpr int kPictureRecordVersion = 10;
constexpr int kLinkedMaxDpi = 200;

void WriteRect(CArchive& ar, const CRect& r)
{
    ar << LONG(r.left) << LONG(r.top) << LONG(r.right) << LONG(r.bottom);
}

CRect ReadRect(CArchive& ar)
{
    LONG l, t, r, b;
    ar >> l >> t >> r >> b;
    return CRect(l, t, r, b);
}

bool IsDigits(const CString& s, int from, int count)
{
    if (from + count > s.GetLength())
        return false;
    for (int i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

} // namespace

// The "X" code of a linked picture's name: "XW" white transparent, "XB"
// black, "X" with a digit and three digits a fade of that kind and value.
// An "X" after a "MONOX" does not count; anything else is no code.
void ApplyPictureNameCode(CDIB& dib, const CString& name)
{
    const int x = name.Find('X');
    if (x < 0)
        return;
    const int mono = name.Find("MONOX");
    if (mono >= 0 && x >= mono)
        return;
    if (x + 1 >= name.GetLength())
        return;
    const char c = name[x + 1];
    if (c == 'W')
        dib.SetTransparentColor(RGB(255, 255, 255));
    else if (c == 'B')
        dib.SetTransparentColor(RGB(0, 0, 0));
    else if (IsDigits(name, x + 1, 4))
        dib.SetShapeTransparency(std::atoi(name.Mid(x + 2, 3)), c - '0', 1);
}

bool CTvxBmp::ShowsMergeRecord(CArchive& ar)
{
    if (m_strName.IsEmpty() || BYTE(m_strName[0]) != kFieldMark)
        return false;
    CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    if (!pDoc) {
        CPage* pPage = GetPage();
        pDoc = pPage ? pPage->m_pDocument : nullptr;
    }
    const CMergeDataSource* pSource = pDoc ? pDoc->GetMergeSource() : nullptr;
    return pDoc && pDoc->HasMergeLink() && pSource && pSource->m_nDisplayMode == 2;
}

void CTvxBmp::WritePicture(CArchive& ar)
{
    // A merge record's picture never goes into the file: the placeholder
    // is written from a copy of the object, which itself is never touched.
    CString placeholder;
    if (ShowsMergeRecord(ar) &&
        AppState().ResolveResourcePath(placeholder, nullptr, "notfound.jpg", kResProgramFolder, kFindCachedOnly)) {
        CTvxBmp copy;
        m_dib.CopyTo(&copy.m_dib);
        copy.SetFrameRect(m_rcBase);
        copy.CopyTransforms(m_transforms);
        if (copy.LoadImageFile(placeholder, 0)) {
            copy.m_dib.Serialize(ar, kPictureRecordVersion);
            return;
        }
    }
    m_dib.Serialize(ar, kPictureRecordVersion);
}

void CTvxBmp::Serialize(CArchive& ar)
{
    CSimpleDraw::Serialize(ar);
    if (ar.IsStoring()) {
        WriteRect(ar, m_rcBase);
        for (const CPoint& p : m_corners)
            ar << LONG(p.x) << LONG(p.y);
        WritePicture(ar);
        return;
    }
    const int v = GetFormatVersion();
    // Records without a base rectangle (or an empty one) take the
    // object's: the geometry is rebuilt from it.
    if (v >= 2)
        m_rcBase = ReadRect(ar);
    if (v < 2 || m_rcBase.IsRectEmpty())
        m_rcBase = m_rect;
    m_dCacheZoom = 0.0;
    if (v >= 5) {
        for (CPoint& p : m_corners) {
            LONG x, y;
            ar >> x >> y;
            p = CPoint(x, y);
        }
        m_dib.m_pOwner = this;
        if (m_strName.Find(kLinkMark) >= 0) {
            m_dib.SerializeLinked(ar, v);
            ApplyPictureNameCode(m_dib, m_strName);
            if (OldFormatLevel(ar) == 0)
                m_strName.Remove(kLinkMark);
            const int dpi = ComputeDPI(FALSE);
            if (dpi > kLinkedMaxDpi)
                m_dib.Scale(double(kLinkedMaxDpi) / dpi, TRUE);
        } else {
            m_dib.Serialize(ar, v);
        }
        if (m_dib.m_bmpOriginal.Width == 0 || m_dib.m_bmpOriginal.Height == 0)
            m_rect.SetRectEmpty();
    } else {
        const CRect r = m_rect;
        m_corners[0] = CPoint(r.left, r.top);
        m_corners[1] = CPoint(r.right, r.top);
        m_corners[2] = CPoint(r.right, r.bottom);
        m_corners[3] = CPoint(r.left, r.bottom);
        m_dib.m_pOwner = this;
        m_dib.ReadOldImage(ar);
    }
    delete std::exchange(m_pExtrusion, nullptr);
    if (HasExtrusion())
        BuildExtrusion(&m_extrusion);
    m_nHandleMask = 15;
}
