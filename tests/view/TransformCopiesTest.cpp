// The transformation dialogs' previews, transformed copies, offsets and
// colour gradient, their collapse toggle and the bounds of the copy count.
#include "drawing/CComplexDraw.h"
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"
#include "view/dialogs/CDlgTransform.h"
#include "view/dialogs/CDlgTransformCopies.h"

#include "widgets/ControlMessages.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using view_test::Command;
using view_test::Put;
using view_test::ViewScene;

namespace {

// Runs the rotation, reflection, scaling and slant dialogs on a small rectangle and compares both
// the preview and the applied objects with rectangles worked out beforehand. The fixture places
// and selects the box; a test opens a dialog by its command, sets its fields, which redraws the
// preview at once, and clicks Apply. Without copies Apply changes the box itself; with copies the
// box stays and new objects join the page, where Others finds them. Loops undo each case so that
// the next starts from the same box. Lengths are in document units, 100000 to the millimetre.
constexpr int kDocMm = 100000; // document units

// A w x h rectangle at (x, y) from the page's top-left corner.
CDraw* Rectangle(ViewScene& s, int x, int y, int w, int h, CSettings style)
{
    // Built at the origin with its size only; Put then gives it its place on the page.
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, style, FALSE);
    return Put(s, p, x, y);
}

// Pairs the command that opens a dialog with the key under which the app hands that dialog out.
struct Opener {
    UINT command;
    CTavixApp::TransformDialog which;
};
constexpr Opener kRotation{ID_ROTATE, CTavixApp::kDlgRotation}, kReflection{ID_MIRROR, CTavixApp::kDlgReflection},
    kScaling{ID_SCALE, CTavixApp::kDlgScaling}, kSlant{ID_SLANT, CTavixApp::kDlgSlant};

} // namespace

// A 20 x 10 mm rectangle selected at (80, 90) mm; the dialogs in millimetres.
class TransformCopies : public ::testing::Test {
protected:
    TransformCopies()
    {
        // Unit 0 is millimetres, so "10" typed into an offset field means 1000000 document units.
        s.app.m_unitTable.m_nCurrentUnit = 0;
        box = Rectangle(s, 80 * kDocMm, 90 * kDocMm, 20 * kDocMm, 10 * kDocMm, CSettings());
        s.Page()->SelectObject(box, FALSE);
        // Paints once before a dialog opens, so that later checks of the screen start from a page
        // already shown.
        s.Paint();
        before = Rect(box);
    }
    // These dialogs are not modal: the command returns with the window open, and the test then
    // gets the dialog from the app.
    CDlgTransform* Open(const Opener& d)
    {
        Command(s, d.command);
        return s.app.GetTransformDialog(d.which);
    }
    static void Type(CWnd* dlg, int id, const char* text) { dlg->SetDlgItemText(id, text); }
    static void Apply(CDlgTransform* dlg)
    {
        // Clicks the real button, so a disabled Apply would do nothing here, as for a user.
        qobject_cast<QPushButton*>(dlg->GetDlgItem(CDlgTransform::IDC_APPLY)->m_hWnd)->click();
    }
    // Copy count and offsets (mm; the vertical one upwards) in the panel.
    static void AskCopies(CDlgTransform* dlg, const char* count, const char* h = "0", const char* v = "0")
    {
        // Both offsets are written even when they are 0, so a case never depends on what an
        // earlier one left in the panel.
        Type(dlg->Copies(), CDlgTransformCopies::IDC_OFFSET_H, h);
        Type(dlg->Copies(), CDlgTransformCopies::IDC_OFFSET_V, v);
        Type(dlg->Copies(), CDlgTransformCopies::IDC_COUNT, count);
    }
    // An object's rectangle on the page.
    CRect Rect(CDraw* o)
    {
        for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;) {
            // Read before GetNextChild, which moves pos on; afterwards it would be the offset of
            // the following object.
            const POINT offset = *s.Page()->GetOffsetPtrAt(&pos);
            if (s.Page()->GetNextChild(&pos) == o) {
                CRect r;
                o->GetRect(&r);
                // An object's own rectangle leaves out its offset on the page, so two equal shapes
                // in different places could not be told apart without this.
                r.OffsetRect(offset.x, offset.y);
                return r;
            }
        }
        return CRect();
    }
    // The page's objects other than the ones given, in the order they were
    // added (the page lists the front first).
    std::vector<CDraw*> Others(std::initializer_list<CDraw*> known)
    {
        std::vector<CDraw*> found;
        for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;) {
            CDraw* o = s.Page()->GetNextChild(&pos);
            // Inserting at the front turns the page's order round: copies listed as 3, 2, 1 come
            // out as 1, 2, 3, so index k - 1 is copy k.
            if (std::find(known.begin(), known.end(), o) == known.end())
                found.insert(found.begin(), o);
        }
        return found;
    }
    // The bounds of what the preview drew, on the page.
    CRect PreviewBounds(const CDlgTransform* dlg)
    {
        // Preview points are relative to the selection's offset, which is added here to make them
        // comparable with Rect.
        const CPoint o = s.Page()->m_ptSelectionOffset;
        CRect r = Bounds(dlg->ShownPreview().points);
        r.OffsetRect(o.x, o.y);
        return r;
    }
    static CRect Bounds(const std::vector<POINT>& pts)
    {
        // Starts from the first point, since an empty rectangle would pull the corner (0, 0) into
        // the bounds. There must be at least one point.
        CRect r(pts.front(), pts.front());
        for (const POINT& p : pts)
            r.left = std::min(r.left, p.x), r.top = std::min(r.top, p.y), r.right = std::max(r.right, p.x),
            r.bottom = std::max(r.bottom, p.y);
        return r;
    }
    // One view pixel in document units, and a little more.
    int Pixels(int n) const { return int(std::ceil(n * 1000.0 / s.view.m_zoom)); }

    ViewScene s;
    CDraw* box = nullptr;
    // The box on the page as the test starts; expected positions are worked out from it.
    CRect before;
};

