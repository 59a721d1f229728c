// The circle's, sphere's, cylinder's and spiral's live parameter dialogs on
// a fake deformation mode that records the handle lists it is given.
#include "platform/win/AfxMessageBox.h"
#include "platform/win/UiNumbers.h"
#include "view/dialogs/CDlgSpesParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Drives the parameter dialogs in both directions and checks that fields and handles agree. A text
// set in a field goes through the dialog into this host's handle list, followed by ParamPreview; a
// drag comes the other way through OnHandlesChanged and must cause no preview. ParamHandles
// returns a reference, so the dialogs write into the very vector the tests read. CreateFor must
// come before a field is used, and SetRect or SetText, where a dialog needs them, before
// CreateFor.
struct FakeDeformHost : CDeformParamHost {
    std::vector<POINT> handles;
    int previews = 0;
    // Stays 0 until a dialog ends; then it holds the id it was given, 32846 after IDOK and 32845
    // after IDCANCEL.
    UINT ended = 0;
    std::vector<POINT>& ParamHandles() override { return handles; }
    void ParamPreview() override { ++previews; }
    void ParamEnd(UINT nID) override { ended = nID; }
    // Returns a fixed point, so the tests of "Centrer" know which numbers to expect.
    bool ParamVisibleCentre(CPoint& centre) override
    {
        centre = CPoint(10500000, 14850000);
        return true;
    }
    // Added to a handle's position to give the number shown. A test that leaves it alone sees the
    // centre 5000000 as 5000 times the unit factor, with nothing added.
    CPoint rulerOffset;
    CPoint ParamRulerOffset() override { return rulerOffset; }
};

CString DpText(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

// For lengths, whose text depends on the display unit; whole degrees are compared as text with
// DpText.
double DpNumber(CWnd& dialog, int id)
{
    return ReadUiNumber(DpText(dialog, id));
}

TEST(DeformParamDialogs, SphereMeasuresItsHandles)
{
    struct Row {
        const char* name;
        std::vector<POINT> handles; // pole, radius, centre
        int latitude, longitude;
    };
    // The centre is at (1000, 1000) and not at the origin, so Measure must subtract it. A pole
    // 300000 from the centre with a radius of 600000 gives asin(0.5) = 30 degrees; at 2000000 the
    // ratio is above 1 and the angle is held at 90.
    const Row rows[] = {
        {"pole on the centre", {{1000, 1000}, {601000, 1000}, {1000, 1000}}, 0, 0},
        {"pole half up", {{1000, 301000}, {601000, 1000}, {1000, 1000}}, 30, 0},
        {"pole on the right", {{301000, 1000}, {601000, 1000}, {1000, 1000}}, 0, 30},
        {"pole outside the outline", {{2001000, 1000}, {601000, 1000}, {1000, 1000}}, 0, 90},
    };
    for (const Row& r : rows) {
        double radius = 0;
        // No row expects -1, so an angle that Measure fails to set is noticed.
        int latitude = -1, longitude = -1;
        CDlgSpesParamSphere::Measure(r.handles, radius, latitude, longitude);
        EXPECT_EQ(radius, 600000) << r.name;
        EXPECT_EQ(latitude, r.latitude) << r.name;
        EXPECT_EQ(longitude, r.longitude) << r.name;
    }
}

TEST(DeformParamDialogs, SphereRadiusTypedWritesTheHandlesAndBadTextLeavesThem)
{
    FakeDeformHost host;
    host.handles = {{1000, 1000}, {601000, 1000}, {1000, 1000}};
    CDlgSpesParamSphere dialog(&host);
    ASSERT_TRUE(dialog.CreateFor(host.handles));
    // A field shows the handle length divided by 1000, times this factor: 600000 reads as 600 * f.
    // The tests build their texts with it so that they hold in whatever unit is in use.
    const double f = CDlgSpesParam::UnitFactor();
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamSphere::IDC_RADIUS), 600 * f, 1e-6);

    // 2 mm is below the 5 mm minimum: the field shows 5 mm, the handles 500000.
    const CString two = FormatUiNumber("%g", 200 * f);
    dialog.SetDlgItemText(CDlgSpesParamSphere::IDC_RADIUS, two);
    // The radius is the distance from the centre, handle 2, to handle 1. It has changed as soon as
    // the text is set, with no other message sent.
    EXPECT_EQ(host.handles[1].x - host.handles[2].x, 500000);
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamSphere::IDC_RADIUS), 500 * f, 1e-6);
    const int previews = host.previews;
    EXPECT_GT(previews, 0);

    // Taken after the radius was raised to 500000, so this is the state that bad texts must leave
    // in place.
    const std::vector<POINT> before = host.handles;
    const CString past = FormatUiNumber("%g", 30000 * f);
    {
        // Records the message boxes raised while it is in scope, for their number and text to be
        // checked.
        CMessageBoxScript boxes;
        // Three ways to fail: no number at all, a number too large for a double, and a length past
        // the upper limit.
        for (const CString& bad : {CString("abc"), CString("1e400"), past}) {
            dialog.SetDlgItemText(CDlgSpesParamSphere::IDC_RADIUS, bad);
            EXPECT_EQ(host.handles[0].x, before[0].x) << bad.GetString();
            EXPECT_EQ(host.handles[1].x, before[1].x) << bad.GetString();
        }
        // A good value among the bad ones: it must raise no box and bring the one extra preview
        // counted below.
        dialog.SetDlgItemText(CDlgSpesParamSphere::IDC_RADIUS, FormatUiNumber("%g", 600 * f));
        dialog.SetDlgItemText(CDlgSpesParamSphere::IDC_LATITUDE, "91");
        ASSERT_EQ(boxes.Count(), 4);
        // Boxes are numbered from 0, so this is the third bad radius, 30000 * f. Its message must
        // name the limit, 21000 * f.
        EXPECT_NE(boxes.Boxes()[2].text.Find(FormatUiNumber("%.15g", 21000 * f)), -1) << boxes.Boxes()[2].text.GetString();
        EXPECT_NE(boxes.Boxes()[3].text.Find("-90"), -1) << boxes.Boxes()[3].text.GetString();
        EXPECT_EQ(dialog.m_nLatitude, 0);
    }
    EXPECT_EQ(host.previews, previews + 1); // only the good radius

    // A drag in the view: the fields follow, nothing goes back.
    std::vector<POINT> dragged = {{1000, 301000}, {601000, 1000}, {1000, 1000}};
    // The list passed here is not the host's own. Filling the fields changes their text just as
    // typing does, so the dialog must tell the two apart or it would write back and preview again.
    dialog.OnHandlesChanged(dragged);
    EXPECT_EQ(DpText(dialog, CDlgSpesParamSphere::IDC_LATITUDE), "30");
    EXPECT_EQ(host.previews, previews + 1);

    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(host.ended, 32846u);
    dialog.DestroyWindow();
}

