/*
 * Keeps the ordered page list together with the state that must follow it: the current page and
 * its 1-based number, the page count, the master page and the number of merge fields. Pages belong
 * to the document until RemovePage or RemoveLastPages unlinks them for the caller. InsertPage and
 * RemovePage adjust the merge-field count in opposite directions, so they can undo each other. A
 * merge link is just its strings and may exist without an open data source. Changes to the
 * modified flag pass through SetModifiedFlag, which keeps the title's mark in step.
 */
#include "document/CTavixDoc.h"

#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "drawing/CClone.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "resources/StringIds.h"
#include "document/CPageViewLink.h"
#include "document/CUserServices.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CTavixDoc, CDocumentWithUndo)

namespace {


} // namespace

CTavixDoc::~CTavixDoc()
{
    // Tasks refer to the pages' objects and may own some of them: they go
    // while the pages are still whole.
    m_taskStack.RemoveAll();
    delete m_pMergeSource;
    m_pMergeSource = nullptr;
    // Each page is unlinked before it is deleted, so the list never holds a pointer to a dead
    // page.
    while (!m_pages.IsEmpty())
        delete m_pages.RemoveHead();
    // These point into the page list and own nothing.
    m_pCurrentPage = m_pMasterPage = m_pPrintingPage = nullptr;
}

CTavixDoc* CTavixDoc::FromArchive(const CArchive& ar)
{
    CDocument* pDoc = ar.m_pDocument;
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTavixDoc)) ? static_cast<CTavixDoc*>(pDoc)
                                                            : nullptr;
}

CPage* CTavixDoc::GetPage(int n) const
{
    if (n < 0 || n >= m_pages.GetCount())
        return nullptr;
    return m_pages.GetAt(m_pages.FindIndex(n));
}

int CTavixDoc::GetPageNumber(const CPage* pPage) const
{
    int number = 1;
    for (POSITION pos = m_pages.GetHeadPosition(); pos; ++number)
        if (m_pages.GetNext(pos) == pPage)
            return number;
    return -1;
}

void CTavixDoc::SetCurrentPage(CPage* pPage, int bUpdate)
{
    if (pPage == m_pCurrentPage)
        return;
    m_pCurrentPage = pPage;
    if (bUpdate)
        UpdateAllViews(nullptr);
}

void CTavixDoc::GoToPage(int n)
{
    // SetCurrentPage leaves the number alone, so it is set first and is already right when the
    // views are updated.
    m_nCurrentPage = n + 1;
    SetCurrentPage(GetPage(n), TRUE);
    if (m_nMergeFields != 0 && m_pCurrentPage)
        m_pCurrentPage->UpdateFields();
}

CPage* CTavixDoc::InsertPage(int index, CPage* pPage)
{
    const int count = GetPageCount();
    // Also true for an index outside the list, which the next test rejects before a page is
    // created or linked. With 3 pages, 0 to 2 insert after that page, -2 and 3 append, and 4 or -3
    // throws.
    const bool after = index != -1 && index != -2 && index != count;
    if (after && (index < 0 || index >= count))
        AfxThrowInvalidArgException();
    const bool given = pPage != nullptr;
    if (!given) {
        pPage = new CPage;
        pPage->ApplyPrinterSetup();
    }
    pPage->m_pDocument = this;
    int position = count;
    if (index == -1) {
        m_pages.AddHead(pPage);
        position = 0;
    } else if (!after) {
        m_pages.AddTail(pPage);
    } else {
        CPage* pPrevious = GetPage(index);
        m_pages.InsertAfter(m_pages.FindIndex(index), pPage);
        position = index + 1;
        // A new page takes the paper of the page before it in place of the printer's; a page
        // handed in keeps its own.
        if (!given)
            pPage->TakePaperOf(*pPrevious);
    }
    // The master page's text zones keep one text per page.
    if (m_pMasterPage)
        m_pMasterPage->InsertPageText(position, given);
    // Every page brings its fields into the count, wherever it goes, so that
    // removing it and putting it back leaves the count as it was.
    if (given && HasMergeLink())
        AdjustMergeFieldCount(pPage->GetMergeFieldCount());
    // The number given to the format is the page count after insertion, not the position: a
    // nameless page put before three others gets 4.
    if (pPage->GetName()[0] == '\0') {
        CString format, name;
        format.LoadString(IDS_DEFAULT_PAGE_NAME);
        name.Format(format, int(m_pages.GetCount()));
        pPage->SetName(name);
    }
    m_nPageCount = GetPageCount();
    SetModifiedFlag(TRUE);
    return pPage;
}