namespace {

// Compares the four edges one by one, so a shape of the right size in the wrong place fails too.
// The tolerance is in document units.
void ExpectRectNear(const CRect& got, const CRect& want, int tolerance, const char* what)
{
    EXPECT_NEAR(got.left, want.left, tolerance) << what;
    EXPECT_NEAR(got.top, want.top, tolerance) << what;
    EXPECT_NEAR(got.right, want.right, tolerance) << what;
    EXPECT_NEAR(got.bottom, want.bottom, tolerance) << what;
}

} // namespace

TEST_F(TransformCopies, RotationBy90TurnsWhatLiesRightOfTheCentreAboveItInPreviewAndApply)
{
    CDlgTransform* dlg = Open(kRotation);
    // Reference points are numbered row by row in a 3 x 3 grid: 0 top-left, 1 top middle, 3
    // middle-left, 4 the centre, 7 bottom middle.
    dlg->m_refPoint.m_nSelected = 3; // middle-left: the rectangle lies right of the centre
    // The angle is still neutral, so opening the dialog must draw nothing.
    EXPECT_TRUE(s.Overlay().IsMaskZero());
    Type(dlg, CDlgTransform::IDC_ANGLE, "90");
    const int cy = (before.top + before.bottom) / 2;
    // In millimetres the box covers 80 to 100 across and 90 to 100 down, and turns about (80, 95).
    // Its 20 to the right become 20 upwards, its half height 5 to each side: 75 to 85 across, 75
    // to 95 down.
    const CRect turned(before.left - 5 * kDocMm, cy - 20 * kDocMm, before.left + 5 * kDocMm, cy);
    EXPECT_EQ(dlg->ShownPreview().figures, 1);
    // The preview may be off by two screen pixels; the applied rectangle below is held to 2
    // document units.
    ExpectRectNear(PreviewBounds(dlg), turned, Pixels(2), "preview");
    EXPECT_FALSE(s.Overlay().IsMaskZero());
    Apply(dlg);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Rotation Objet");
    ExpectRectNear(Rect(box), turned, 2, "applied");
    EXPECT_TRUE(s.ShowsAsRepainted()); // the preview erased
}

