// The page-list tasks: a page added, removed, moved or duplicated, the pages
// after the current one removed, the master page made or unmade, another
// document's pages imported; each put back, with the current page, the
// master page and the page tabs following.
#include "undo/CPageListTasks.h"

#include "document/CPageTabsLink.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CImportQVSFileTask.h"

#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using Strings = std::vector<std::string>;

Strings Names(CTavixDoc& doc)
{
    Strings out;
    for (int i = 0; i < doc.GetPageCount(); ++i)
        out.emplace_back(doc.GetPageName(i));
    return out;
}

// A page-tab strip that keeps its active tab and counts its repaints.
class FakeTabs : public CPageTabsLink {
public:
    void ShowActiveTab(int index) override
    {
        active = index;
        ++repaints;
    }
    int active = -1;
    int repaints = 0;
};

// Harness pages named A, B, C (and more), page `current` shown.
class PageListTask : public UndoHarness {
protected:
    void Name(std::initializer_list<const char*> names)
    {
        int i = 0;
        for (const char* name : names) {
            if (i >= m_doc.GetPageCount())
                m_doc.InsertPage(-2, nullptr);
            m_doc.SetPageName(i++, name);
        }
    }
    int Current() { return m_doc.GetPageNumber(m_doc.m_pCurrentPage); }
    FakeTabs m_tabs;
};

struct PageListRow {
    const char* name; // letters, digits and underscores
    std::function<CTask*(CTavixDoc*, CPageTabsLink*)> make;
    Strings after; // page names; "" for a new page
    int current;   // 1-based, after the task
    bool strip;    // the task repaints the strip it was given
};

class PageListRoundTrip : public PageListTask, public ::testing::WithParamInterface<PageListRow> {};

// Pages A, B, C with B current.
TEST_P(PageListRoundTrip, ChangesTheListAndUndoesIt)
{
    const PageListRow& row = GetParam();
    Name({"A", "B", "C"});
    AddBox(2, 1000, 1000); // the pages differ in their records
    Show(2);
    ExpectRoundTrip([&] { return row.make(&m_doc, &m_tabs); });
    Strings names = Names(m_doc);
    // A new page's default name counts the pages.
    for (size_t i = 0; i < names.size() && i < row.after.size(); ++i)
        if (row.after[i].empty())
            names[i].clear();
    EXPECT_EQ(names, row.after);
    EXPECT_EQ(Current(), row.current);
    EXPECT_EQ(m_view.GetCurrentPage(), m_doc.m_pCurrentPage);
    EXPECT_EQ(m_tabs.active, row.strip ? row.current - 1 : -1);
    m_stack.Undo();
    EXPECT_EQ(Names(m_doc), (Strings{"A", "B", "C"}));
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(m_tabs.active, row.strip ? 1 : -1);
}

const PageListRow kPageListRows[] = {
    {"AddAfterTheSecond", [](CTavixDoc* d, CPageTabsLink* t) { return new CAddPageTask(d, t, 1); },
     {"A", "B", "", "C"}, 3, true},
    {"AddAtTheHead", [](CTavixDoc* d, CPageTabsLink* t) { return new CAddPageTask(d, t, -1); },
     {"", "A", "B", "C"}, 1, true},
    {"RemoveTheCurrent", [](CTavixDoc* d, CPageTabsLink* t) { return new CRemovePageTask(d, t, 1); },
     {"A", "C"}, 1, true},
    {"RemoveTheFirst", [](CTavixDoc* d, CPageTabsLink* t) { return new CRemovePageTask(d, t, 0); },
     {"B", "C"}, 1, true},
    {"MoveTheCurrentLast", [](CTavixDoc* d, CPageTabsLink* t) { return new CMovePageTask(d, t, 1, 2); },
     {"A", "C", "B"}, 3, true},
    {"MoveTheCurrentFirst", [](CTavixDoc* d, CPageTabsLink* t) { return new CMovePageTask(d, t, 1, -1); },
     {"B", "A", "C"}, 1, true},
    {"DuplicateTheFirst", [](CTavixDoc* d, CPageTabsLink* t) { return new CDuplicatePageTask(d, t, 0, 0); },
     {"A", "A", "B", "C"}, 3, true},
    {"RemoveTheFollowing", [](CTavixDoc* d, CPageTabsLink*) { return new CRemovePagesTask(d, 2); },
     {"A", "B"}, 2, false},
    {"MakeTheMaster", [](CTavixDoc* d, CPageTabsLink*) { return new CMasterPageTask(d, 1, TRUE); },
     {"A", "B@MASTER", "C"}, 2, false},
};

