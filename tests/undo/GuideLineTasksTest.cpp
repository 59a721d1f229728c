// The guide-line tasks: a page's guide lines replaced by edited lists, or
// all taken out, and given back.
#include "undo/CEditGuideLinesTask.h"
#include "undo/CEditZoneTask.h"
#include "undo/CGuideLineTasks.h"

#include "document/CGuideLine.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using GuideLineTask = UndoHarness;

// Orientation and position of each guide line of the page, horizontal first.
std::vector<std::pair<int, int>> Guides(CPage* pPage)
{
    std::vector<std::pair<int, int>> out;
    for (POSITION pos = pPage->GetFirstHorzGuidePosition(); pos;) {
        const CGuideLine* p = pPage->GetNextHorzGuide(pos);
        out.emplace_back(p->m_nOrientation, p->m_nPosition);
    }
    for (POSITION pos = pPage->GetFirstVertGuidePosition(); pos;) {
        const CGuideLine* p = pPage->GetNextVertGuide(pos);
        out.emplace_back(p->m_nOrientation, p->m_nPosition);
    }
    return out;
}

} // namespace

TEST_F(GuideLineTask, EditedListsReplaceThePageGuidesAndComeBackOnTheirPage)
{
    Show(2);
    Page(2)->AddGuideLine(new CGuideLine(0, 1000));
    Page(2)->AddGuideLine(new CGuideLine(1, 2000));
    using Lines = std::vector<std::pair<int, int>>;
    ExpectRoundTrip([&] {
        return new CEditGuideLinesTask(&m_doc, {new CGuideLine(0, 5000), new CGuideLine(0, 6000)},
                                       {new CGuideLine(1, 7000)}, Page(2));
    });
    EXPECT_EQ(Guides(Page(2)), (Lines{{0, 5000}, {0, 6000}, {1, 7000}}));
    // Undone from another page, the task shows its own page again.
    Show(3);
    m_stack.Undo();
    EXPECT_EQ(m_doc.GetPageNumber(m_doc.m_pCurrentPage), 2);
    EXPECT_EQ(Guides(Page(2)), (Lines{{0, 1000}, {1, 2000}}));
    EXPECT_TRUE(Guides(Page(3)).empty());
    // The task, dropped while undone, takes its new lines with it.
    m_stack.RemoveAll();
    EXPECT_EQ(Guides(Page(2)), (Lines{{0, 1000}, {1, 2000}}));
}

TEST_F(GuideLineTask, EmptyListsTakeEveryGuideOut)
{
    Page(1)->AddGuideLine(new CGuideLine(0, 1000));
    Page(1)->AddGuideLine(new CGuideLine(1, 2000));
    ExpectRoundTrip([&] { return new CEditGuideLinesTask(&m_doc, {}, {}, Page(1)); });
    EXPECT_TRUE(Guides(Page(1)).empty());
    EXPECT_EQ(std::string(CEditGuideLinesTask(&m_doc, {}, {}, Page(1)).GetName()), "Edition rep\xe8res");
}

// All the lines out in one step and back, one view refresh each run.
TEST_F(GuideLineTask, RemovingAllTakesBothListsOutAndGivesThemBack)
{
    using Lines = std::vector<std::pair<int, int>>;
    Show(2);
    Page(2)->AddGuideLine(new CGuideLine(0, 1000));
    Page(2)->AddGuideLine(new CGuideLine(0, 3000));
    Page(2)->AddGuideLine(new CGuideLine(1, 2000));
    Take();
    ExpectRoundTrip([&] { return new CDeleteGuideLinesTask(&m_doc); });
    EXPECT_TRUE(Guides(Page(2)).empty());
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "view refresh"), 5); // Do, then two undos and redos
    Take();
    m_stack.Undo();
    EXPECT_EQ(Guides(Page(2)), (Lines{{0, 1000}, {0, 3000}, {1, 2000}}));
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "view refresh"), 1);
}

namespace {

// A zone's texts a page, growing as a zone's list does.
class FakeZone : public CZonePageTexts {
public:
    CString GetPageText(int pageIndex) const override
    {
        return pageIndex < int(texts.size()) ? texts[size_t(pageIndex)] : CString();
    }
    void SetPageText(int pageIndex, const CString& text) override
    {
        if (pageIndex >= int(texts.size()))
            texts.resize(size_t(pageIndex) + 1);
        texts[size_t(pageIndex)] = text;
    }
    std::vector<CString> texts;
};

} // namespace

// A text for a page past the zone's list: the list grows, the other pages
// keep theirs, and undo puts back the empty text.
TEST_F(GuideLineTask, AZoneTextForOnePageIsOneStep)
{
    FakeZone zone;
    zone.texts = {"Lundi"};
    m_stack.AddTask(new CEditZoneTask(&m_doc, &zone, 2, "Mercredi"));
    EXPECT_EQ(zone.texts, (std::vector<CString>{"Lundi", "", "Mercredi"}));
    EXPECT_STREQ(m_stack.GetUndoName(), "Modifier le texte");
    m_stack.Undo();
    EXPECT_EQ(zone.GetPageText(2), CString());
    EXPECT_EQ(zone.GetPageText(0), CString("Lundi"));
    m_stack.Redo();
    EXPECT_EQ(zone.GetPageText(2), CString("Mercredi"));
    m_stack.RemoveAll();
}