TEST_F(TransformCopies, RotationCopiesTurnByStepsAndTheirOffsetTurnsWithThem)
{
    CDlgTransform* dlg = Open(kRotation);
    // Filled in the first pass, where the offset is 0, and used in the second to measure how far
    // the offset alone moves each copy.
    std::vector<CRect> unmoved;
    for (const char* offset : {"0", "10"}) {
        Type(dlg, CDlgTransform::IDC_ANGLE, "90");
        AskCopies(dlg, "3", offset);
        EXPECT_EQ(dlg->ShownPreview().figures, 3);
        Apply(dlg);
        EXPECT_EQ(Rect(box), before); // the selection stays
        const std::vector<CDraw*> copies = Others({box});
        ASSERT_EQ(copies.size(), 3u);
        for (int k = 1; k <= 3; ++k) {
            const CRect r = Rect(copies[size_t(k - 1)]);
            const double a = k * std::numbers::pi / 6; // 30, 60, 90 degrees
            // Bounds of a turned 20 x 10 mm box. For copy 1 at 30 degrees the width is 17.32 + 5 =
            // 22.32 mm and the height 10 + 8.66 = 18.66 mm.
            EXPECT_NEAR(r.Width(), 20 * kDocMm * std::abs(std::cos(a)) + 10 * kDocMm * std::abs(std::sin(a)), 3) << k;
            EXPECT_NEAR(r.Height(), 20 * kDocMm * std::abs(std::sin(a)) + 10 * kDocMm * std::abs(std::cos(a)), 3) << k;
            if (unmoved.size() < 3) {
                unmoved.push_back(r);
                continue;
            }
            // k steps of 10 mm to the right, turned with the copy: the
            // third one 30 mm up.
            const CRect& u = unmoved[size_t(k - 1)];
            // Copy 1 moves 10 mm along 30 degrees: 8.66 mm right and 5 mm up. The page's y grows
            // downwards, hence the minus sign for the top.
            EXPECT_NEAR(r.left - u.left, k * 10 * kDocMm * std::cos(a), 3) << k;
            EXPECT_NEAR(r.top - u.top, -k * 10 * kDocMm * std::sin(a), 3) << k;
        }
        // Removes the copies, so that Others finds only those of the next pass.
        s.Tasks().Undo();
    }
}

TEST_F(TransformCopies, ReflectionMirrorsAcrossItsAxisAndSkipsTheFlatCopy)
{
    CDlgTransform* dlg = Open(kReflection);
    dlg->m_refPoint.m_nSelected = 0; // top-left: the mirror image lies beside the selection
    const struct {
        const char* angle;
        // Angle 0 is a horizontal axis and 90 a vertical one, both through the top-left corner: 90
        // to 100 mm down lands on 80 to 90, and 80 to 100 mm across on 60 to 80.
        CRect mirrored;
    } cases[] = {
        {"0", CRect(before.left, before.top - 10 * kDocMm, before.right, before.top)},  // upside down
        {"90", CRect(before.left - 20 * kDocMm, before.top, before.left, before.bottom)}, // left to right
    };
    for (const auto& c : cases) {
        Type(dlg, CDlgTransform::IDC_ANGLE, c.angle);
        ExpectRectNear(PreviewBounds(dlg), c.mirrored, Pixels(2), c.angle);
        ASSERT_TRUE(dlg->ShownPreview().hasAxis);
        Apply(dlg);
        EXPECT_STREQ(s.Tasks().GetUndoName(), "Miroir");
        ExpectRectNear(Rect(box), c.mirrored, 2, c.angle);
        s.Tasks().Undo();
        s.Paint();
    }

    // The red axis crosses the box: at angle 0 through the centre, it runs
    // along the horizontal middle line.
    dlg->m_refPoint.m_nSelected = 4;
    Type(dlg, CDlgTransform::IDC_ANGLE, "0");
    const auto& axis = dlg->ShownPreview().axis;
    const int cy = (before.top + before.bottom) / 2;
    // axis[1] is the left end and axis[0] the right one; taken in this order they give a rectangle
    // with left before right and no height.
    CRect line(axis[1].x, axis[1].y, axis[0].x, axis[0].y);
    line.OffsetRect(s.Page()->m_ptSelectionOffset.x, s.Page()->m_ptSelectionOffset.y);
    EXPECT_EQ(line, CRect(before.left, cy, before.right, cy));
    // The mask is addressed in screen pixels, so the centre has the scroll origin taken off and is
    // then scaled by the zoom.
    CPoint centre;
    DocToDevicePoint(centre, before.CenterPoint().x - s.view.m_scrollOrigin.x, cy - s.view.m_scrollOrigin.y,
                     s.view.m_zoom);
    // Only the colour bits count; the alpha byte is masked out.
    EXPECT_NE(s.Overlay().Mask().pixel(centre.x, centre.y) & 0xFFFFFF, 0u);

    // 4 copies: weights 0.75, 0.25 and 0; the flat one (0.5) is only previewed.
    AskCopies(dlg, "4");
    EXPECT_EQ(dlg->ShownPreview().figures, 4);
    Apply(dlg);
    std::vector<int> heights;
    for (CDraw* copy : Others({box}))
        heights.push_back(Rect(copy).Height());
    ASSERT_EQ(heights.size(), 3u);
    // A copy's height is 10 mm times |1 - 2 x weight|: 0.75 and 0.25 both give 5 mm, 0 the full
    // mirror image of 10 mm, and 0.5 would give a height of 0.
    EXPECT_NEAR(heights[0], 5 * kDocMm, 2);
    EXPECT_NEAR(heights[1], 5 * kDocMm, 2);
    EXPECT_NEAR(heights[2], 10 * kDocMm, 2);
}

