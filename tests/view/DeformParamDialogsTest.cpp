// The sphere's and the cylinder's live parameter dialogs on a fake
// deformation mode that records the handle lists it is given.
#include "platform/win/UiNumbers.h"
#include "view/dialogs/CDlgSpesParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct FakeDeformHost : CDeformParamHost {
    std::vector<POINT> handles;
    int previews = 0;
    UINT ended = 0;
    std::vector<POINT>& ParamHandles() override { return handles; }
    void ParamPreview() override { ++previews; }
    void ParamEnd(UINT nID) override { ended = nID; }
};

CString DpText(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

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
    const Row rows[] = {
        {"pole on the centre", {{1000, 1000}, {601000, 1000}, {1000, 1000}}, 0, 0},
        {"pole half up", {{1000, 301000}, {601000, 1000}, {1000, 1000}}, 30, 0},
        {"pole on the right", {{301000, 1000}, {601000, 1000}, {1000, 1000}}, 0, 30},
        {"pole outside the outline", {{2001000, 1000}, {601000, 1000}, {1000, 1000}}, 0, 90},
    };
    for (const Row& r : rows) {
        double radius = 0;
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
    const double f = CDlgSpesParam::UnitFactor();
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamSphere::IDC_RADIUS), 600 * f, 1e-6);

    // 2 mm is below the 5 mm minimum: the field shows 5 mm, the handles 500000.
    const CString two = FormatUiNumber("%g", 200 * f);
    dialog.SetDlgItemText(CDlgSpesParamSphere::IDC_RADIUS, two);
    EXPECT_EQ(host.handles[1].x - host.handles[2].x, 500000);
    EXPECT_NEAR(DpNumber(dialog, CDlgSpesParamSphere::IDC_RADIUS), 500 * f, 1e-6);
    const int previews = host.previews;
    EXPECT_GT(previews, 0);

    const std::vector<POINT> before = host.handles;
    const CString past = FormatUiNumber("%g", 30000 * f);
    for (const CString& bad : {CString("abc"), CString("1e400"), past}) {
        dialog.SetDlgItemText(CDlgSpesParamSphere::IDC_RADIUS, bad);
        EXPECT_EQ(host.handles[0].x, before[0].x) << bad.GetString();
        EXPECT_EQ(host.handles[1].x, before[1].x) << bad.GetString();
    }
    EXPECT_EQ(host.previews, previews);

    // A drag in the view: the fields follow, nothing goes back.
    std::vector<POINT> dragged = {{1000, 301000}, {601000, 1000}, {1000, 1000}};
    dialog.OnHandlesChanged(dragged);
    EXPECT_EQ(DpText(dialog, CDlgSpesParamSphere::IDC_LATITUDE), "30");
    EXPECT_EQ(host.previews, previews);

    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(host.ended, 32846u);
    dialog.DestroyWindow();
}

TEST(DeformParamDialogs, CylinderAngleRoundTripsThroughItsHandles)
{
    FakeDeformHost host;
    const CRect rect(0, 0, 400000, 200000);
    const CPoint c = rect.CenterPoint();
    host.handles = {{c.x, c.y + 200000}, {c.x + 600000, c.y}};
    CDlgSpesParamCylindre dialog(&host);
    dialog.SetRect(rect);
    ASSERT_TRUE(dialog.CreateFor(host.handles));
    EXPECT_EQ(dialog.m_nAngle, 0);
    EXPECT_EQ(dialog.m_dRadius, 600000);
    dialog.SetDlgItemText(CDlgSpesParamCylindre::IDC_ANGLE, "45");
    int angle = 0;
    double radius = 0;
    CDlgSpesParamCylindre::Measure(host.handles, c, angle, radius);
    EXPECT_EQ(angle, 45);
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
    EXPECT_EQ(dialog.m_dRadius, 600000);
    EXPECT_TRUE(dialog.m_bClockwise);
    EXPECT_EQ(dialog.m_nStart, 89); // truncated, as the handle was
    EXPECT_NEAR(ReadUiNumber(DpText(dialog, CDlgSpesParamSpirale::IDC_GROWTH)), 25.0, 1e-9);

    dialog.SetDlgItemText(CDlgSpesParamSpirale::IDC_GROWTH, FormatUiNumber("%g", 0.5));
    EXPECT_EQ(DpText(dialog, CDlgSpesParamSpirale::IDC_GROWTH), "1");
    EXPECT_EQ(host.handles[1].y, 1000);
    EXPECT_EQ(host.handles[0].y, 800000);

    const std::vector<POINT> before = host.handles;
    dialog.SetDlgItemText(CDlgSpesParamSpirale::IDC_GROWTH, "abc");
    EXPECT_EQ(host.handles[1].y, before[1].y);
    dialog.DestroyWindow();
}

} // namespace
