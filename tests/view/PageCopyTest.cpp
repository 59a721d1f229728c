// The page's own copy: every object copied in its place and order, clones
// made again on their copied sources, a whole chain on one copied story,
// guides, zones, format and label layout; nothing shared with the original.
#include "document/CGuideLine.h"
#include "document/CPageViewLink.h"
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CPageListTasks.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using view_test::ViewScene;

namespace {

// Puts a 2 cm by 1 cm clone on the page at x, y counted from the page's own position. The link is
// made in both directions, since the source counts its clones while the clone points to its
// source. The page owns neither link by itself: inserting the clone does not set them.
CClone* CloneOf(CPage& page, CDraw* source, int x, int y)
{
    auto* clone = new CClone;
    clone->SetRect(CRect(0, 0, 2000000, 1000000));
    clone->SetSource(source);
    source->AddClone(clone);
    const POINT at{page.m_ptPosition.x + x, page.m_ptPosition.y + y};
    page.AddOffsetsHead(&at);
    page.InsertObject(at.x, at.y, clone, FALSE);
    clone->SetParent(&page);
    return clone;
}

// Children in the page's list order, the head first, which is also the order the copies are
// compared in.
std::vector<CDraw*> Children(CPage& page)
{
    std::vector<CDraw*> out;
    for (POSITION pos = page.GetFirstChildPosition(nullptr); pos;)
        out.push_back(page.GetNextChild(&pos));
    return out;
}

// One text for each child, type name and offset, in list order. Comparing two pages' lists checks
// kind, place and order together, and a mismatch prints in readable form.
std::vector<std::string> Layout(CPage& page)
{
    std::vector<std::string> out;
    for (CDraw* child : Children(page)) {
        POINT at{};
        page.GetDirectChildOffset(&at, child);
        CString name;
        child->GetTypeName(name);
        out.push_back(std::string(LPCTSTR(name)) + "@" + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    return out;
}

} // namespace

TEST(PageCopy, ObjectsClonesChainsGuidesZonesAndLabelsAreCopiedAndNothingIsShared)
{
    ViewScene s;
    CPage& page = *s.Page();
    CLine* source = view_test::Shape(s, 1000000, 1000000);
    CClone* first = CloneOf(page, source, 5000000, 1000000);
    CClone* second = CloneOf(page, source, 9000000, 1000000);
    // Two frames over a single story, so the copy has to rebuild the sharing and not just the
    // frames.
    std::vector<CTextRect*> chain = MakeChain("Une\rdeux\rtrois\r", 2, CRect(0, 0, 3000000, 600000));
    view_test::Put(s, chain[0], 1000000, 5000000);
    view_test::Put(s, chain[1], 1000000, 9000000);
    // 0 makes a horizontal guide, placed by its y, and 1 a vertical one, placed by its x.
    page.AddGuideLine(new CGuideLine(0, page.m_ptPosition.y + 3000000));
    page.AddGuideLine(new CGuideLine(1, page.m_ptPosition.x + 4000000));
    auto* zone = new CPrefEdZone;
    zone->Set(page.m_ptPosition.x + 100, page.m_ptPosition.y + 200, 3000, 4000);
    zone->m_nState = 1;
    page.AddEditZone(zone);
    page.ApplyGrid(7000000, 4000000, 6500000, 3800000, 500000, 600000, 0, 0, 3, 7, -1, 2);
    page.SetName("Étiquettes");

    // The caller owns the page that Clone returns.
    std::unique_ptr<CPage> copy(static_cast<CPage*>(page.Clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Layout(*copy), Layout(page)) << "every object in its place and order";
    EXPECT_STREQ(copy->GetName(), "Étiquettes");

    const std::vector<CDraw*> mine = Children(page), theirs = Children(*copy);
    // Compares every copied child with all the originals by address, so one shared object is
    // enough to fail.
    for (CDraw* object : theirs) {
        EXPECT_EQ(std::find(mine.begin(), mine.end(), object), mine.end()) << "no object shared";
        EXPECT_EQ(object->GetParent(), copy.get());
    }
    // The two clones show the copied source, which lists them.
    CDraw* copiedSource = nullptr;
    std::vector<CClone*> copiedClones;
    // The page holds clones, text frames and one line, so whatever is neither clone nor text is
    // the copied source.
    for (CDraw* object : theirs) {
        if (object->IsClone())
            copiedClones.push_back(static_cast<CClone*>(object));
        else if (!object->IsTextRect())
            copiedSource = object;
    }
    ASSERT_EQ(copiedClones.size(), 2u);
    ASSERT_NE(copiedSource, nullptr);
    EXPECT_EQ(copiedSource->GetCloneCount(), 2);
    for (CClone* clone : copiedClones)
        EXPECT_EQ(clone->GetSource(), copiedSource);
    // If the copied clones had been added to the original source, this would count 4.
    EXPECT_EQ(source->GetCloneCount(), 2) << "the original keeps its own clones";
    EXPECT_EQ(first->GetSource(), source);
    EXPECT_EQ(second->GetSource(), source);

    // The chain's copies share one copied story with the same text.
    std::vector<CTextRect*> frames;
    for (CDraw* object : theirs)
        if (CTextRect* frame = AsTextFrame(object))
            frames.push_back(frame);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0]->SharesStoryWith(*frames[1]));
    // Sharing within the copy is wanted, sharing with the original is not: the text is equal but
    // held in a separate story.
    EXPECT_FALSE(frames[0]->SharesStoryWith(*chain[0]));
    EXPECT_STREQ(frames[0]->GetBlock()->GetText(), chain[0]->GetBlock()->GetText());

    // Guides, zones and the label layout.
    POSITION g = copy->GetFirstHorzGuidePosition();
    ASSERT_NE(g, nullptr);
    // Guides are stored in document coordinates, and the copy keeps the same values as the
    // original.
    EXPECT_EQ(copy->GetNextHorzGuide(g)->m_nPosition, page.m_ptPosition.y + 3000000);
    g = copy->GetFirstVertGuidePosition();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(copy->GetNextVertGuide(g)->m_nPosition, page.m_ptPosition.x + 4000000);
    POSITION z = copy->GetFirstEditZonePosition();
    ASSERT_NE(z, nullptr);
    const CPrefEdZone* copiedZone = copy->GetNextEditZone(z);
    EXPECT_NE(copiedZone, zone);
    EXPECT_EQ(copiedZone->m_size, CSize(3000, 4000));
    EXPECT_EQ(copiedZone->m_nState, 1);
    CPoint step, origin;
    CSize size;
    int a = 0, b = 0, columns = 0, rows = 0, id = 0;
    copy->GetGridSettings(step, size, origin, a, b, columns, rows, id);
    EXPECT_EQ(step, CPoint(7000000, 4000000));
    EXPECT_EQ(size, CSize(6500000, 3800000));
    // Both numbers in one check: 3 columns and 7 rows give 37, and swapping them would give 73.
    EXPECT_EQ(columns * 10 + rows, 37);

    // The copy goes first, then the original still draws and copies again.
    copy.reset();
    // Destroying the copy must remove only its own clones from its own source; the original's list
    // still has two entries.
    EXPECT_EQ(source->GetCloneCount(), 2);
    std::unique_ptr<CPage> again(static_cast<CPage*>(page.Clone()));
    EXPECT_EQ(Layout(*again), Layout(page));
}

TEST(PageCopy, ACloneWhoseSourceIsNotOnThePageIsLeftOut)
{
    ViewScene s(2);
    CPage& page = *s.Page();
    CLine* elsewhere = view_test::Shape(s, 1000000, 1000000);
    // Taken off this page: the clone's source now lies nowhere on it.
    page.RemoveChild(elsewhere, 0);
    // The clone itself is on the page, but its source is not, so the copy has nothing to attach it
    // to. Only the shape added next is copied: one child against the original's two.
    CloneOf(page, elsewhere, 5000000, 1000000);
    view_test::Shape(s, 9000000, 1000000);
    std::unique_ptr<CPage> copy(static_cast<CPage*>(page.Clone()));
    EXPECT_EQ(copy->GetChildCount(), 1);
    copy.reset();
    EXPECT_EQ(page.GetChildCount(), 2);
    // RemoveChild took the shape off the page without destroying it, so the test has to delete it.
    delete elsewhere;
}

TEST(PageCopy, TheMasterPagesZonesShowTheCopiedPagesTexts)
{
    // A composite of the master page standing for an editable zone: it
    // notes the page whose text it was told to show.
    struct Zone : CComplexDraw {
        // -1 stands for not told yet, so it cannot be confused with a page index.
        int shown = -1;
        BOOL SelectPageText(int pageIndex) override
        {
            shown = pageIndex;
            return TRUE;
        }
    };
    ViewScene s(3);
    auto* zone = new Zone;
    zone->SetRect(CRect(0, 0, 1000000, 1000000));
    CPage* master = s.doc.GetPage(0);
    const POINT at{master->m_ptPosition.x, master->m_ptPosition.y};
    master->AddOffsetsHead(&at);
    master->InsertObject(at.x, at.y, zone, FALSE);
    zone->SetParent(master);
    s.doc.m_pMasterPage = master;
    // The copy is destroyed at once; only the call it makes to the zone on the master page
    // matters. The copied page has index 2, and that is what the zone must receive.
    std::unique_ptr<CDraw>(s.doc.GetPage(2)->Clone());
    EXPECT_EQ(zone->shown, 2);
    // A page outside the document's list leaves the zones alone.
    CPage loose;
    // The page knows the document, yet the document does not list it, so there is no index to pass
    // on and the zone keeps 2.
    loose.m_pDocument = &s.doc;
    std::unique_ptr<CDraw>(loose.Clone());
    EXPECT_EQ(zone->shown, 2);
    s.doc.m_pMasterPage = nullptr;
}

TEST(PageCopy, ADuplicatedPageIsACopyThatUndoTakesAway)
{
    ViewScene s;
    view_test::Shape(s, 1000000, 1000000);
    // Adding the task also carries it out: the second page is there right afterwards, at index 1.
    s.Tasks().AddTask(new CDuplicatePageTask(&s.doc, nullptr, 0, 0));
    ASSERT_EQ(s.doc.GetPageCount(), 2);
    EXPECT_EQ(Layout(*s.doc.GetPage(1)), Layout(*s.doc.GetPage(0)));
    // Equal layouts would also result from shared objects, so the addresses are compared as well.
    EXPECT_NE(Children(*s.doc.GetPage(1))[0], Children(*s.doc.GetPage(0))[0]);
    s.Tasks().Undo();
    EXPECT_EQ(s.doc.GetPageCount(), 1);
}

TEST(PageSlots, RefreshViewDropsTheSelectionAndCloneSelectionAtPutsTheCloneAtThePoint)
{
    ViewScene s;
    CPage& page = *s.Page();
    CLine* shape = view_test::Shape(s, 1000000, 1000000);
    page.SelectObject(shape, FALSE);
    // Set to another state first, so that finding the idle state afterwards proves that
    // RefreshView changed it.
    s.view.SetMouseState(MS_ZOOM_IDLE);
    page.RefreshView();
    EXPECT_EQ(page.GetSelectionGroup()->GetChildCount(), 0);
    EXPECT_EQ(s.view.GetMouseState(), CPageViewLink::kMouseIdle);

    // The device point of the page's (5 cm, 1 cm): the clone's corner lands there.
    page.SelectObject(shape, FALSE);
    const CPoint target(page.m_ptPosition.x + 5000000, page.m_ptPosition.y + 1000000);
    CPoint device;
    // Document to device: the scroll origin is taken off first, then the zoom applied.
    // CloneSelectionAt has to undo both.
    DocToDevicePoint(device, target.x - s.view.m_scrollOrigin.x, target.y - s.view.m_scrollOrigin.y, s.view.m_zoom);
    page.CloneSelectionAt(device.x, device.y);
    ASSERT_EQ(s.Tasks().GetDoneCount(), 1);
    ASSERT_EQ(page.GetChildCount(), 2);
    // The new clone goes to the head of the list, in front of its source.
    CDraw* clone = Children(page)[0];
    ASSERT_TRUE(clone->IsClone());
    POINT at{};
    page.GetChildOffset(&at, clone);
    CRect rc;
    clone->GetRect(&rc);
    // One device point covers about 1000 / zoom document units: at a zoom of 0.5 the tolerance is
    // 2001.
    const int pixel = int(1000 / s.view.m_zoom) + 1; // a device point's rounding
    // The visible corner is the child's offset plus the corner of its own rectangle, which need
    // not start at zero.
    EXPECT_NEAR(at.x + rc.left, target.x, pixel);
    EXPECT_NEAR(at.y + rc.top, target.y, pixel);
    s.Tasks().Undo();
    EXPECT_EQ(page.GetChildCount(), 1);

    POINT cross{};
    // The two diagonals of a square of 10 cross in its middle, at 5; the result 1 reports that
    // they meet.
    EXPECT_EQ(CPage::IntersectLines(0, 0, 10, 10, 0, 10, 10, 0, &cross), 1);
    EXPECT_EQ(cross.x, 5);
}