CPage* CTavixDoc::RemovePage(int n)
{
    // A document keeps at least one page, so the caller must expect null here.
    if (m_pages.GetCount() <= 1)
        return nullptr;
    POSITION at = m_pages.FindIndex(n);
    if (!at)
        AfxThrowInvalidArgException();
    CPage* pPage = m_pages.GetAt(at);
    if (HasMergeLink())
        AdjustMergeFieldCount(-pPage->GetMergeFieldCount());
    // Read before the page is unlinked, since the comparison below needs the index in the old
    // list.
    const int current = GetCurrentPageIndex();
    m_pages.RemoveAt(at);
    if (pPage == m_pMasterPage)
        m_pMasterPage = nullptr;
    else if (m_pMasterPage)
        m_pMasterPage->TakePageText(n);
    // The current page stays, but its number drops when an earlier page goes: with page 3 current,
    // removing index 0 makes it page 2.
    if (pPage != m_pCurrentPage) {
        if (n < current)
            --m_nCurrentPage;
    } else {
        // The page before the removed one becomes current; for the first page it is the one that
        // followed, now at index 0.
        const int next = n >= 1 ? n - 1 : 0;
        m_pCurrentPage = GetPage(next);
        m_nCurrentPage = next + 1;
        UpdateAllViews(nullptr);
    }
    SetModifiedFlag(TRUE);
    m_nPageCount = GetPageCount();
    return pPage;
}

void CTavixDoc::RemoveLastPages(int count)
{
    // Unlike RemovePage, this can empty the list, and it leaves the merge-field count and the
    // modified flag to the caller.
    for (int i = 0; i < count && !m_pages.IsEmpty(); ++i) {
        CPage* pPage = m_pages.RemoveTail();
        if (pPage == m_pMasterPage)
            m_pMasterPage = nullptr;
    }
    m_nPageCount = GetPageCount();
    // With page 5 of 6 current, removing 2 leaves 4 pages and moves to index 3, the new last page.
    if (m_nCurrentPage > m_nPageCount && m_nPageCount > 0)
        GoToPage(m_nPageCount - 1);
}

int CTavixDoc::GetUsedPageCount() const
{
    // The last non-empty page decides, so empty pages before it count: objects on pages 1 and 3 of
    // 5 give 3.
    int used = 0, number = 1;
    for (POSITION pos = m_pages.GetHeadPosition(); pos; ++number)
        if (m_pages.GetNext(pos)->GetChildCount() > 0)
            used = number;
    return used;
}

const char* CTavixDoc::GetPageName(int n) const
{
    if (m_pages.IsEmpty())
        return "";
    // A negative index gives the last page too.
    const CPage* pPage = n >= 0 && n < GetPageCount() ? GetPage(n) : m_pages.GetTail();
    return pPage->GetName();
}

void CTavixDoc::SetPageName(int n, const char* name)
{
    if (m_pages.IsEmpty())
        return;
    CPage* pPage = n >= 0 && n < GetPageCount() ? GetPage(n) : m_pages.GetTail();
    const CString text(name ? name : "");
    pPage->SetName(text);
    const int mark = text.Find(kMasterMark);
    // For "Card@MASTER" the mark is at 4: the page keeps the full name and the former master is
    // renamed "Card".
    if (mark >= 0) {
        if (m_pMasterPage)
            m_pMasterPage->SetName(text.Left(mark));
        m_pMasterPage = pPage;
    }
    SetModifiedFlag(TRUE);
}

