#pragma once
// The tasks that change a document's list of pages: add, remove, move and
// duplicate a page. Tasks made before them name their pages by number, and
// undo runs in reverse order, so by the time such a task runs again the
// list is as it was when it was made. A page taken out of the document
// belongs to the task until it goes back; the task frees it when it is
// dropped while holding it.
#include "undo/CTask.h"
#include "resources/StringIds.h"

#include <vector>

class CPage;

// Shared by the four: the pages current before and after the change, shown
// again by Undo and Do.
class CPageListTask : public CTask {
public:
    ~CPageListTask() override;

protected:
    explicit CPageListTask(CTavixDoc* pDoc);
    // Makes page `number` (1-based) current in the document and its views,
    // and repaints the page tabs.
    static void ShowPage(CTavixDoc* pDoc, int number);
    // The page's record read back: the same objects, guides and format,
    // none shared with the original; null when it cannot be read back.
    static CPage* CopyOfPage(CTavixDoc* pDoc, CPage* pSource);
    // Puts the page at 0-based place `index` of the list.
    static void InsertPageAt(CTavixDoc* pDoc, CPage* pPage, int index);

    int m_nPageBefore;     // current page number before the change
    int m_nPageAfter = -1; // after it; -1 until the first Do
    CPage* m_pHeld = nullptr; // a page out of the document, owned
};

// A new page after page `after` (0-based; -1 at the head), made current.
class CAddPageTask : public CPageListTask {
public:
    CAddPageTask(CTavixDoc* pDoc, int after);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_ADD_PAGE); }

private:
    int m_nAfter0;
};

// Page `index` taken out; the master page comes back as the master page.
class CRemovePageTask : public CPageListTask {
public:
    CRemovePageTask(CTavixDoc* pDoc, int index);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DELETE_PAGE); }

private:
    int m_nIndex;
    CString m_strName;
};

// Page `from` moved after page `after` (-1: to the head); the current page
// stays current.
class CMovePageTask : public CPageListTask {
public:
    CMovePageTask(CTavixDoc* pDoc, int from, int after);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_MOVE_PAGE); }

private:
    // Moves the page at `from` to place `to`, keeping its name (and so the
    // master page) and the current page.
    static void Move(CTavixDoc* pDoc, int from, int to);
    int m_nFrom;
    int m_nTo; // the page's place once moved
};

// A copy of page `source` inserted after page `after`; the copy of the
// master page is an ordinary page. IsValid is FALSE when the page could
// not be copied: the task then changes nothing.
class CDuplicatePageTask : public CPageListTask {
public:
    CDuplicatePageTask(CTavixDoc* pDoc, int after, int source);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DUPLICATE_PAGE); }
    BOOL IsValid() const { return m_bValid; }

private:
    int m_nAfter0;
    BOOL m_bValid = FALSE;
};

// Every page after page number `current` (1-based) taken out in one step;
// undo puts them all back, the master page as the master page.
class CRemovePagesTask : public CTask {
public:
    CRemovePagesTask(CTavixDoc* pDoc, int current);
    ~CRemovePagesTask() override;
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DELETE_PAGE); }

private:
    std::vector<CRemovePageTask*> m_removals; // owned, last page first
};

// Page `index` (0-based) made the master page (bMake), or the master page
// at `index` made an ordinary page again.
class CMasterPageTask : public CTask {
public:
    CMasterPageTask(CTavixDoc* pDoc, int index, BOOL bMake);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(m_bMake ? IDS_MASTER_PAGE_MAKE : IDS_MASTER_PAGE_REMOVE); }

private:
    int m_nIndex;
    BOOL m_bMake;
    CString m_strName; // the page's name before the change
};
