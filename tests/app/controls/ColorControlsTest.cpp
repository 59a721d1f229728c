/*
 * Drives the colour controls with simulated mouse and key input, then checks what they store and
 * what they send to their parent. In most of the tests that parent is a RecordingDialog, which
 * keeps the messages in sent, so a test acts on a control and then reads the count or the last
 * message. The result travels in lParam: a COLORREF from the grid and the honeycomb, hue and
 * saturation packed together from the disc, a brightness from the bar. The last test has no
 * recorder and sends such messages by hand to the pages of CDlgColor.
 */
#include "widgets/CColorPalette.h"
#include "view/dialogs/color/CColorPickers.h"
#include "view/dialogs/color/CColorSwatches.h"
#include "view/dialogs/color/CDlgColor.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/controls/ControlTestUtil.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using pavo_test::RecordingDialog;

constexpr UINT kHost = 9711;
constexpr int kSwatch = 1301;

// Runs while globals are initialised, before the tests start, so that SetUp can open the template
// by its number. SetUp asserts the flag first, as the host has nothing to open without it.
const bool hostRegistered = CDialogTemplate::Register(kHost, [](CDialogTemplate& t) {
    auto* box = new QVBoxLayout;
    CWndWidget* swatch = t.Custom(kSwatch, "WndRefPt", "", WS_TABSTOP);
    swatch->setFixedSize(40, 20);
    box->addWidget(swatch);
    box->addStretch();
    t.SetLayout(box);
});

// Opens a fresh host for each test. The controls are locals of the test bodies, so they are
// destroyed before the host they were created on.
class ColorControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hostRegistered);
        host.Open();
        host.m_hWnd->resize(400, 300);
    }
    RecordingDialog host{kHost};
};