TEST(DeformParamDialogs, CylinderAngleRoundTripsThroughItsHandles)
{
    FakeDeformHost host;
    const CRect rect(0, 0, 400000, 200000);
    const CPoint c = rect.CenterPoint();
    // The centre is (200000, 100000). The first handle lies straight along y from it, which is
    // angle 0; the second lies 600000 along x, which is the radius.
    host.handles = {{c.x, c.y + 200000}, {c.x + 600000, c.y}};
    CDlgSpesParamCylindre dialog(&host);
    // Measure needs the centre as well as the handles, so the rectangle must be known before
    // CreateFor reads them.
    dialog.SetRect(rect);
    ASSERT_TRUE(dialog.CreateFor(host.handles));
    EXPECT_EQ(dialog.m_nAngle, 0);
    EXPECT_EQ(dialog.m_dRadius, 600000);
    dialog.SetDlgItemText(CDlgSpesParamCylindre::IDC_ANGLE, "45");
    int angle = 0;
    double radius = 0;
    CDlgSpesParamCylindre::Measure(host.handles, c, angle, radius);
    EXPECT_EQ(angle, 45);
    // Handles hold whole units, so a radius measured back from a turned handle may be off by a
    // unit or two.
    EXPECT_NEAR(radius, 600000, 2);
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(host.ended, 32845u);
    dialog.DestroyWindow();
}