TEST_F(TransformCopies, ResizeCopiesGrowStepByStepAndTheirOffsetIsNotScaled)
{
    auto* dlg = static_cast<CDlgScaling*>(Open(kScaling));
    // Proportional: one field follows the other, one preview.
    qobject_cast<QAbstractButton*>(dlg->GetDlgItem(CDlgTransform::IDC_PROPORTIONAL)->m_hWnd)->click();
    Type(dlg, CDlgTransform::IDC_SCALE_H, "150");
    CString shown;
    dlg->GetDlgItemText(CDlgTransform::IDC_SCALE_V, shown);
    // The field next to it is filled in by the dialog itself, with a decimal comma and one
    // decimal.
    EXPECT_EQ(shown, "150,0");
    EXPECT_EQ(dlg->ShownPreview().figures, 1);
    // Switched off again, because the cases below change the horizontal scale and keep the
    // vertical one at 100.
    qobject_cast<QAbstractButton*>(dlg->GetDlgItem(CDlgTransform::IDC_PROPORTIONAL)->m_hWnd)->click();

    const struct {
        const char *h, *count, *offsetH, *offsetV;
        // One more than the number of copies in each of these cases, whereas the rotation preview
        // of 3 copies has 3 figures.
        int previewFigures;
        const char* label;
        // In millimetres; copy k, counted from 0, is firstWidth + k * widthStep wide. 200 % over 4
        // copies goes 125, 150, 175, 200 %, which is 25, 30, 35 and 40 mm.
        double firstWidth, widthStep;
        // Scaling works about the centre, so a copy 5 mm wider starts 2.5 mm further left. A
        // positive vertical offset goes up, hence the negative stepY.
        int stepX, stepY; // the move of each further copy's left and top
    } cases[] = {
        {"100", "3", "5", "0", 4, "Transformation Inconnue", 20, 0, 5 * kDocMm, 0},
        {"200", "4", "0", "0", 5, "Redimensionnement Objet", 25, 5, -int(2.5 * kDocMm), 0},
        {"100", "2", "0", "5", 3, "Transformation Inconnue", 20, 0, 0, -5 * kDocMm},
    };
    for (const auto& c : cases) {
        Type(dlg, CDlgTransform::IDC_SCALE_H, c.h);
        Type(dlg, CDlgTransform::IDC_SCALE_V, "100");
        AskCopies(dlg, c.count, c.offsetH, c.offsetV);
        EXPECT_EQ(dlg->ShownPreview().figures, c.previewFigures) << c.label;
        Apply(dlg);
        // At 100 % only the offsets act, and the step then has the general name instead of the one
        // for resizing.
        EXPECT_STREQ(s.Tasks().GetUndoName(), c.label);
        const std::vector<CDraw*> copies = Others({box});
        ASSERT_EQ(copies.size(), size_t(atoi(c.count))) << c.label;
        for (size_t k = 0; k < copies.size(); ++k) {
            const CRect r = Rect(copies[k]);
            EXPECT_NEAR(r.Width(), (c.firstWidth + c.widthStep * double(k)) * kDocMm, 3) << c.label << k;
            EXPECT_NEAR(r.Height(), 10 * kDocMm, 3) << c.label << k;
            EXPECT_NEAR(r.left - before.left, c.stepX * int(k + 1), 3) << c.label << k;
            EXPECT_NEAR(r.top - before.top, c.stepY * int(k + 1), 3) << c.label << k;
        }
        s.Tasks().Undo();
        s.Paint();
    }
}