INSTANTIATE_TEST_SUITE_P(PageList, PageListRoundTrip, ::testing::ValuesIn(kPageListRows),
                         [](const ::testing::TestParamInfo<PageListRow>& info) { return info.param.name; });

// Dragged behind the first tab, the fourth page lands second and comes
// back; its tab is the active one each time.
TEST_F(PageListTask, AMovedPageGoesAndComesBackWithItsTab)
{
    Name({"A", "B", "C", "D"});
    Show(4);
    m_stack.AddTask(new CMovePageTask(&m_doc, &m_tabs, 3, 0));
    EXPECT_EQ(Names(m_doc), (Strings{"A", "D", "B", "C"}));
    EXPECT_EQ(m_tabs.active, 1);
    m_stack.Undo();
    EXPECT_EQ(Names(m_doc), (Strings{"A", "B", "C", "D"}));
    EXPECT_EQ(m_tabs.active, 3);
    m_stack.Redo();
    EXPECT_EQ(m_tabs.active, 1);
    EXPECT_EQ(Current(), 2);
}

// Later tasks may hold the added page: redo puts the same, empty page back.
TEST_F(PageListTask, AnUndoneAddedPageLeavesTheListAndTheSamePageComesBack)
{
    m_stack.AddTask(new CAddPageTask(&m_doc, &m_tabs, 0));
    CPage* added = Page(2);
    m_stack.Undo();
    EXPECT_EQ(m_doc.GetPageCount(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(Page(i), added);
    m_stack.Redo();
    EXPECT_EQ(Page(2), added);
    EXPECT_EQ(added->GetChildCount(), 0);
}

// A strip closed while its tasks stay in the history is no longer touched.
TEST_F(PageListTask, AClosedStripIsLeftAlone)
{
    auto pTabs = std::make_unique<FakeTabs>();
    m_stack.AddTask(new CAddPageTask(&m_doc, pTabs.get(), 0));
    pTabs.reset();
    m_stack.Undo();
    m_stack.Redo();
    EXPECT_EQ(m_doc.GetPageCount(), 4);
}

TEST_F(PageListTask, TheMasterPageComesBackAsTheMasterPage)
{
    m_doc.SetPageName(1, "Fond@MASTER");
    ASSERT_EQ(m_doc.m_pMasterPage, Page(2));
    CPage* master = Page(2);
    m_stack.AddTask(new CRemovePageTask(&m_doc, &m_tabs, 1));
    EXPECT_EQ(m_doc.m_pMasterPage, nullptr);
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_pMasterPage, master);
    EXPECT_EQ(Page(2), master);

    // Moved, it stays the master page; its copy does not become one.
    m_stack.AddTask(new CMovePageTask(&m_doc, &m_tabs, 1, -1));
    EXPECT_EQ(m_doc.m_pMasterPage, Page(1));
    m_stack.AddTask(new CDuplicatePageTask(&m_doc, &m_tabs, 0, -1));
    EXPECT_EQ(m_doc.m_pMasterPage, Page(1));
    EXPECT_STREQ(m_doc.GetPageName(1), "Fond");
    m_stack.Undo();
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_pMasterPage, master);
    EXPECT_EQ(Page(2), master);
}

