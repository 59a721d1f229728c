/*
 * Holds one Windows metafile with the extent, units per inch and origin from its file, and plays
 * it with that extent. Loading fills these fields first, then builds the outline and derives the
 * size from them. The archive record carries the same fields ahead of the metafile bytes, so
 * writing and reading must keep one order.
 */
#include "pictures/CTvxWmf.h"

#include "document/CUserServices.h"
#include "drawing/CComplexDraw.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

IMPLEMENT_SERIAL(CTvxWmf, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

static_assert(IDS_METAFILE_PLACEABLE == METAFILE_BAD_PLACEABLE && IDS_METAFILE_HEADER == METAFILE_BAD_HEADER &&
                  IDS_METAFILE_MEMORY == METAFILE_NO_MEMORY && IDS_METAFILE_LOCK == METAFILE_NO_LOCK,
              "the reader answers the ids of the messages shown");

namespace {

constexpr double kDocUnitsPerInch = 2540000.0;
// Versions before this one stored no outline.
constexpr int kOutlineVersion = 6;

} // namespace

CTvxWmf::CTvxWmf() = default;

CTvxWmf::~CTvxWmf() { DeleteMetaFile(m_hWmf); }

BOOL CTvxWmf::LoadFile(const CString& path, int cx, int cy)
{
    int width = 0, height = 0, inch = 0;
    POINT origin;
    UINT message = 0;
    HMETAFILE hmf = ReadPlaceableMetafile(path, &width, &height, &inch, &origin, &message);
    if (!hmf) {
        // The reader may fail without a message id; the load then returns FALSE without showing
        // anything.
        if (message)
            Frame()->ShowMessage(message, MB_ICONSTOP);
        return FALSE;
    }
    // The old metafile is given up only after the new one has been read, together with the fields
    // that describe it.
    DeleteMetaFile(m_hWmf);
    m_hWmf = hmf;
    m_cxExtent = width;
    m_cyExtent = height;
    m_nUnitsPerInch = inch;
    m_origin = origin;
    CreateOutline();
    // The natural size is the extent divided by units per inch, in document units: 2880 units at
    // 1440 per inch make 2 inches, or 5080000.
    SetInitialSize(cx, cy, TruncLength(width * kDocUnitsPerInch / inch), TruncLength(height * kDocUnitsPerInch / inch));
    return TRUE;
}

void CTvxWmf::SetInitialSize(int cx, int cy, int naturalWidth, int naturalHeight)
{
    // One non-zero value is enough for the given size to be used as it stands, even if the other
    // is 0.
    if (cx != 0 || cy != 0) {
        SetBaseRect(CRect(0, 0, cx, cy));
        return;
    }
    SetFittedSize(0, 0, naturalWidth, naturalHeight);
}

void CTvxWmf::Play(CDC* pDC, const CRect& device)
{
    if (m_hWmf)
        PlayMetaFile(pDC, m_hWmf, &device, SIZE{m_cxExtent, m_cyExtent});
}

CDraw* CTvxWmf::Clone()
{
    auto* pCopy = new CTvxWmf;
    CopyMetafilePart(pCopy);
    pCopy->m_cxExtent = m_cxExtent;
    pCopy->m_cyExtent = m_cyExtent;
    pCopy->m_nUnitsPerInch = m_nUnitsPerInch;
    pCopy->m_origin = m_origin;
    if (m_hWmf && !(pCopy->m_hWmf = CopyMetaFile(m_hWmf))) {
        delete pCopy;
        return nullptr;
    }
    if (m_pOutline)
        pCopy->SetOutline(static_cast<CComplexDraw*>(m_pOutline->Clone()));
    return pCopy;
}

void CTvxWmf::Serialize(CArchive& ar)
{
    CSimpleDraw::Serialize(ar);
    if (ar.IsStoring()) {
        WriteBaseRect(ar);
        ar << LONG(m_cxExtent) << LONG(m_cyExtent) << LONG(m_nUnitsPerInch) << LONG(m_origin.x)
           << LONG(m_origin.y);
        WriteBits(ar, m_hWmf ? m_hWmf->bytes : std::vector<unsigned char>());
        WriteOutline(ar);
        return;
    }
    ReadBaseRect(ar);
    // The values pass through LONG variables so that the stored width stays 32 bits, as in the
    // writing branch.
    LONG cx, cy, inch, ox, oy;
    ar >> cx >> cy >> inch >> ox >> oy;
    m_cxExtent = cx;
    m_cyExtent = cy;
    m_nUnitsPerInch = inch;
    m_origin = POINT{ox, oy};
    const std::vector<unsigned char> bytes = ReadBits(ar);
    DeleteMetaFile(m_hWmf);
    // Bytes that make no metafile are drawn as nothing.
    m_hWmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    // Reading an outline from an older record would consume bytes that belong to whatever follows
    // it. Clearing the outline also drops one left from before the read.
    if (GetFormatVersion() >= kOutlineVersion)
        ReadOutline(ar);
    else
        SetOutline(nullptr);
    m_nHandleMask = 1;
}
