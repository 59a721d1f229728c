/*
 * Keeps an embedded object's native data as bytes, together with its extent, drawing aspect and
 * state. Serialize stores or loads only the bytes. Loading leaves the extent and aspect as they
 * were, while CreateCloneFrom copies them along with the bytes and the state.
 */
#include "platform/win/COleClientItem.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COleClientItem, CObject)

COleClientItem::COleClientItem(CDocument* pContainerDoc) : m_pDocument(pContainerDoc) {}

COleClientItem::~COleClientItem() = default;

void COleClientItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_native.size());
        if (!m_native.empty())
            ar.Write(m_native.data(), UINT(m_native.size()));
        return;
    }
    DWORD count = 0;
    ar >> count;
    std::vector<BYTE> native;
    BYTE chunk[65536];
    while (native.size() < count) {
        // A count of 150000, for example, is read as 65536, 65536 and 18928 bytes.
        const UINT step = UINT(std::min<size_t>(count - native.size(), sizeof chunk));
        if (ar.Read(chunk, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        native.insert(native.end(), chunk, chunk + step);
    }
    // Replaced only once all the bytes have arrived, so a short archive leaves the old data in
    // place.
    m_native = std::move(native);
    m_nItemState = loadedState;
}

BOOL COleClientItem::GetCachedExtent(SIZE* pSize, DWORD) const
{
    if (!m_bHasExtent)
        return FALSE;
    *pSize = m_extent;
    return TRUE;
}

BOOL COleClientItem::SetExtent(const CSize& size, DWORD)
{
    m_extent = size;
    m_bHasExtent = TRUE;
    return TRUE;
}

BOOL COleClientItem::Draw(CDC*, const RECT*, DWORD) { return FALSE; }

BOOL COleClientItem::CreateCloneFrom(const COleClientItem* pSrcItem)
{
    if (!pSrcItem)
        return FALSE;
    m_native = pSrcItem->m_native;
    m_extent = pSrcItem->m_extent;
    m_bHasExtent = pSrcItem->m_bHasExtent;
    m_nDrawAspect = pSrcItem->m_nDrawAspect;
    m_nItemState = pSrcItem->m_nItemState;
    return TRUE;
}

void COleClientItem::Delete(BOOL bAutoDelete)
{
    m_native.clear();
    m_nItemState = emptyState;
    // Needs an item made with new, and callers must not touch it afterwards.
    if (bAutoDelete)
        delete this;
}