TEST(DeformParamDialogs, SpiralGrowthBelowOnePercentBecomesOne)
{
    FakeDeformHost host;
    const CRect rect(0, 0, 400000, 200000);
    // Centre 600000 below the bottom, a quarter turn along: clockwise.
    host.handles = {{LONG(std::trunc(90 * 600000 * M_PI / 180)), 800000}, {1, 25000}};
    CDlgSpesParamSpirale dialog(&host);
    dialog.SetRect(rect);
    ASSERT_TRUE(dialog.CreateFor(host.handles));
    // The centre's y of 800000 less the rectangle's bottom, 200000.
    EXPECT_EQ(dialog.m_dRadius, 600000);
    EXPECT_TRUE(dialog.m_bClockwise);
    // The handle's x is trunc(942477.8) = 942477, which measures back as 89.9999 degrees and is
    // cut to 89.
    EXPECT_EQ(dialog.m_nStart, 89); // truncated, as the handle was
    EXPECT_NEAR(ReadUiNumber(DpText(dialog, CDlgSpesParamSpirale::IDC_GROWTH)), 25.0, 1e-9);

    // Below the range the value is raised to 1 percent, in the field and in the handle, where 1000
    // stands for one percent: the 25 shown before came from 25000.
    dialog.SetDlgItemText(CDlgSpesParamSpirale::IDC_GROWTH, FormatUiNumber("%g", 0.5));
    EXPECT_EQ(DpText(dialog, CDlgSpesParamSpirale::IDC_GROWTH), "1");
    EXPECT_EQ(host.handles[1].y, 1000);
    EXPECT_EQ(host.handles[0].y, 800000);

    const std::vector<POINT> before = host.handles;
    CMessageBoxScript boxes;
    // Above the range the text is refused instead: a box appears and the handle keeps its value.
    for (const char* bad : {"abc", "1e400", "1001"}) {
        dialog.SetDlgItemText(CDlgSpesParamSpirale::IDC_GROWTH, bad);
        EXPECT_EQ(host.handles[1].y, before[1].y) << bad;
    }
    EXPECT_EQ(boxes.Count(), 3);
    dialog.DestroyWindow();
}

// Clockwise circle handles: start, centre, flags with the opening.
std::vector<POINT> CircleHandles(CPoint centre, int radius, int phase, int flags, int opening)
{
    // Phase 0 puts the start at the centre's y less the radius; phase 90 puts it at the centre's x
    // less the radius.
    const double theta = phase * M_PI / 180;
    // The third point is no position: x holds the flags and y the opening in radians times 100000.
    // For 100 degrees that is trunc(174532.9) = 174532, so a reader must round to get 100 back.
    return {{LONG(centre.x - std::trunc(std::sin(theta) * radius)), LONG(centre.y - std::trunc(std::cos(theta) * radius))},
            centre,
            {flags, LONG(std::trunc(opening * M_PI / 18 * 10000))}};
}

TEST(DeformParamDialogs, CirclePhaseOfStartHandlesAboveOrBesideTheCentre)
{
    const CPoint c(5000000, 5000000);
    // The same start gives 180 less the clockwise phase when the text turns the other way: 0
    // becomes 180, 90 stays 90, and 270 is brought back to -90.
    const struct {
        POINT start;
        BOOL clockwise;
        int phase;
    } rows[] = {
        {{c.x, c.y - 800000}, TRUE, 0},    {{c.x, c.y + 800000}, TRUE, 180},  {{c.x - 800000, c.y}, TRUE, 90},
        {{c.x + 800000, c.y}, TRUE, -90},  {{c.x, c.y - 800000}, FALSE, 180}, {{c.x - 800000, c.y}, FALSE, 90},
        {{c.x + 800000, c.y}, FALSE, -90}, // 180 - (-90) brought back into range
    };
    for (const auto& r : rows) {
        // Bit 8 of the third point's x marks clockwise; the opening of 0 plays no part in these
        // checks.
        const std::vector<POINT> h = {r.start, c, {r.clockwise ? 8 : 0, 0}};
        const CDlgSpesParamCercle::Shape s = CDlgSpesParamCercle::Measure(h);
        EXPECT_EQ(s.phase, r.phase) << r.start.x << "," << r.start.y << " clockwise " << r.clockwise;
        // The starts lie exactly along an axis, so the radius needs no tolerance.
        EXPECT_EQ(s.radius, 800000);
    }
}