// The master-page command makes the current page the master page, or the
// master page an ordinary one; each undone gives the name back.
TEST_F(PageListTask, MasterPageCommandMakesAndStops)
{
    Name({"A", "Bonjour", "C"});
    Show(2);
    Take();
    m_doc.OnCmdMsg(ID_MASTER_PAGE, CN_COMMAND, 0);
    EXPECT_EQ(m_doc.m_pMasterPage, Page(2));
    EXPECT_STREQ(Page(2)->GetName(), "Bonjour@MASTER");
    EXPECT_EQ(Take(), Log({"page tabs"}));
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_pMasterPage, nullptr);
    EXPECT_STREQ(Page(2)->GetName(), "Bonjour");
    m_stack.Redo();

    Show(3); // stopping acts on the master page, wherever the user is
    m_doc.OnCmdMsg(ID_MASTER_PAGE, CN_COMMAND, 0);
    EXPECT_EQ(m_doc.m_pMasterPage, nullptr);
    EXPECT_STREQ(Page(2)->GetName(), "Bonjour");
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_pMasterPage, Page(2));
    EXPECT_STREQ(Page(2)->GetName(), "Bonjour@MASTER");

    // A long name is shortened so that the mark still fits.
    m_stack.Undo();
    const std::string longName(60, 'x');
    m_doc.SetPageName(0, longName.c_str());
    Show(1);
    m_doc.OnCmdMsg(ID_MASTER_PAGE, CN_COMMAND, 0);
    EXPECT_EQ(std::string(Page(1)->GetName()), std::string(CPage::kNameSize - 8, 'x') + "@MASTER");
}

// Removing the following pages on the last page removes nothing and still
// repaints; on page 2 of 5 one undo brings pages 3 to 5 back, the master
// page among them.
TEST_F(PageListTask, TheFollowingPagesGoAndComeBackTogether)
{
    Show(3);
    Take();
    m_doc.OnCmdMsg(ID_DELETE_FOLLOWING_PAGES, CN_COMMAND, 0);
    m_stack.AddTask(new CRemovePagesTask(&m_doc, 3));
    EXPECT_EQ(m_doc.GetPageCount(), 3);
    EXPECT_EQ(Take(), Log({"page tabs"}));
    m_stack.RemoveAll();

    Name({"A", "B", "C", "D@MASTER", "E"});
    Show(2);
    m_doc.OnCmdMsg(ID_DELETE_FOLLOWING_PAGES, CN_COMMAND, 0);
    EXPECT_EQ(Names(m_doc), (Strings{"A", "B"}));
    EXPECT_EQ(m_doc.m_pMasterPage, nullptr);
    EXPECT_EQ(std::string(m_stack.GetUndoName()), "Supprimer pages");
    m_stack.Undo();
    EXPECT_EQ(Names(m_doc), (Strings{"A", "B", "C", "D@MASTER", "E"}));
    EXPECT_EQ(m_doc.m_pMasterPage, Page(4));
    EXPECT_EQ(Current(), 2);
    m_stack.Redo(); // done and dropped: the task frees the pages it holds
    m_stack.RemoveAll();
    EXPECT_EQ(m_doc.GetPageCount(), 2);
}

// Pages held by a task outside the document are freed with the task (the
// sanitizers see a leak or a double free otherwise); pages in the document
// are not.
TEST_F(PageListTask, HeldPagesGoWithTheirTask)
{
    m_stack.AddTask(new CRemovePageTask(&m_doc, &m_tabs, 0));
    m_stack.AddTask(new CDuplicatePageTask(&m_doc, &m_tabs, 0, 0));
    m_stack.Undo();
    m_stack.AddTask(new CAddPageTask(&m_doc, &m_tabs, 0)); // drops the undone duplicate
    m_stack.Undo();
    m_stack.AddTask(new CRemovePagesTask(&m_doc, 1));
    m_stack.Undo();
    m_stack.AddTask(new CMasterPageTask(&m_doc, 0, TRUE)); // drops the undone removal
    m_stack.RemoveAll();
    EXPECT_EQ(m_doc.GetPageCount(), 2);
}

// Imported pages: the tabs shown anew after each run.
TEST_F(PageListTask, AnImportRepaintsTheTabs)
{
    auto* other = new CTavixDoc;
    other->InsertPage(-2, nullptr);
    Take();
    m_stack.AddTask(new CImportQVSFileTask(&m_doc, other, FALSE));
    EXPECT_EQ(m_doc.GetPageCount(), 4);
    EXPECT_EQ(Take(), Log({"page tabs"}));
    m_stack.Undo();
    EXPECT_EQ(m_doc.GetPageCount(), 3);
    EXPECT_EQ(Take(), Log({"page tabs"}));
}

} // namespace