TEST_F(TransformCopies, SlantMovesPointsBelowTheCentreRightAndSlantsCopiesByStep)
{
    auto* dlg = static_cast<CDlgSlanting*>(Open(kSlant));
    // About the top edge the rectangle lies below the centre and leans right;
    // about the bottom edge it lies above and leans left.
    const struct {
        int refPoint;
        // The tangent of 45 degrees is 1, so over the height of 10 mm the edge opposite the
        // reference point moves 10 mm sideways while the other edge stays.
        CRect slanted;
    } cases[] = {{1, CRect(before.left, before.top, before.right + 10 * kDocMm, before.bottom)},
                 {7, CRect(before.left - 10 * kDocMm, before.top, before.right, before.bottom)}};
    for (const auto& c : cases) {
        dlg->m_refPoint.m_nSelected = c.refPoint;
        Type(dlg, CDlgTransform::IDC_SLANT_H, "45");
        Apply(dlg);
        ExpectRectNear(Rect(box), c.slanted, 3, "45");
        s.Tasks().Undo();
    }
    // Back to the centre for the remaining slants.
    dlg->m_refPoint.m_nSelected = 4;

    // Both slants in one undo step.
    Type(dlg, CDlgTransform::IDC_SLANT_H, "30");
    Type(dlg, CDlgTransform::IDC_SLANT_V, "20");
    Apply(dlg);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Inclinaison Objet");
    const double t30 = std::tan(30 * std::numbers::pi / 180), t20 = std::tan(20 * std::numbers::pi / 180);
    EXPECT_NEAR(Rect(box).Width(), 20 * kDocMm + 10 * kDocMm * t30, 3);
    // The vertical slant works on the shape already slanted horizontally: width 25.77 mm, height
    // 10 + 25.77 * 0.364 = 19.38 mm. In the other order the height would be only 17.28 mm.
    EXPECT_NEAR(Rect(box).Height(), 10 * kDocMm + (20 * kDocMm + 10 * kDocMm * t30) * t20, 4);
    s.Tasks().Undo();

    // 3 copies of 30: 10, 20 and 30 degrees.
    Type(dlg, CDlgTransform::IDC_SLANT_H, "30");
    AskCopies(dlg, "3");
    Apply(dlg);
    const std::vector<CDraw*> copies = Others({box});
    ASSERT_EQ(copies.size(), 3u);
    // The angle is divided evenly, not its tangent: widths of 21.76, 23.64 and 25.77 mm.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(Rect(copies[size_t(k - 1)]).Width(), 20 * kDocMm + 10 * kDocMm * std::tan(k * 10 * std::numbers::pi / 180), 3)
            << k;
    s.Tasks().Undo();

    // Each gauge writes its own field only.
    for (const int gauge : {CDlgTransform::IDC_GAUGE_H, CDlgTransform::IDC_GAUGE_V}) {
        // Puts both fields back to 0, so a value written to the wrong one would show.
        dlg->Refresh();
        double degrees = 25.0;
        // The message carries the address of the value. SendMessage returns only after it has been
        // handled, so a local variable is enough.
        dlg->SendMessage(WM_VALUECHANGED, WPARAM(gauge), LPARAM(&degrees));
        CString h, v;
        dlg->GetDlgItemText(CDlgTransform::IDC_SLANT_H, h);
        dlg->GetDlgItemText(CDlgTransform::IDC_SLANT_V, v);
        EXPECT_EQ(h, gauge == CDlgTransform::IDC_GAUGE_H ? "25,0" : "0,0");
        EXPECT_EQ(v, gauge == CDlgTransform::IDC_GAUGE_V ? "25,0" : "0,0");
    }
}

TEST_F(TransformCopies, RefreshErasesANonNeutralPreviewOnly)
{
    auto* dlg = static_cast<CDlgSlanting*>(Open(kSlant));
    // Taken with the dialog open and its fields neutral: the picture that erasing the preview has
    // to bring back.
    const QImage page = s.Screen();
    ASSERT_TRUE(s.Overlay().IsMaskZero());
    Type(dlg, CDlgTransform::IDC_SLANT_H, "0");
    // With the horizontal slant at 0 only this field makes the preview differ from the neutral
    // one; a Refresh that looked at the first field alone would leave it on the screen.
    Type(dlg, CDlgTransform::IDC_SLANT_V, "20");
    EXPECT_FALSE(s.Overlay().IsMaskZero());
    dlg->Refresh();
    EXPECT_TRUE(s.Overlay().IsMaskZero());
    EXPECT_EQ(s.Screen(), page);
}