TEST_F(ColorControls, PaletteCellsSelectionAndNotification)
{
    CColorPalette grid;
    const RECT rc = {0, 100, 100, 130};
    ASSERT_TRUE(grid.Create(&host, &rc, 0, FALSE, 0));
    // A width of 100 gives 16 columns of 100 / 16 = 6 pixels, covering x from 0 to 95. The 4
    // pixels left over belong to no cell, so 97 misses, while (95, 16) is column 15 of row 1: 16 +
    // 15 = 31.
    RECT cell;
    EXPECT_EQ(grid.HitTest(5, 3, &cell), 0);
    EXPECT_EQ(cell.right - cell.left, 6);
    EXPECT_EQ(grid.HitTest(97, 3, nullptr), -1);
    EXPECT_EQ(grid.HitTest(95, 16, nullptr), 31);

    QTest::mouseClick(grid.m_hWnd, Qt::LeftButton, {}, QPoint(97, 5));
    EXPECT_EQ(host.Count(WM_COLORCHANGED), 0);
    QTest::mouseClick(grid.m_hWnd, Qt::LeftButton, {}, QPoint(8, 5)); // cell 1
    ASSERT_EQ(host.Count(WM_COLORCHANGED), 1);
    // From the high byte down a COLORREF holds flag, blue, green and red: here the
    // palette-relative flag 2, then 255, 63 and 0.
    EXPECT_EQ(host.sent.back().lParam, LPARAM(0x02FF3F00));

    grid.SelectColor(0x000000FF); // red without the palette byte
    // The flag byte counts in the match. With nothing selected, GetColor leaves its output alone,
    // which the arbitrary start value shows.
    EXPECT_EQ(grid.GetSelectedIndex(), -1);
    COLORREF out = 0x123456;
    grid.GetColor(&out);
    EXPECT_EQ(out, COLORREF(0x123456));
    grid.SelectColor(0x020000FF);
    EXPECT_EQ(grid.GetSelectedIndex(), 16);
    EXPECT_EQ(grid.GetCellColor(33), grid.GetCellColor(39));

    CColorPalette quiet;
    const RECT rq = {0, 140, 80, 240};
    ASSERT_TRUE(quiet.Create(&host, &rq, 0, TRUE, 1));
    QTest::mouseClick(quiet.m_hWnd, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(quiet.GetSelectedIndex(), 2 * 4 + 1); // cells 20 x 12
    // Still the one message from the first grid: neither SelectColor nor a click on a grid created
    // with TRUE tells the parent.
    EXPECT_EQ(host.Count(WM_COLORCHANGED), 1);
    CColorPalette forty;
    const RECT r3 = {100, 140, 180, 190};
    ASSERT_TRUE(forty.Create(&host, &r3, 0, TRUE, 3));
    EXPECT_EQ(forty.HitTest(79, 49, nullptr), 39);
}

TEST_F(ColorControls, DiscAndBarReportPointsAndIgnoreOutside)
{
    CWndColorHueSaturation disc;
    ASSERT_TRUE(disc.Create(&host, CRect(0, 0, 206, 206), 255, 0, 0));
    // Pure red is hue 0 at full saturation, hence the rightmost point: centre 103 plus radius 100.
    EXPECT_EQ(disc.GetMarker(), CPoint(203, 103));
    QTest::mouseClick(disc.m_hWnd, Qt::LeftButton, {}, QPoint(103, 103));
    ASSERT_GE(host.Count(WM_COLORCHANGED), 1);
    // Hue is in the high word and saturation in the low one. The exact centre reports saturation 0
    // with hue 90.
    EXPECT_EQ(host.sent.back().lParam, LPARAM(90 << 16));
    const size_t before = host.sent.size();
    QTest::mouseClick(disc.m_hWnd, Qt::LeftButton, {}, QPoint(204, 204));
    EXPECT_EQ(host.sent.size(), before);

    CWndColorValue bar;
    ASSERT_TRUE(bar.Create(&host, CRect(220, 0, 240, 255), 255, 0, 0, 128));
    QTest::mousePress(bar.m_hWnd, Qt::LeftButton, {}, QPoint(10, 100));
    QTest::mouseMove(bar.m_hWnd, QPoint(10, -30));
    // Built by hand so that the move carries the left button as held at a point outside the
    // window. The value is clamped to 255 above the bar and to 0 below it, but the marker keeps
    // the raw y of 400.
    QMouseEvent above(QEvent::MouseMove, QPointF(10, -30), bar.m_hWnd->mapToGlobal(QPointF(10, -30)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.m_hWnd, &above);
    EXPECT_EQ(host.sent.back().lParam, 255);
    QMouseEvent below(QEvent::MouseMove, QPointF(10, 400), bar.m_hWnd->mapToGlobal(QPointF(10, 400)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.m_hWnd, &below);
    EXPECT_EQ(host.sent.back().lParam, 0);
    EXPECT_EQ(bar.GetMarkerY(), 400);
    QTest::mouseRelease(bar.m_hWnd, Qt::LeftButton, {}, QPoint(10, 400));
}

TEST_F(ColorControls, HoneycombMarksFirstEqualShadeAndReportsPicks)
{
    CWndPalette honeycomb;
    ASSERT_TRUE(honeycomb.Create(&host, CRect(0, 0, 180, 180), 255, 0, 0));
    QTest::mouseClick(honeycomb.m_hWnd, Qt::LeftButton, {}, QPoint(90, 90));
    ASSERT_EQ(host.Count(WM_COLORCHANGED), 1);
    EXPECT_EQ(host.sent.back().wParam, WPARAM(1));
    EXPECT_EQ(host.sent.back().lParam, LPARAM(0x020000FF));
    EXPECT_EQ(honeycomb.m_base, (ColorPicker::Rgb{255, 0, 0}));
}

TEST_F(ColorControls, SwatchDisabledPaintsShadowAndReturnOpensModalDialog)
{
    CButtonColor2 swatch;
    ASSERT_TRUE(swatch.SubclassDlgItem(kSwatch, &host));
    swatch.m_color = RGB(10, 200, 30);
    swatch.EnableWindow(FALSE);
    const QImage off = pavo_test::Picture(swatch, "swatch-disabled");
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(off.pixel(20, 10) & 0xFFFFFF, qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)) & 0xFFFFFF);
    swatch.EnableWindow(TRUE);

    // Modal: buttons and check boxes hidden, nothing sent before it ends.
    bool checked = false;
    // Set up before the key press, because the dialog's own loop holds keyClick until the dialog
    // closes. The checked flag shows that the callback, and so its expectations, really ran.
    pavo_test::WhenModal([&] {
        for (int id : {CDlgColor::IDC_NO_FILL, CDlgColor::IDC_NO_OUTLINE, CDlgColor::IDC_NO_SHADOW,
                       CDlgColor::IDC_BUTTON_FIRST, CDlgColor::IDC_BUTTON_LAST})
            EXPECT_FALSE(pavo_test::ModalControl(id)->isVisible()) << id;
        checked = true;
        pavo_test::ClickModal(IDOK);
    });
    swatch.SetFocus();
    QTest::keyClick(swatch.m_hWnd, Qt::Key_Return);
    EXPECT_TRUE(checked);
    EXPECT_EQ(host.Count(WM_CONTROLCHANGED), 1);
    EXPECT_EQ(host.Count(WM_COLORCHANGED), 0);
    EXPECT_EQ(swatch.m_color, RGB(10, 200, 30));
}

TEST_F(ColorControls, OtherColoursPageGivesPlainRgbUsualPagePaletteRelative)
{
    CDlgColor dlg(nullptr);
    dlg.SetColor(0x020000FF, nullptr, 0);
    ASSERT_TRUE(dlg.Create(302, nullptr));
    ASSERT_NE(dlg.m_pUsual, nullptr);
    ASSERT_NE(dlg.m_pFull, nullptr);
    // A grid pick recentres the honeycomb; a shade keeps the base.
    dlg.m_pUsual->SendMessage(WM_COLORCHANGED, 0, 0x02FF3F00);
    EXPECT_EQ(dlg.GetColor(), COLORREF(0x02FF3F00));
    // wParam 0 marks a grid pick and 1 a shade, so only the first message moves the base, to the
    // red 0, green 63 and blue 255 held in 0x02FF3F00.
    EXPECT_EQ(dlg.m_pUsual->m_honeycomb.m_base, (ColorPicker::Rgb{0, 63, 255}));
    dlg.m_pUsual->SendMessage(WM_COLORCHANGED, 1, 0x02112233);
    EXPECT_EQ(dlg.m_pUsual->m_honeycomb.m_base, (ColorPicker::Rgb{0, 63, 255}));
    // The disc on the other page: plain RGB.
    dlg.m_pFull->SendMessage(WM_COLORCHANGED, 1, (0 << 16) | 255);
    EXPECT_EQ(dlg.GetColor() >> 24, 0u);
    dlg.DestroyWindow();
}

} // namespace
