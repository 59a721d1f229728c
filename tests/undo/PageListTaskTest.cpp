// The page-list tasks: a page added, removed, moved or duplicated, and put
// back, with the current page and the master page following.
#include "undo/CPageListTasks.h"

#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using PageListTask = UndoHarness;

std::vector<std::string> Names(CTavixDoc& doc)
{
    std::vector<std::string> out;
    for (int i = 0; i < doc.GetPageCount(); ++i)
        out.emplace_back(doc.GetPageName(i));
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

struct PageListRow {
    const char* name; // letters, digits and underscores
    std::function<CTask*(CTavixDoc*)> make;
    Strings after; // page names; "" for a new page
    int current;   // 1-based, after the task
};

class PageListRoundTrip : public UndoHarness, public ::testing::WithParamInterface<PageListRow> {};

// Pages A, B, C with B current.
TEST_P(PageListRoundTrip, ChangesTheListAndUndoesIt)
{
    const PageListRow& row = GetParam();
    m_doc.SetPageName(0, "A");
    m_doc.SetPageName(1, "B");
    m_doc.SetPageName(2, "C");
    AddBox(2, 1000, 1000); // the pages differ in their records
    Show(2);
    ExpectRoundTrip([&] { return row.make(&m_doc); });
    Strings names = Names(m_doc);
    // A new page's default name counts the pages.
    for (size_t i = 0; i < names.size() && i < row.after.size(); ++i)
        if (row.after[i].empty())
            names[i].clear();
    EXPECT_EQ(names, row.after);
    EXPECT_EQ(m_doc.GetPageNumber(m_doc.m_pCurrentPage), row.current);
    EXPECT_EQ(m_view.GetCurrentPage(), m_doc.m_pCurrentPage);
    m_stack.Undo();
    EXPECT_EQ(Names(m_doc), (Strings{"A", "B", "C"}));
    EXPECT_EQ(m_doc.GetPageNumber(m_doc.m_pCurrentPage), 2);
}

const PageListRow kPageListRows[] = {
    {"AddAfterTheSecond", [](CTavixDoc* d) { return new CAddPageTask(d, 1); }, {"A", "B", "", "C"}, 3},
    {"AddAtTheHead", [](CTavixDoc* d) { return new CAddPageTask(d, -1); }, {"", "A", "B", "C"}, 1},
    {"RemoveTheCurrent", [](CTavixDoc* d) { return new CRemovePageTask(d, 1); }, {"A", "C"}, 1},
    {"RemoveTheFirst", [](CTavixDoc* d) { return new CRemovePageTask(d, 0); }, {"B", "C"}, 1},
    {"MoveTheFirstLast", [](CTavixDoc* d) { return new CMovePageTask(d, 0, 2); }, {"B", "C", "A"}, 1},
    {"MoveTheLastFirst", [](CTavixDoc* d) { return new CMovePageTask(d, 2, -1); }, {"C", "A", "B"}, 3},
    {"DuplicateTheFirst", [](CTavixDoc* d) { return new CDuplicatePageTask(d, 0, 0); },
     {"A", "A", "B", "C"}, 3},
};

INSTANTIATE_TEST_SUITE_P(PageList, PageListRoundTrip, ::testing::ValuesIn(kPageListRows),
                         [](const ::testing::TestParamInfo<PageListRow>& info) { return info.param.name; });

TEST_F(PageListTask, TheMasterPageComesBackAsTheMasterPage)
{
    m_doc.SetPageName(1, "Fond@MASTER");
    ASSERT_EQ(m_doc.m_pMasterPage, Page(2));
    CPage* master = Page(2);
    m_stack.AddTask(new CRemovePageTask(&m_doc, 1));
    EXPECT_EQ(m_doc.m_pMasterPage, nullptr);
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_pMasterPage, master);
    EXPECT_EQ(Page(2), master);

    // Moved, it stays the master page; its copy does not become one.
    m_stack.AddTask(new CMovePageTask(&m_doc, 1, -1));
    EXPECT_EQ(m_doc.m_pMasterPage, Page(1));
    m_stack.AddTask(new CDuplicatePageTask(&m_doc, 0, 0));
    EXPECT_EQ(m_doc.m_pMasterPage, Page(1));
    EXPECT_STREQ(m_doc.GetPageName(1), "Fond");
    m_stack.Undo();
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_pMasterPage, master);
    EXPECT_EQ(Page(2), master);
}

// Pages held by a task outside the document are freed with the task (the
// sanitizers see a leak otherwise); pages in the document are not.
TEST_F(PageListTask, HeldPagesGoWithTheirTask)
{
    m_stack.AddTask(new CRemovePageTask(&m_doc, 0));
    m_stack.AddTask(new CDuplicatePageTask(&m_doc, 0, 0));
    m_stack.Undo();
    m_stack.AddTask(new CAddPageTask(&m_doc, 0)); // drops the undone duplicate
    m_stack.Undo();
    m_stack.RemoveAll();
    EXPECT_EQ(m_doc.GetPageCount(), 2);
}