TEST_F(TransformCopies, NothingSelectedDisablesApplyAndDrawsNoPreview)
{
    // The fixture has selected the box, so it is unselected before the dialog opens and sets its
    // buttons.
    s.Page()->Unselect(box);
    CDlgTransform* dlg = Open(kRotation);
    for (int id : {CDlgTransform::IDC_APPLY, CDlgTransform::IDC_REMOVE})
        EXPECT_FALSE(dlg->GetDlgItem(id)->IsWindowEnabled()) << id;
    // Neither an angle nor a copy count may bring up a preview when there is nothing to transform.
    Type(dlg, CDlgTransform::IDC_ANGLE, "45");
    AskCopies(dlg, "2");
    EXPECT_TRUE(s.Overlay().IsMaskZero());
}

TEST_F(TransformCopies, CopyCountStaysWithinItsBoundsAndApplyResetsThePanel)
{
    CDlgTransform* dlg = Open(kScaling);
    // The count is held between 0 and 1000, and the field itself is rewritten: -5 becomes 0, 5000
    // becomes 1000, and 7 stays.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"-5", "0"}, {"5000", "1000"}, {"7", "7"}};
    for (const auto& c : cases) {
        Type(dlg->Copies(), CDlgTransformCopies::IDC_COUNT, c.typed);
        CString shown;
        dlg->Copies()->GetDlgItemText(CDlgTransformCopies::IDC_COUNT, shown);
        EXPECT_EQ(shown, c.kept) << c.typed;
    }
    AskCopies(dlg, "2", "3");
    Apply(dlg);
    // Apply sets the count and the offsets back to 0, so the next Apply does not repeat the
    // copies.
    EXPECT_EQ(dlg->Copies()->GetCount(), 0);
    EXPECT_EQ(dlg->Copies()->GetOffsetH(), 0.0);
    // Exactly the 2 copies asked for; the 7 left in the field by the loop was overwritten before
    // Apply.
    EXPECT_EQ(Others({box}).size(), 2u);
}

TEST_F(TransformCopies, ACollapsedDialogReopensCollapsedWithItsButtonsAtTheBottom)
{
    CDlgTransform* dlg = Open(kRotation);
    // Height with all panels open, against which collapsing and expanding are measured.
    const int full = dlg->m_hWnd->height();
    QTest::mouseClick(dlg->m_hidePanel.m_hWnd, Qt::LeftButton);
    EXPECT_EQ(dlg->m_bCollapsed, 1);
    EXPECT_LT(dlg->m_hWnd->height(), full);
    EXPECT_FALSE(dlg->GetDlgItem(CDlgTransform::IDC_COPIES_GROUP)->IsWindowVisible());
    qobject_cast<QPushButton*>(dlg->GetDlgItem(CDlgTransform::IDC_CLOSE)->m_hWnd)->click();
    // Close destroys the window but not the collapsed state, which the reopened dialog must show.
    ASSERT_FALSE(dlg->GetSafeHwnd());
    // The window closed from its own button goes when the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dlg = Open(kRotation);
    EXPECT_EQ(dlg->m_bCollapsed, 1);
    EXPECT_LT(dlg->m_hWnd->height(), full);
    EXPECT_FALSE(dlg->GetDlgItem(CDlgTransform::IDC_CENTRE_GROUP)->IsWindowVisible());
    for (int id : {CDlgTransform::IDC_APPLY, CDlgTransform::IDC_CLOSE, CDlgTransform::IDC_REMOVE}) {
        const QWidget* button = dlg->GetDlgItem(id)->m_hWnd;
        // The buttons have to move up with the shorter dialog: at most 20 pixels may lie between
        // each of them and the bottom edge.
        EXPECT_LE(dlg->m_hWnd->height() - button->geometry().bottom(), 20) << id;
    }
    QTest::mouseClick(dlg->m_hidePanel.m_hWnd, Qt::LeftButton);
    // Expanding must give back exactly the first height, even though this window was opened
    // collapsed.
    EXPECT_EQ(dlg->m_hWnd->height(), full);
}

