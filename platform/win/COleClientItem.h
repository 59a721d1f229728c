#pragma once
// The framework's OLE client item, as far as a platform without OLE allows:
// no server can run, so the item keeps its native data as opaque bytes,
// written back unchanged, and has no presentation of its own to draw. Its
// extent and drawing aspect are kept so that the program's sizing rules
// still hold.
//
// Record: the native data's byte count (32 bits) then the bytes. A count
// beyond the archive's end is a damaged file (CArchiveException::endOfFile);
// the bytes are read as they arrive, never allocated from the count alone.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

#include <vector>

class CArchive;
class CDC;
class CDocument;

// Drawing aspects.
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD DVASPECT_ICON = 4;

class COleClientItem : public CObject {
    DECLARE_DYNAMIC(COleClientItem)
public:
    // Item states.
    enum ItemState { emptyState, loadedState, openState, activeState, activeUIState };

    explicit COleClientItem(CDocument* pContainerDoc = nullptr);
    ~COleClientItem() override;

    void Serialize(CArchive& ar) override;

    CDocument* GetDocument() const { return m_pDocument; }
    ItemState GetItemState() const { return m_nItemState; }
    DWORD GetDrawAspect() const { return m_nDrawAspect; }
    void SetDrawAspect(DWORD aspect) { m_nDrawAspect = aspect; }
    // No server runs here.
    BOOL IsRunning() const { return FALSE; }
    // HIMETRIC units; FALSE while the item has none.
    BOOL GetCachedExtent(SIZE* pSize, DWORD aspect = DVASPECT_CONTENT) const;
    BOOL SetExtent(const CSize& size, DWORD aspect = DVASPECT_CONTENT);
    // Draws the item's presentation; FALSE when there is none to draw.
    BOOL Draw(CDC* pDC, const RECT* lpBounds, DWORD aspect = DVASPECT_CONTENT);
    // A copy of another item's data, as a server would clone it.
    BOOL CreateCloneFrom(const COleClientItem* pSrcItem);
    // Releases the item; with bAutoDelete it is destroyed.
    void Delete(BOOL bAutoDelete = TRUE);

    const std::vector<BYTE>& GetNativeData() const { return m_native; }

protected:
    CDocument* m_pDocument = nullptr; // not owned
    ItemState m_nItemState = emptyState;
    DWORD m_nDrawAspect = DVASPECT_CONTENT;
    CSize m_extent;
    BOOL m_bHasExtent = FALSE;
    std::vector<BYTE> m_native;
};