int CTavixDoc::GetPrintedPageNumber(const CPage* pPage) const
{
    if (!m_pMasterPage)
        return GetPageNumber(pPage);
    if (pPage == m_pMasterPage)
        return 0;
    // The master page takes no number, so pages after it count one less than their place in the
    // list; the master itself answered 0 above.
    int number = 0;
    bool found = false;
    for (POSITION pos = m_pages.GetHeadPosition(); pos && !found;) {
        const CPage* p = m_pages.GetNext(pos);
        if (p != m_pMasterPage)
            ++number;
        found = p == pPage;
    }
    if (!found)
        return -1;
    const int numbering = m_pMasterPage->m_nConstructionKind;
    // The low byte is an offset to the number: with 0x0305, page 2 becomes 7. The bits above it
    // are the factor that GetPrintedPageCount uses.
    if (m_pMasterPage->m_bPrinting == 1 && numbering >= 0)
        number += numbering & 0xFF;
    return number;
}

int CTavixDoc::GetPrintedPageCount() const
{
    const int numbering = m_pMasterPage ? m_pMasterPage->m_nConstructionKind : -1;
    if (!m_pMergeSource || !m_pMasterPage || m_pMasterPage->m_bPrinting != 1 || numbering < 0)
        return m_nPageCount;
    // The master page is left out of the multiplication: 5 pages with 0x0305 give 4 * 3 + 1 = 13.
    return (m_nPageCount - 1) * (numbering >> 8) + 1;
}

CDraw* CTavixDoc::FindObjectByText(const CString& text) const
{
    // All pages are searched in mode 0 before mode 1 begins, so an exact name on the last page
    // wins over a prefix on the first.
    for (int mode = 0; mode <= 1; ++mode)
        for (POSITION pos = m_pages.GetHeadPosition(); pos;)
            if (CDraw* pFound = m_pages.GetNext(pos)->FindByName(text, mode))
                return pFound;
    return nullptr;
}

void CTavixDoc::ClearDataSource()
{
    m_strMergePath.Empty();
    m_strMergeTable.Empty();
    m_strMergeConnect.Empty();
    m_nMergeFields = 0;
}

void CTavixDoc::DetachMergeSource()
{
    m_strMergePath.Empty();
    m_strMergeTable.Empty();
    m_strMergeConnect.Empty();
    // The field count is reset only together with an open source; a link without one loses just
    // its strings.
    if (m_pMergeSource) {
        m_nMergeFields = 0;
        delete m_pMergeSource;
        m_pMergeSource = nullptr;
        UserServices().ShowMergeBar(FALSE);
    }
}

void CTavixDoc::ApplyPageFormat(const PageSetup& setup, int flags, BOOL bAllPages)
{
    if (bAllPages) {
        for (POSITION pos = m_pages.GetHeadPosition(); pos;)
            m_pages.GetNext(pos)->SetPageFormat(setup, flags, 0);
    } else if (m_pCurrentPage) {
        m_pCurrentPage->SetPageFormat(setup, flags, 0);
    }
    SetModifiedFlag(TRUE);
}

void CTavixDoc::AdjustMergeFieldCount(int delta)
{
    // A count of 2 with a delta of -3 ends at 0, not at -1.
    m_nMergeFields = std::max(0, m_nMergeFields + delta);
}

BOOL CTavixDoc::FindMergeDataFile(const CString& connect, const CString& path,
                                  const CString& table)
{
    CString file = path;
    if (connect.Find("Text;") >= 0) {
        CString name = table;
        // Only the last '#' stands for the dot: "a#b#csv" becomes "a#b.csv". No separator is added
        // between path and name, so the path of a text source must end with one.
        const int hash = name.ReverseFind('#');
        if (hash >= 0)
            name.SetAt(hash, '.');
        file += name;
    }
    return !file.IsEmpty() && QFileInfo::exists(file.ToQString());
}

int CTavixDoc::GetRecentColors(COLORREF* colors) const
{
    // The caller's array must have room for kRecentColors entries, as all of them are copied,
    // empty slots included.
    std::memcpy(colors, m_recentColors, sizeof m_recentColors);
    return kRecentColors;
}

// A colour already in the list keeps its place; a new one goes to the front and pushes the oldest
// out.
void CTavixDoc::AddRecentColor(COLORREF color)
{
    for (COLORREF c : m_recentColors)
        if (c == color)
            return;
    std::memmove(m_recentColors + 1, m_recentColors, sizeof(COLORREF) * (kRecentColors - 1));
    m_recentColors[0] = color;
}