TEST(DeformParamDialogs, CircleTypedValuesWriteTheHandles)
{
    FakeDeformHost host;
    // Projected, clockwise, an opening of 100 degrees, the start on top.
    host.handles = CircleHandles({5000000, 6000000}, 1000000, 0, 1 | 8, 100);
    CDlgSpesParamCercle dialog(&host);
    dialog.SetText(2000000, 0);
    ASSERT_TRUE(dialog.CreateFor(host.handles));
    const double f = CDlgSpesParam::UnitFactor();
    EXPECT_EQ(DpText(dialog, CDlgSpesParamCercle::IDC_OPENING), "100");
    EXPECT_EQ(DpText(dialog, CDlgSpesParamCercle::IDC_PHASE), "0");
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_X), 5000 * f, 1e-6);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(CDlgSpesParamCercle::IDC_CLOCKWISE));
    // The field can be used because bit 2 of the flags is not set; the last test sets it and finds
    // the field disabled.
    EXPECT_TRUE(dialog.GetDlgItem(CDlgSpesParamCercle::IDC_OPENING)->IsWindowEnabled());

    // 2 mm: raised to the 5 mm minimum in the field and in the handles.
    dialog.SetDlgItemText(CDlgSpesParamCercle::IDC_RADIUS, FormatUiNumber("%g", 200 * f));
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_RADIUS), 500 * f, 1e-6);
    CDlgSpesParamCercle::Shape s = CDlgSpesParamCercle::Measure(host.handles);
    // The start point is cut to whole units, hence the tolerance of 1.
    EXPECT_NEAR(s.radius, 500000, 1);
    // The opening went through the handle list and comes back whole.
    EXPECT_EQ(s.opening, 100);
    EXPECT_EQ(s.phase, 0);
    // A new radius moves the start handle; the centre and the flags must stay as they were.
    EXPECT_EQ(host.handles[1].x, 5000000);
    EXPECT_EQ(host.handles[2].x, 1 | 8);

    // Anticlockwise keeps the phase shown; the handles turn the other way.
    dialog.CheckDlgButton(CDlgSpesParamCercle::IDC_CLOCKWISE, 0);
    // CheckDlgButton changes the mark without sending BN_CLICKED, so both buttons are set by hand
    // and the click is sent separately.
    dialog.CheckDlgButton(CDlgSpesParamCercle::IDC_ANTICLOCKWISE, 1);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_ANTICLOCKWISE, BN_CLICKED), 0);
    s = CDlgSpesParamCercle::Measure(host.handles);
    EXPECT_FALSE(s.clockwise);
    EXPECT_EQ(s.phase, 0);
    // Phase 0 now lies on the other side of the centre: clockwise it was at the smaller y,
    // anticlockwise it is at the larger one.
    EXPECT_GT(host.handles[0].y, host.handles[1].y);

    // "Symétrie": half the opening, negative for a right-aligned text.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_SYMMETRY, BN_CLICKED), 0);
    // Half of the opening of 100, with the minus sign that alignment 0 gives here.
    EXPECT_EQ(DpText(dialog, CDlgSpesParamCercle::IDC_PHASE), "-50");
    // Alignment 3 needs no turn, so the same button now gives phase 0.
    dialog.SetText(2000000, 3);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_SYMMETRY, BN_CLICKED), 0);
    EXPECT_EQ(DpText(dialog, CDlgSpesParamCercle::IDC_PHASE), "0");
    EXPECT_EQ(CDlgSpesParamCercle::Measure(host.handles).phase, 0);

    // "Centrer": the middle the mode gives.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_CENTRE, BN_CLICKED), 0);
    EXPECT_EQ(host.handles[1].x, 10500000);
    EXPECT_EQ(host.handles[1].y, 14850000);

    // Bad texts and values past their range: the message, the handles kept.
    const std::vector<POINT> before = host.handles;
    const int previews = host.previews;
    {
        CMessageBoxScript boxes;
        const struct {
            int id;
            CString text;
        } bad[] = {{CDlgSpesParamCercle::IDC_RADIUS, "abc"},
                   {CDlgSpesParamCercle::IDC_RADIUS, "1e400"},
                   {CDlgSpesParamCercle::IDC_RADIUS, FormatUiNumber("%g", 25000 * f)},
                   {CDlgSpesParamCercle::IDC_OPENING, "361"},
                   {CDlgSpesParamCercle::IDC_PHASE, "-181"},
                   {CDlgSpesParamCercle::IDC_X, FormatUiNumber("%g", 50000 * f)}};
        for (const auto& b : bad) {
            // The good text is put back after a bad one, so the next entry starts from a valid
            // dialog. The count of exactly 6 also shows that restoring raises no box.
            const CString good = DpText(dialog, b.id);
            dialog.SetDlgItemText(b.id, b.text);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(host.handles[i].x, before[i].x) << b.text.GetString();
                EXPECT_EQ(host.handles[i].y, before[i].y) << b.text.GetString();
            }
            dialog.SetDlgItemText(b.id, good);
        }
        EXPECT_EQ(boxes.Count(), 6);
        // The fourth entry is the opening of 361; its message must name the limit of 360.
        EXPECT_NE(boxes.Boxes()[3].text.Find("360"), -1) << boxes.Boxes()[3].text.GetString();
    }
    EXPECT_EQ(host.handles[0].x, before[0].x);

    // A drag: the numbers follow, nothing written, the check boxes kept.
    const int afterBad = host.previews;
    // Not an exact count, since putting the good texts back may preview as well.
    EXPECT_GE(afterBad, previews);
    dialog.OnHandlesChanged(CircleHandles({2000000, 3000000}, 700000, 90, 8, 100));
    EXPECT_EQ(DpText(dialog, CDlgSpesParamCercle::IDC_PHASE), "90");
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_RADIUS), 700 * f, 1e-6);
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_Y), 3000 * f, 1e-6);
    EXPECT_EQ(host.previews, afterBad);
    // The dragged handles carry the clockwise bit, yet the button stays as the user left it: a
    // drag updates the numbers alone.
    EXPECT_FALSE(dialog.IsDlgButtonChecked(CDlgSpesParamCercle::IDC_CLOCKWISE));

    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(host.ended, 32846u);
    dialog.DestroyWindow();
}

