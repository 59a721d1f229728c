// Two-click insertion of tables, speech bubbles and scrolls: a click or a
// drag gives the table's rectangle, a drag the bubble's or the scroll's,
// each one undo step.
#include "drawing/DocUnits.h"
#include "platform/win/WinInput.h"
#include "tables/CTableau.h"
#include "tests/view/MouseScene.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"
#include "text/CTextRect.h"
#include "view/input/MouseStates.h"
#include "view/tools/CTwoClickTool.h"

#include <gtest/gtest.h>

#include <algorithm>

using view_test::MouseScene;

namespace {

// Takes any complex object, not just the page, because a table's first cell is fetched with it
// too. Null when there are no children.
CDraw* FirstChild(CComplexDraw* parent)
{
    POSITION pos = parent->GetFirstChildPosition(nullptr);
    return pos ? parent->GetNextChild(&pos) : nullptr;
}

// Null unless the page has exactly one child, so comparing with the expected object also checks
// that nothing else was inserted.
CDraw* OnlyChild(MouseScene& s) { return s.Page()->GetChildCount() == 1 ? FirstChild(s.Page()) : nullptr; }

// The document size of a device span, as the insertion converts its corners.
int DocSpan(MouseScene& s, int a, int b)
{
    // Each end is converted before subtracting, since rounding can make this differ from
    // converting the pixel difference. The order of the ends does not matter: 260 and 100 give the
    // same span as 100 and 260.
    return DeviceToDoc(std::max(a, b), s.view.m_zoom) - DeviceToDoc(std::min(a, b), s.view.m_zoom);
}

// A default size passes through whole device pixels on its way to the object, so the expected size
// has to lose the same fraction.
CSize RoundTrip(MouseScene& s, CSize doc)
{
    return CSize(DeviceToDoc(DocToDevice(doc.cx, s.view.m_zoom), s.view.m_zoom),
                 DeviceToDoc(DocToDevice(doc.cy, s.view.m_zoom), s.view.m_zoom));
}

} // namespace