void CTavixDoc::SetModifiedFlag(BOOL bModified)
{
    // Compared as bool because a BOOL may be any non-zero value. Leaving here when nothing changes
    // also spares the title a check at each edit.
    if (bool(bModified) == bool(IsModified()))
        return;
    CDocumentWithUndo::SetModifiedFlag(bModified);
    UpdateTitleModifiedMark(bModified, TRUE);
}

CString CTavixDoc::GetTitleWithoutMark() const
{
    CString title = m_strTitle;
    if (title.Right(2) == " *")
        title = title.Left(title.GetLength() - 2);
    return title;
}

void CTavixDoc::UpdateTitleModifiedMark(BOOL bModified, BOOL bUseSetter)
{
    // The mark is the title's last two characters: a '*' in a file's name
    // is the name's own.
    const bool marked = m_strTitle.Right(2) == " *";
    CString title = m_strTitle;
    if (bModified && !marked)
        title += " *";
    else if (!bModified && marked)
        title = GetTitleWithoutMark();
    // An unchanged title is not set again, so SetTitle runs only when the mark comes or goes.
    if (title == m_strTitle)
        return;
    if (bUseSetter)
        SetTitle(title);
    else
        m_strTitle = title;
}

void CTavixDoc::DeleteContents() { CDocumentWithUndo::DeleteContents(); }

void UpdateViewFlagsFromFirstPage(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc ? pDoc->GetPage(0) : nullptr;
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    if (!pView)
        return;
    // Guides of either direction are shown: a page whose guides are all
    // vertical would otherwise open with them hidden and not snapping.
    if (pPage->GetFirstHorzGuidePosition() || pPage->GetFirstVertGuidePosition())
        pView->SetAlignTargets((pView->GetAlignTargets() & ~2) | 4);
    // Bit 4 set for the guides survives this step. Starting from 2, guides and a grid of another
    // size than the page give 4 and then 12; a non-zero m_nOptionB makes it 28.
    if (!(pPage->m_grid.m_size == pPage->m_pageSize))
        pView->SetAlignTargets((pView->GetAlignTargets() & ~2) | 8);
    if (pPage->m_grid.m_nOptionB != 0)
        pView->SetAlignTargets(pView->GetAlignTargets() | 16);
}

void CTavixDoc::ReplaceObject(CDraw* pOld, CDraw* pNew)
{
    // Without a parent there is no place to take over, and pNew is left untouched.
    CComplexDraw* pParent = CComplexDraw::AsComplex(pOld ? pOld->GetParent() : nullptr);
    if (!pParent || !pNew || pNew == pOld)
        return;
    // The new object gets a clone wherever the old one had one.
    POSITION pos;
    pOld->GetFirstClonePosition(pos);
    while (pos) {
        CClone* pOldClone = pOld->GetNextClone(pos);
        CComplexDraw* pHolder = CComplexDraw::AsComplex(pOldClone->GetParent());
        if (!pHolder)
            continue;
        POINT at;
        pHolder->GetDirectChildOffset(&at, pOldClone);
        // The neighbour is looked up before the new clone goes in at the head; InsertChildAfter
        // then uses it to give the clone the old one's stacking place.
        CDraw* pBefore = pHolder->GetChildBefore(pOldClone);
        auto* pClone = new CClone;
        pClone->SetSource(pNew);
        pNew->AddClone(pClone);
        pHolder->AddOffsetsHead(&at);
        pHolder->AddChildHead(at.x, at.y, pClone);
        pClone->SetParent(pHolder);
        pHolder->InsertChildAfter(pClone, pBefore);
    }
    pNew->SetInternalName(pOld->GetInternalName());
    TextWrap wrap, previous;
    pOld->GetWrap(&wrap);
    pNew->ExchangeTextWrap(&previous, wrap);
    // Offset and neighbour must be read while pOld is still a child: RemoveChild below takes it
    // out and deletes it, so nothing may be asked of it afterwards.
    POINT at;
    pParent->GetDirectChildOffset(&at, pOld);
    CDraw* pBefore = pParent->GetChildBefore(pOld);
    pOld->OnRemovedFromPage();
    pParent->RemoveChild(pOld, 1);
    pParent->AddOffsetsHead(&at);
    pParent->AddChildHead(at.x, at.y, pNew);
    pNew->SetParent(pParent);
    pNew->ReflowWrappedTexts();
    pParent->InsertChildAfter(pNew, pBefore);
}