// The block lies 2,3 cm right of the sheet's corner and 1 cm above it: the
// centre fields read and take the rulers' numbers, the handles stay the block's.
TEST(DeformParamDialogs, CircleCentreFieldsCountFromTheSheetsCorner)
{
    FakeDeformHost host;
    host.rulerOffset = CPoint(2300000, -1000000);
    host.handles = CircleHandles({5000000, 6000000}, 1000000, 0, 1 | 8, 100);
    CDlgSpesParamCercle dialog(&host);
    ASSERT_TRUE(dialog.CreateFor(host.handles));
    const double f = CDlgSpesParam::UnitFactor();
    // 5000000 + 2300000 = 7300000, shown as 7300 * f; for y, 6000000 - 1000000 gives 5000 * f.
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_X), 7300 * f, 1e-6);
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_Y), 5000 * f, 1e-6);
    // A radius is a length and not a position, so the offset does not touch it.
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_RADIUS), 1000 * f, 1e-6);

    // 10 cm typed on the rulers' x: the block's x 7,7 cm; the radius kept.
    dialog.SetDlgItemText(CDlgSpesParamCercle::IDC_X, FormatUiNumber("%g", 10000 * f));
    // Typing takes the offset off again: 10000000 - 2300000 = 7700000.
    EXPECT_EQ(host.handles[1].x, 7700000);
    EXPECT_EQ(host.handles[1].y, 6000000);
    // The start handle must move along with the centre; left behind, it would change the radius.
    EXPECT_NEAR(CDlgSpesParamCercle::Measure(host.handles).radius, 1000000, 1);

    // "Centrer": the middle the mode gives (in the block's frame), shown on the rulers.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_CENTRE, BN_CLICKED), 0);
    EXPECT_EQ(host.handles[1].x, 10500000);
    EXPECT_EQ(host.handles[1].y, 14850000);
    // 10500000 + 2300000 = 12800000 and 14850000 - 1000000 = 13850000: the handles keep the host's
    // point and the fields alone are shifted.
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_X), 12800 * f, 1e-6);
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_Y), 13850 * f, 1e-6);

    // A drag of the centre: the fields follow on the rulers.
    dialog.OnHandlesChanged(CircleHandles({2000000, 3000000}, 700000, 90, 8, 100));
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_X), 4300 * f, 1e-6);
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamCercle::IDC_Y), 2000 * f, 1e-6);
    dialog.DestroyWindow();
}

TEST(DeformParamDialogs, CircleSymmetryWithoutOpeningUsesHalfTheTextAngle)
{
    FakeDeformHost host;
    // The text's own opening (bit 1), radius 1 000 000, text 2 000 000 wide:
    // half the text angle is trunc(2 x 90 / pi) = 57 degrees.
    host.handles = CircleHandles({5000000, 6000000}, 1000000, 0, 1 | 2 | 8, 180);
    // The host's handles are shared by the rounds, so a later dialog starts from the phase the one
    // before left. The result holds because it comes from the radius, the text width and the
    // alignment, not from the old phase.
    for (const auto& [alignment, phase] : {std::pair{0, "-57"}, std::pair{1, "57"}, std::pair{3, "0"}}) {
        CDlgSpesParamCercle dialog(&host);
        dialog.SetText(2000000, alignment);
        ASSERT_TRUE(dialog.CreateFor(host.handles));
        // Bit 2 disables the opening field, and the 180 in the handle is not used: half of it
        // would give 90, not 57.
        EXPECT_FALSE(dialog.GetDlgItem(CDlgSpesParamCercle::IDC_OPENING)->IsWindowEnabled());
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_SYMMETRY, BN_CLICKED), 0);
        EXPECT_EQ(DpText(dialog, CDlgSpesParamCercle::IDC_PHASE), phase) << alignment;
        dialog.DestroyWindow();
    }
}

} // namespace
