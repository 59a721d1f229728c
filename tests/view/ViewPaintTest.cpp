// What the document view paints: fold lines, guides, the grid in NOT-XOR,
// the rotation centre mark across a partial repaint, and a frame's border
// outside its rectangle across a partial repaint.
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "text/CTextRect.h"
#include "tests/view/ViewFixture.h"

#include <gtest/gtest.h>
#include <vector>

using view_test::ViewScene;

namespace {

CPoint ToDevice(const CTavixView& view, int x, int y)
{
    CPoint p;
    DocToDevicePoint(p, x - view.m_scrollOrigin.x, y - view.m_scrollOrigin.y, view.m_zoom);
    return p;
}

bool IsRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// Whether a red pixel lies in the column between the rows.
bool RedInColumn(const QImage& image, int x, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        if (IsRed(image.pixel(x, y)))
            return true;
    return false;
}

} // namespace

TEST(ViewPaint, FoldLinesDivideThePart)
{
    const struct {
        int code;
        int side, mirrored;          // the sheet side the page prints on
        std::vector<int> quarters12; // line positions in twelfths of the width
    } cases[] = {
        {2, 1, 0, {4, 8}},  // thirds
        {10, 1, 0, {3, 6}}, // two lines, one extra division: quarter and half
        {2, 2, 0, {4, 8}},  // no extra division: a back side changes nothing
        // With an extra division they count from the far side on a back side, or on a mirrored front side.
        {10, 2, 0, {6, 9}},
        {10, 2, 1, {3, 6}},
        {10, 3, 1, {6, 9}},
    };
    for (const auto& c : cases) {
        ViewScene s;
        CPage* page = s.Page();
        page->m_grid.m_nOptionB = c.code;
        page->m_nSide = c.side;
        page->m_bMirrorSide = c.mirrored;
        s.view.m_alignTargets = 16;
        const QImage image = s.Repainted();
        const CPoint corner = ToDevice(s.view, page->m_ptPosition.x, page->m_ptPosition.y);
        const CPoint far = ToDevice(s.view, page->m_ptPosition.x + page->m_pageSize.cx,
                                    page->m_ptPosition.y + page->m_pageSize.cy);
        std::vector<int> found;
        for (int x = corner.x + 2; x < far.x - 2; ++x)
            if (RedInColumn(image, x, corner.y + 2, far.y - 2))
                found.push_back(x);
        std::vector<int> expected;
        for (int twelfths : c.quarters12)
            expected.push_back(ToDevice(s.view, page->m_ptPosition.x + page->m_pageSize.cx * twelfths / 12, 0).x);
        EXPECT_EQ(found, expected) << "code " << c.code << " side " << c.side << " mirrored " << c.mirrored;
    }
}

TEST(ViewPaint, AGuideAtAThirdIsEmphasisedOneMillimetreAwayIsNot)
{
    ViewScene s;
    CPage* page = s.Page();
    const int third = page->m_ptPosition.y + page->m_pageSize.cy / 3;
    page->AddGuideLine(new CGuideLine(0, third));
    page->AddGuideLine(new CGuideLine(0, third + 100000));
    s.view.m_alignTargets = 4;
    // 10 pixels a millimetre, the guides 100 and 110 pixels down.
    s.view.m_zoom = 0.1;
    s.view.m_scrollOrigin = CPoint(page->m_ptPosition.x, third - 1000000);
    const QImage image = s.Repainted();
    const QRgb emphasised = image.pixel(300, 100);
    const QRgb plain = image.pixel(300, 110);
    EXPECT_TRUE(IsRed(emphasised)) << std::hex << emphasised;
    EXPECT_FALSE(IsRed(plain)) << std::hex << plain;
    EXPECT_NE(plain, image.pixel(300, 105)); // a line, not the paper
}

TEST(ViewPaint, TheGridToggledTwiceLeavesTheSamePixels)
{
    ViewScene s;
    CPage* page = s.Page();
    page->m_grid.SetValues(CPoint(10000000, 10000000), CSize(9000000, 9000000), CPoint(1000000, 1000000), 0, 0, 2,
                           2);
    s.view.m_alignTargets = 0;
    const QImage before = s.Repainted();
    s.view.DrawGridOverlay(nullptr);
    EXPECT_NE(s.Screen(), before);
    s.view.DrawGridOverlay(nullptr);
    EXPECT_EQ(s.Screen(), before);
    EXPECT_TRUE(s.Overlay().IsMaskZero());
}

