/*
 * Checks how a document names itself and tracks changes, and how it stays linked to its views. No
 * state is shared between the tests: each builds its own documents and views, drives them through
 * the public calls, then reads the outcome from the getters, from the views' recorded updates or
 * from a walk over the view list. The link is tested from both ends, because either side may be
 * destroyed first.
 */
#include "platform/win/CDocument.h"

#include "platform/win/CView.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class CCountingView : public CView {
public:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override
    {
        m_updates.push_back({pSender, lHint});
    }
    std::vector<std::pair<CView*, LPARAM>> m_updates;
};

// GetNextView returns the view at pos and moves pos on; pos turns null after the last view, so a
// document without views gives an empty vector.
std::vector<CView*> Views(const CDocument& doc)
{
    std::vector<CView*> views;
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        views.push_back(doc.GetNextView(pos));
    return views;
}

} // namespace

TEST(CDocument, PathNameGivesTheTitle)
{
    CDocument doc;
    EXPECT_TRUE(doc.GetTitle().IsEmpty());
    doc.SetPathName("/home/lea/cartes/carte.qvs");
    EXPECT_EQ(doc.GetPathName(), CString("/home/lea/cartes/carte.qvs"));
    EXPECT_EQ(doc.GetTitle(), CString("carte.qvs"));
    doc.SetTitle("Sans titre");
    EXPECT_EQ(doc.GetTitle(), CString("Sans titre"));
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
}

TEST(CDocument, UpdateAllViewsSkipsTheSender)
{
    CDocument doc;
    CCountingView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.UpdateAllViews(&a, 7);
    doc.UpdateAllViews(nullptr);
    EXPECT_TRUE((a.m_updates == std::vector<std::pair<CView*, LPARAM>>{{nullptr, 0}}));
    // The sender is left out only of its own round: b records {&a, 7} and then {nullptr, 0}, the 0
    // being the default hint. With a null sender nobody is skipped.
    EXPECT_TRUE((b.m_updates == std::vector<std::pair<CView*, LPARAM>>{{&a, 7}, {nullptr, 0}}));
}

TEST(CDocument, ViewsAndDocumentsCanEndInEitherOrder)
{
    auto pFirst = std::make_unique<CDocument>();
    CDocument second;
    auto pView = std::make_unique<CCountingView>();
    CCountingView other;
    pFirst->AddView(pView.get());
    pFirst->AddView(&other);
    EXPECT_EQ(pView->GetDocument(), pFirst.get());

    second.AddView(pView.get()); // moves from the first document
    EXPECT_EQ(Views(*pFirst), std::vector<CView*>{&other});
    EXPECT_EQ(Views(second), std::vector<CView*>{pView.get()});

    pView.reset(); // a view leaves its document's list
    EXPECT_TRUE(Views(second).empty());
    // other outlives the document here, so its back pointer has to be cleared or it would point at
    // freed memory.
    pFirst.reset(); // a document lets its views go
    EXPECT_EQ(other.GetDocument(), nullptr);
}