namespace {

// x is already in document units. The square is 10 mm wide and lies 50 mm down the page, clear of
// the fixture's box at 90 mm.
CDraw* ColouredRect(ViewScene& s, int x, COLORREF fill, COLORREF line)
{
    CSettings style;
    style.m_fillColor = fill;
    style.m_lineColor = line;
    return Rectangle(s, x, 50 * kDocMm, 10 * kDocMm, 10 * kDocMm, style);
}

// The fill and line colours of every shape a copy holds.
void CollectColours(CDraw* o, std::vector<std::pair<COLORREF, COLORREF>>& out)
{
    // Goes down through nested groups; a plain shape, or a group without children, adds its own
    // pair of colours.
    if (auto* group = dynamic_cast<CComplexDraw*>(o); group && group->GetChildCount() > 0) {
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
            CollectColours(group->GetNextChild(&pos), out);
        return;
    }
    CSettings style;
    o->GetSettings(&style);
    out.emplace_back(style.m_fillColor, style.m_lineColor);
}

} // namespace

TEST_F(TransformCopies, ASharedColourRunsAsAGradientToTheEndColour)
{
    // Blue goes from 200 to 101, an odd distance, so the middle of 150.5 also checks the rounding:
    // 150 is expected.
    const COLORREF start = RGB(0, 0, 200), end = RGB(0, 200, 101);
    CDraw* a = ColouredRect(s, 20 * kDocMm, start, start);
    CDraw* b = ColouredRect(s, 40 * kDocMm, start, start);
    // FALSE starts a new selection, which drops the fixture's box, and TRUE adds to it.
    s.Page()->SelectObject(a, FALSE);
    s.Page()->SelectObject(b, TRUE);
    CDlgTransform* dlg = Open(kRotation);
    CDlgTransformCopies* panel = dlg->Copies();
    // 2 is the mode when both the fill and the line colour are shared; with differing colours,
    // further down, it is 0.
    EXPECT_EQ(dlg->m_nColorMode, 2);
    EXPECT_EQ(panel->m_sampleFrom.m_color, start);
    EXPECT_TRUE(panel->GetDlgItem(ID_PIPETTE)->IsWindowEnabled());
    // The end colour is put straight into the sample, without a colour dialog.
    panel->m_sampleTo.m_color = end;
    // The angle stays neutral; 2 copies, each 20 mm higher than the one before, are enough to run
    // the gradient.
    AskCopies(dlg, "2", "0", "20");
    Apply(dlg);
    const std::vector<CDraw*> copies = Others({box, a, b});
    ASSERT_EQ(copies.size(), 2u);
    // Copy 1 of 2 is halfway, copy 2 is the end colour itself. Colours set by the gradient carry
    // 0x02000000 above the RGB bits, and the comparison includes it.
    const COLORREF expected[] = {0x02000000 | RGB(0, 100, 150), 0x02000000 | end};
    for (size_t k = 0; k < 2; ++k) {
        std::vector<std::pair<COLORREF, COLORREF>> colours;
        CollectColours(copies[k], colours);
        // Each copy is a single object on the page that holds both selected shapes, hence two
        // pairs of colours.
        ASSERT_EQ(colours.size(), 2u) << k;
        for (const auto& [fill, line] : colours) {
            EXPECT_EQ(fill, expected[k]) << k;
            EXPECT_EQ(line, expected[k]) << k;
        }
    }
    for (CDraw* original : {a, b}) {
        std::vector<std::pair<COLORREF, COLORREF>> colours;
        CollectColours(original, colours);
        // The originals keep the plain start colour; the gradient touches only the copies.
        EXPECT_EQ(colours[0], std::make_pair(start, start));
    }

    // Different fills: grey samples, no eyedropper, copies keep their colours.
    s.Tasks().Undo();
    CDraw* other = ColouredRect(s, 60 * kDocMm, RGB(9, 9, 9), RGB(9, 9, 9));
    s.Page()->SelectObject(other, TRUE);
    // The selection changed while the dialog was open, so Refresh is called to make it take in the
    // new colours.
    dlg->Refresh();
    EXPECT_EQ(dlg->m_nColorMode, 0);
    EXPECT_EQ(panel->m_sampleFrom.m_color, 0x808080u);
    EXPECT_EQ(panel->m_sampleTo.m_color, 0x808080u);
    EXPECT_FALSE(panel->GetDlgItem(ID_PIPETTE)->IsWindowEnabled());
    EXPECT_FALSE(panel->GetDlgItem(CDlgTransformCopies::IDC_FROM)->IsWindowEnabled());
}
