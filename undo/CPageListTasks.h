#pragma once
// The tasks that change a document's list of pages: add, remove, move and
// duplicate a page, remove the pages after the current one, and make a page
// the master page or an ordinary page again. Tasks made before them name
// their pages by number, and undo runs in reverse order, so by the time such
// a task runs again the list is as it was when it was made. A page taken out
// of the document belongs to the task until it goes back; the task frees it
// when it is dropped while holding it.
#include "platform/afx/CString.h"
#include "resources/StringIds.h"
#include "undo/CTask.h"

#include <vector>

class CPage;
class CPageTabsLink;

// Shared by the four that the page-tab strip builds: the pages current
// before and after the change, shown again by Undo and Do, and the strip
// (not owned; null when the change came from elsewhere).
class CPageListTask : public CTask {
public:
    ~CPageListTask() override;

protected:
    CPageListTask(CTavixDoc* pDoc, CPageTabsLink* pTabs);
    // Makes page `number` (1-based) current in the document and its views,
    // and repaints the page tabs with its tab active.
    void ShowPage(CTavixDoc* pDoc, int number) const;

    CPageTabsLink* m_pTabs;
    int m_nPageBefore;     // current page number before the change
    int m_nPageAfter = -1; // after it; -1 until the first Do
    CPage* m_pHeld = nullptr; // a page out of the document, owned
};

// A new page after page `after` (0-based; -1 at the head), made current.
// Undone, the page is kept, and a redo puts the same page back: tasks done
// after it may hold that page.
class CAddPageTask : public CPageListTask {
public:
    CAddPageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int after);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_ADD_PAGE); }

private:
    int m_nAfter0;
};

// Page `index` taken out; the master page comes back as the master page.
class CRemovePageTask : public CPageListTask {
public:
    CRemovePageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int index);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DELETE_PAGE); }

private:
    int m_nIndex;
    CString m_strName;
};

// Page `from` moved after page `after` (-1: to the head); the moved page
// becomes current, in its new place by Do and its old one by Undo.
class CMovePageTask : public CPageListTask {
public:
    CMovePageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int from, int after);
    void Do(CTavixDoc* pDoc) override { Move(pDoc, m_nFrom, m_nTo); }
    void Undo(CTavixDoc* pDoc) override { Move(pDoc, m_nTo, m_nFrom); }
    const char* GetName() override { return LoadName(IDS_UNDO_MOVE_PAGE); }

private:
    // Moves the page at `from` to place `to`, keeping its name (and so the
    // master page).
    void Move(CTavixDoc* pDoc, int from, int to) const;
    int m_nFrom;
    int m_nTo; // the page's place once moved
};

// A copy of page `source` (-1: page `after`) inserted after page `after`;
// the copy of the master page is an ordinary page, and the current page
// stays current. IsValid is FALSE when the page could not be copied: the
// task then changes nothing.
class CDuplicatePageTask : public CPageListTask {
public:
    CDuplicatePageTask(CTavixDoc* pDoc, CPageTabsLink* pTabs, int after, int source);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DUPLICATE_PAGE); }
    BOOL IsValid() const { return m_bValid; }

private:
    int m_nAfter0;
    BOOL m_bValid = FALSE;
};

// Every page from index `first` to the last taken out in one step; undo
// puts them all back in order, the master page as the master page.
class CRemovePagesTask : public CTask {
public:
    CRemovePagesTask(CTavixDoc* pDoc, int first);
    ~CRemovePagesTask() override;
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DELETE_PAGES); }

private:
    int m_nFirst;
    std::vector<CPage*> m_pages; // list order
    std::vector<CString> m_names;
    BOOL m_bOwnsPages = FALSE;
};

// Page `index` (0-based) made the master page (bMake), or the document's
// master page made an ordinary page again (!bMake); undo runs the other way.
class CMasterPageTask : public CTask {
public:
    CMasterPageTask(CTavixDoc* pDoc, int index, BOOL bMake);
    void Do(CTavixDoc* pDoc) override { m_bMake ? Make(pDoc) : Unmake(pDoc); }
    void Undo(CTavixDoc* pDoc) override { m_bMake ? Unmake(pDoc) : Make(pDoc); }
    const char* GetName() override { return LoadName(m_bMake ? IDS_MASTER_PAGE_MAKE : IDS_MASTER_PAGE_REMOVE); }

private:
    void Make(CTavixDoc* pDoc) const;
    void Unmake(CTavixDoc* pDoc) const;
    int m_nIndex;
    BOOL m_bMake;
};