TEST(ViewPaint, APaintWithTheCentreMarkShownLeavesOneMark)
{
    ViewScene s;
    CPage* page = s.Page();
    s.view.m_refPoints[1] = page->m_ptPosition + CPoint(page->m_pageSize.cx / 2, page->m_pageSize.cy / 2);
    const CPoint c = ToDevice(s.view, s.view.m_refPoints[1].x, s.view.m_refPoints[1].y);
    // The left half of the mark is repainted.
    const CRect half(c.x - 20, c.y - 20, c.x, c.y + 20);
    for (const int state : {29, 2}) {
        s.view.SetMouseState(CTavixView::kMouseIdle);
        s.Repainted();
        // The tool shows the mark, then part of the window is repainted.
        s.view.SetMouseState(state);
        s.view.DrawXorCentreMark(nullptr);
        const QImage withMark = s.Screen();
        s.view.InvalidateRect(&half, TRUE);
        if (state == 29)
            EXPECT_EQ(s.Screen(), withMark); // one whole mark
        else
            EXPECT_NE(s.Screen(), withMark); // a plain repaint cuts the mark
    }
    s.view.SetMouseState(CTavixView::kMouseIdle);
}

// A repaint of a band that holds a frame's border but not the frame's
// rectangle draws the border again over the page's shadow and surround.
TEST(ViewPaint, ARepaintBesideAFrameKeepsItsBorderOverThePagesShadow)
{
    constexpr int kBorder = 357100; // 10 points
    const struct {
        const char* where;
        CRect frame; // from the page's bottom-right corner
        char side;   // the border's band the repaint covers
    } cases[] = {
        {"its bottom on the page's lower edge", CRect(-3000000, -1000000, -1000000, 0), 'b'},
        {"its right side on the page's right edge", CRect(-2000000, -1500000, 0, -500000), 'r'},
        {"below the page", CRect(-3000000, 1000000, -1000000, 2000000), 't'},
    };
    for (const auto& c : cases) {
        ViewScene s;
        CPage* page = s.Page();
        const CPoint corner = page->m_ptPosition + CPoint(page->m_pageSize.cx, page->m_pageSize.cy);
        CRect at = c.frame;
        at.OffsetRect(corner);
        auto* frame = new CTextRect;
        frame->SetRect(CRect(0, 0, at.Width(), at.Height()));
        POINT origin = at.TopLeft();
        page->AddOffsetsHead(&origin);
        page->InsertObject(origin.x, origin.y, frame, TRUE);
        frame->SetParent(page);
        CSettings red;
        red.m_lineWidth = 10;
        red.m_lineColor = RGB(255, 0, 0);
        frame->ApplyBorder(&red);
        // 10 pixels a millimetre, the page's corner at (300, 200).
        s.view.m_zoom = 0.1;
        s.view.m_scrollOrigin = CPoint(corner.x - 3000000, corner.y - 2000000);
        const QImage whole = s.Repainted();
        const CPoint tl = ToDevice(s.view, at.left, at.top), br = ToDevice(s.view, at.right, at.bottom);
        const int t = ToDevice(s.view, kBorder, 0).x - ToDevice(s.view, 0, 0).x;
        CRect band;
        switch (c.side) {
        case 'b': band = CRect(tl.x - t, br.y + 2, br.x + t, br.y + t - 1); break;
        case 'r': band = CRect(br.x + 2, tl.y - t, br.x + t - 1, br.y + t); break;
        default: band = CRect(tl.x - t, tl.y - t + 1, br.x + t, tl.y - 2); break;
        }
        ASSERT_TRUE(IsRed(whole.pixel(band.CenterPoint().x, band.CenterPoint().y))) << c.where;
        s.view.InvalidateRect(&band, TRUE);
        const QImage after = s.Screen();
        EXPECT_TRUE(after == whole) << c.where;
    }
}