TEST(TwoClickInsert, TableFromAClickOrADrag)
{
    struct Case {
        const char* name;
        CPoint from, to;
        bool defaultSize;
    };
    // The second case is 200 pixels wide but only 15 high, and one short side is enough for the
    // default size. The last two cases describe the same 160 by 120 rectangle from opposite
    // corners.
    const Case cases[] = {
        {"click", {100, 80}, {100, 80}, true},
        {"drag under 18 px one way", {100, 80}, {300, 95}, true},
        {"drag down right", {100, 80}, {260, 200}, false},
        {"drag up left", {260, 200}, {100, 80}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene s;
        // Not deleted here: the tool is given the table, which ends up as the page's child.
        auto* table = new CTableau(2, 3, 0);
        s.view.Tool<CTwoClickTool>().BeginTableInsertion(table);
        EXPECT_EQ(s.view.GetMouseState(), MS_TABLE_INSERT_WAITING);
        // The move goes through the midpoint, so the band changes more than once. In the click
        // case all three points are (100, 80).
        s.Drag(c.from, {CPoint((c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2), c.to});
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        ASSERT_EQ(s.Tasks().GetCount(), 1);
        ASSERT_EQ(OnlyChild(s), table);
        EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
        // The table's offset is the top-left corner whichever way the drag went: from (260, 200)
        // to (100, 80) it is (100, 80).
        const CPoint corner(std::min(c.from.x, c.to.x), std::min(c.from.y, c.to.y));
        EXPECT_EQ(s.Offset(table), s.view.CanvasPoint(corner));
        CRect rc;
        table->GetRect(&rc);
        // At 100000 units to the millimetre, the default is 10 by 5 cm.
        const CSize expected = c.defaultSize ? RoundTrip(s, CSize(10000000, 5000000))
                                             : CSize(DocSpan(s, c.from.x, c.to.x), DocSpan(s, c.from.y, c.to.y));
        // The rectangle starts at the table's own origin; its place on the page is held by the
        // offset alone.
        EXPECT_EQ(rc, CRect(CPoint(0, 0), expected));
        // Two rows of three columns, one child for each cell.
        EXPECT_EQ(table->GetChildCount(), 6);
        s.Tasks().Undo();
        EXPECT_EQ(s.Page()->GetChildCount(), 0);
    }
}

TEST(TwoClickInsert, ATableClickOnATurnedPageTakesHalfThePage)
{
    MouseScene s;
    PageSetup setup = s.Page()->GetPageSetup();
    setup.halfTurn = 1;
    // The changed setup is a local copy until it is handed back here, so the page size is read
    // only afterwards.
    s.Page()->SetPageFormat(setup, 0, 0);
    const CSize page = s.Page()->GetPageSize();
    auto* table = new CTableau(1, 1, 0);
    s.view.Tool<CTwoClickTool>().BeginTableInsertion(table);
    s.Click(CPoint(50, 40));
    CRect rc;
    table->GetRect(&rc);
    // Half the page each way replaces the 10 by 5 cm default, with the same rounding through
    // pixels.
    EXPECT_EQ(rc.Size(), RoundTrip(s, CSize(page.cx / 2, page.cy / 2)));
}

TEST(TwoClickInsert, CellSpacingShrinksSoEveryCellKeepsATenthOfAMillimetre)
{
    struct Case {
        int rows, columns, spacing;
        CPoint to;
    };
    const Case cases[] = {
        {2, 4, 100000, {300, 300}},   // fits: unchanged
        {2, 4, 3000000, {140, 300}},  // too wide for the columns
        {40, 2, 300000, {300, 125}},  // fits across, not down the rows
        {2, 200, 100000, {125, 300}}, // cells narrower than 0.1 mm: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        MouseScene s;
        auto* table = new CTableau(c.rows, c.columns, c.spacing);
        s.view.Tool<CTwoClickTool>().BeginTableInsertion(table);
        const CPoint from(100, 100);
        s.Drag(from, {c.to});
        const int w = DocSpan(s, from.x, c.to.x), h = DocSpan(s, from.y, c.to.y);
        int expected = c.spacing;
        // With a width of 1000000, 4 columns and a spacing of 3000000, the gaps would need
        // 12000000. The spacing becomes (1000000 - 40000) / 4 = 240000, which leaves each column
        // 10000 units, a tenth of a millimetre. With 200 columns the result would be -5000, so it
        // is held at 0.
        if (w - c.columns * expected <= 0)
            expected = std::max(0, (w - c.columns * 10000) / c.columns);
        // One spacing serves both directions, so the rows are tested with the value the columns
        // may already have reduced. For 40 rows in a height of 1000000, a spacing of 300000 comes
        // down to (1000000 - 400000) / 40 = 15000.
        if (h - c.rows * expected <= 0)
            expected = std::max(0, (h - c.rows * 10000) / c.rows);
        EXPECT_EQ(table->GetCellSpacing(), expected);
    }
}

TEST(TwoClickInsert, BubbleNeedsADragAndHangsOnItsAnchor)
{
    MouseScene s;
    s.view.Tool<CTwoClickTool>().BeginBubbleInsertion();
    EXPECT_EQ(s.view.GetMouseState(), MS_BUBBLE_INSERT_WAITING);
    // A click is no insertion: its release goes to the mode's tool.
    s.Click(CPoint(100, 100));
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    // A drag under 18 pixels one way makes nothing and ends the insertion.
    s.view.Tool<CTwoClickTool>().BeginBubbleInsertion();
    // 100 pixels across but only 10 down: the shorter side decides.
    s.Drag(CPoint(100, 100), {CPoint(200, 110)});
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    // Dragged upwards: the anchor is two fifths of the way from the press.
    s.view.Tool<CTwoClickTool>().BeginBubbleInsertion();
    const CPoint press(300, 250), release(100, 100);
    s.Drag(press, {CPoint(200, 200), release});
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    // A null from OnlyChild stays null through the cast, so the assertion covers a wrong count as
    // well as a wrong type.
    auto* bubble = dynamic_cast<CPhylactere*>(OnlyChild(s));
    ASSERT_NE(bubble, nullptr);
    // Across, the anchor is the middle of 300 and 100. Down, it is (750 + 200) / 5 = 190, which is
    // 60 pixels up from the press at 250.
    const CPoint anchor(200, (3 * 250 + 2 * 100) / 5);
    EXPECT_EQ(s.Offset(bubble), s.view.CanvasPoint(anchor));
    const int w = DocSpan(s, press.x, release.x), h = DocSpan(s, press.y, release.y);
    CRect rc;
    bubble->GetRect(&rc);
    // The rectangle is relative to the anchor: of the 150 pixels of height, 60 lie above it and 90
    // below. Writing w - w / 2 for the right side keeps an odd width whole: 5 splits into 2 and 3.
    EXPECT_EQ(rc, CRect(-w / 2, -2 * h / 5, w - w / 2, h - 2 * h / 5));
    EXPECT_EQ(bubble->GetTailPoint(), CPoint(w - w / 2, h - 2 * h / 5)) << "the tail at the bottom-right corner";
    EXPECT_EQ(bubble->GetStyle(), CPhylactere::kComics);
    EXPECT_EQ(bubble->GetEditMode(), 0) << "a new bubble is not edited";
    EXPECT_EQ(bubble->GetVerticalJustification(), 1);
    EXPECT_EQ(bubble->GetBlock()->m_typingParAttr.m_alignment, 3);
    s.Tasks().Undo();
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
}

// Either command's scroll: a drag centres its rectangle on its origin, at
// the band's centre, with the command's orientation; a click makes none.
TEST(TwoClickInsert, ScrollCentredOnTheBandWithItsCommandsOrientation)
{
    for (const int orientation : {0, 1}) {
        MouseScene s;
        s.view.Tool<CTwoClickTool>().BeginScrollInsertion(orientation);
        EXPECT_EQ(s.view.GetMouseState(), MS_SCROLL_INSERT_WAITING);
        s.Click(CPoint(100, 100));
        EXPECT_EQ(s.Tasks().GetCount(), 0) << "a click is no scroll";

        // Begun again after the click, so the drag does not depend on the state the click left.
        s.view.Tool<CTwoClickTool>().BeginScrollInsertion(orientation);
        const CPoint press(80, 60), release(280, 210);
        s.Drag(press, {CPoint(150, 150), release});
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        ASSERT_EQ(s.Tasks().GetCount(), 1);
        auto* scroll = dynamic_cast<CParchemin*>(OnlyChild(s));
        ASSERT_NE(scroll, nullptr);
        // The middle of the band: (80 + 280) / 2 and (60 + 210) / 2.
        EXPECT_EQ(s.Offset(scroll), s.view.CanvasPoint(CPoint(180, 135)));
        const int w = DocSpan(s, press.x, release.x), h = DocSpan(s, press.y, release.y);
        CRect rc;
        scroll->GetRect(&rc);
        // The second halves are taken by subtraction, so an odd width or height loses no unit.
        EXPECT_EQ(rc, CRect(-w / 2, -h / 2, w - w / 2, h - h / 2));
        EXPECT_EQ(scroll->GetOrientation(), orientation);
        EXPECT_EQ(scroll->GetRollPercent(), 20);
        EXPECT_EQ(scroll->GetEditMode(), 0) << "a new scroll is not edited";
        EXPECT_EQ(scroll->GetVerticalJustification(), 0);
        s.Tasks().Undo();
        EXPECT_EQ(s.Page()->GetChildCount(), 0);
    }
}

TEST(TwoClickInsert, TheBandIsErasedAndTheNewTextTakesTheDefaults)
{
    MouseScene s;
    // Current and default values differ on purpose, 40 against 12 and 0 against 1, so the checks
    // can tell which of them the new cell received.
    s.view.m_curTextAttrs.size = 40;
    s.view.m_curTextAttrs.defaultSize = 12;
    s.view.m_curTextAttrs.bold = 0;
    s.view.m_curTextAttrs.defaultBold = 1;
    auto* table = new CTableau(1, 1, 0);
    s.view.Tool<CTwoClickTool>().BeginTableInsertion(table);
    // The events are sent singly instead of through Drag, because the overlay has to be examined
    // while the button is still down.
    s.view.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
    s.view.OnMouseMove(MK_LBUTTON, CPoint(200, 180));
    // A second move makes the band leave its first position; remains of either one would show in
    // the check after the release.
    s.view.OnMouseMove(MK_LBUTTON, CPoint(250, 220));
    EXPECT_FALSE(s.Overlay().IsMaskZero()) << "no band during the drag";
    s.view.OnLButtonUp(0, CPoint(250, 220));
    EXPECT_TRUE(s.Overlay().IsMaskZero()) << "band or marks left after the insertion";
    // The insertion also resets the view's current size to the default, not just the cell's.
    EXPECT_EQ(s.view.m_curTextAttrs.size, 12);
    auto* cell = dynamic_cast<CTextRect*>(FirstChild(table));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetBlock()->m_typingCharAttr.m_logFont.lfHeight, 12);
    // 700 is the Windows weight for bold, so it comes from defaultBold and not from the current
    // value 0.
    EXPECT_EQ(cell->GetBlock()->m_typingCharAttr.m_logFont.lfWeight, 700);
}

TEST(TwoClickInsert, AModeChangeEndsTheWaitingInsertionsAndFreesTheMouse)
{
    enum Start { Table, TableDragging, Bubble, BubbleDragging, ScrollDragging, PictureFiles };
    for (Start start : {Table, TableDragging, Bubble, BubbleDragging, ScrollDragging, PictureFiles}) {
        SCOPED_TRACE(int(start));
        MouseScene s;
        if (start == Table || start == TableDragging)
            s.view.Tool<CTwoClickTool>().BeginTableInsertion(new CTableau(2, 2, 0));
        else if (start == PictureFiles)
            s.view.BeginPlacement(MS_PLACE_PICTURE_FILES);
        else if (start == ScrollDragging)
            s.view.Tool<CTwoClickTool>().BeginScrollInsertion(0);
        else
            s.view.Tool<CTwoClickTool>().BeginBubbleInsertion();
        // These cases press and move without releasing, so the mode change arrives in the middle
        // of a drag. The others are still waiting for their first press.
        if (start == TableDragging || start == BubbleDragging || start == ScrollDragging) {
            s.view.OnLButtonDown(MK_LBUTTON, CPoint(100, 80));
            s.view.OnMouseMove(MK_LBUTTON, CPoint(200, 160));
        }
        // The mouse is captured from the start of the waiting, even before a button goes down.
        EXPECT_NE(CWnd::GetCapture(), nullptr);
        s.doc.OnModeDrawing(51194);
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
        // Back to the selection mode before the click, so that an object appearing on the page
        // points to an insertion that was not ended.
        s.doc.OnModeSelection(51191);
        s.Click(CPoint(150, 120));
        EXPECT_EQ(s.Page()->GetChildCount(), 0) << "a click after the change inserted something";
        // Compares the window as it stands with a full repaint, which would not contain a leftover
        // band.
        EXPECT_TRUE(s.ShowsAsRepainted()) << "the band stayed on the screen";
    }
}
