/*
 * Holds one enhanced metafile, taken from a file or an archive, and plays it into the device
 * rectangle it is given. The handle belongs to the object, so each replacement deletes the old
 * one. A null handle is a valid state that draws nothing and is stored as an empty byte block.
 */
#include "pictures/CTvxEmf.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CTvxEmf, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

CTvxEmf::CTvxEmf() = default;

CTvxEmf::~CTvxEmf() { DeleteEnhMetaFile(m_hEmf); }

BOOL CTvxEmf::LoadFile(const CString& path, int cx, int cy)
{
    // The new file is opened before the old metafile is deleted, so a failed load leaves the
    // picture usable.
    HENHMETAFILE hemf = OpenEnhancedMetafile(path);
    if (!hemf)
        return FALSE;
    DeleteEnhMetaFile(m_hEmf);
    m_hEmf = hemf;
    CreateOutline();
    SetInitialSize(cx, cy);
    return TRUE;
}

void CTvxEmf::SetInitialSize(int cx, int cy)
{
    if (cx != 0 || cy != 0) {
        SetBaseRect(CRect(0, 0, cx, cy));
        return;
    }
    // Without a header, or with an empty frame, the default square.
    ENHMETAHEADER header;
    if (!m_hEmf || !GetEnhMetaFileHeader(m_hEmf, sizeof header, &header)) {
        SetFittedSize(0, 0, 0, 0);
        return;
    }
    const RECT& f = header.rclFrame;
    SetFittedSize(f.left, f.top, f.right, f.bottom);
}

void CTvxEmf::Play(CDC* pDC, const CRect& device)
{
    if (m_hEmf)
        PlayEnhMetaFile(pDC, m_hEmf, &device);
}

CDraw* CTvxEmf::Clone()
{
    auto* pCopy = new CTvxEmf;
    CopyMetafilePart(pCopy);
    // A picture without a metafile still clones; only a failed copy of an existing one gives null.
    if (m_hEmf && !(pCopy->m_hEmf = CopyEnhMetaFile(m_hEmf))) {
        delete pCopy;
        return nullptr;
    }
    return pCopy;
}

void CTvxEmf::Serialize(CArchive& ar)
{
    CSimpleDraw::Serialize(ar);
    if (ar.IsStoring()) {
        WriteBaseRect(ar);
        WriteBits(ar, m_hEmf ? m_hEmf->bytes : std::vector<unsigned char>());
        WriteOutline(ar);
        return;
    }
    // Reads in exactly the order written above: rectangle, bytes, outline.
    ReadBaseRect(ar);
    const std::vector<unsigned char> bytes = ReadBits(ar);
    DeleteEnhMetaFile(m_hEmf);
    // Bytes that make no metafile are drawn as nothing.
    m_hEmf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ReadOutline(ar);
    m_nHandleMask = 1;
}
