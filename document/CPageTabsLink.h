#pragma once
// CPageTabsLink: what the page-list tasks ask of a page-tab strip. The strip
// belongs to a window that may close while the tasks that name it stay in
// the document's history, so a task asks IsAlive before each use.
class CPageTabsLink {
public:
    CPageTabsLink(const CPageTabsLink&) = delete;
    CPageTabsLink& operator=(const CPageTabsLink&) = delete;

    // Makes tab `index` (0-based) the active one and repaints the strip at
    // once, its background erased.
    virtual void ShowActiveTab(int index) = 0;
    // Whether pTabs is a strip that still exists (FALSE for null).
    static bool IsAlive(const CPageTabsLink* pTabs);

protected:
    CPageTabsLink();
    virtual ~CPageTabsLink();
};
