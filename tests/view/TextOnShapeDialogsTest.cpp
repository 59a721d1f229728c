// The text-on-a-circle and text-on-a-curve dialogs driven as the user does:
// angles typed, normalised and mirrored, the gauges, the preview pane and
// the placements a long text allows.
#include "widgets/ControlMessages.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/view/DrawingPaths.h"
#include "view/dialogs/CDlgTexteSurForme.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using Circle = CDlgTexteSurCercle;
using Curve = CDlgTexteSurCourbe;

// Hands ownership to the caller. Tests pass the raw pointer to a dialog, so the circle has to
// outlive it.
std::unique_ptr<CEllipse> TsfCircle(int radius)
{
    auto circle = std::make_unique<CEllipse>();
    CSettings s;
    // Two perpendicular axis points at the same distance and a sweep from 0 to 2π make a full
    // circle rather than an ellipse or an arc.
    circle->BuildOutline(POINT{radius, 0}, POINT{0, radius}, 1.0, s, 0.0, 2 * M_PI, FALSE);
    return circle;
}

// Works on text and circles alike. The result is in whole drawing units, so half of a circle's
// width serves as its radius.
int TsfWidth(CDraw* o)
{
    CRect r;
    o->GetRect(&r);
    return r.Width();
}

// setText emits textChanged but not textEdited, so the dialog's reaction runs before this returns
// and the next line can read the result. An id that is not a line edit is ignored.
void TsfType(int id, const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(id)))
        edit->setText(QString::fromUtf8(text));
}

double TsfValue(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(ModalControl(id));
    return edit ? edit->text().replace(',', '.').toDouble() : NAN;
}

// A missing control counts as disabled.
bool TsfEnabled(int id) { return ModalControl(id) && ModalControl(id)->isEnabled(); }

TEST(TextOnCircleDialog, TextAsWideAsTheHalfWidthOpensCentredOnTheTop)
{
    auto text = graphictext_test::MakeBlock("Cercle");
    // With the radius equal to the text width, the text covers one radian, 57.296 degrees. Centred
    // on 90, it runs from 90 + 28.648 = 118.648 down to 61.352.
    auto circle = TsfCircle(TsfWidth(text.get()));
    Circle dialog;
    // SetObjects alone computes the opening angles, so they can be checked without running the
    // dialog.
    dialog.SetObjects(circle.get(), text.get());
    EXPECT_NEAR(dialog.m_dStart, 118.648, 0.01);
    EXPECT_NEAR(dialog.m_dEnd, 61.352, 0.01);
    EXPECT_EQ(dialog.m_bSymmetric, 0);
    EXPECT_EQ(dialog.m_bPreview, 1);
}

TEST(TextOnCircleDialog, AnglesAreNormalisedMirroredAndFollowTheGauges)
{
    auto text = graphictext_test::MakeBlock("Cercle");
    const double w = TsfWidth(text.get());
    auto circle = TsfCircle(int(w * 2));
    // The radius is measured back from the circle in whole units, so that the expected angle below
    // uses the real size.
    const double r = TsfWidth(circle.get()) >> 1;
    Circle dialog;
    dialog.SetObjects(circle.get(), text.get());
    int widthDrop = 0, widthBack = 0;
    // Registered before DoModal, which blocks until these steps click IDOK.
    WhenModal([&] {
        // By default the angles are not typed.
        EXPECT_FALSE(TsfEnabled(Circle::IDC_START));
        ClickModal(Circle::IDC_ANGLE_BOTH);
        EXPECT_TRUE(TsfEnabled(Circle::IDC_START));
        EXPECT_TRUE(TsfEnabled(Circle::IDC_END));

        TsfType(Circle::IDC_START, "400");
        EXPECT_NEAR(TsfValue(Circle::IDC_START), 40.0, 1e-6);
        EXPECT_NEAR(dialog.m_gaugeStart.GetAngle(), 40 * M_PI / 180, 1e-6);
        TsfType(Circle::IDC_END, "200");
        // The field folds 200 to -160, while the gauge keeps the same direction as a positive
        // angle, in radians.
        EXPECT_NEAR(TsfValue(Circle::IDC_END), -160.0, 1e-6);
        EXPECT_NEAR(dialog.m_gaugeEnd.GetAngle(), 200 * M_PI / 180, 1e-6);

        // Without stretch the text keeps its own angle on the circle.
        ClickModal(Circle::IDC_STRETCH);
        TsfType(Circle::IDC_START, "100");
        // The end follows the start clockwise by the text's arc, w / r radians. With r near 2w
        // that is about 28.6 degrees, so 100 gives roughly 71.4.
        EXPECT_NEAR(TsfValue(Circle::IDC_END), 100 - w / r * 57.29577951308232, 0.001);

        ClickModal(Circle::IDC_SYMMETRIC);
        // Symmetry derives the end as 180 minus the start, so it can no longer be typed: 100 gives
        // 80, and 30 gives 150.
        EXPECT_FALSE(TsfEnabled(Circle::IDC_END));
        EXPECT_NEAR(TsfValue(Circle::IDC_END), 80.0, 1e-6);
        TsfType(Circle::IDC_START, "30");
        EXPECT_NEAR(TsfValue(Circle::IDC_END), 150.0, 1e-6);

        // The gauge's angle goes through the edit, which mirrors it.
        double angle = 45.0;
        // The message carries a pointer to degrees, unlike GetAngle, which returns radians.
        // SendMessage is synchronous, so a local variable lives long enough.
        dialog.SendMessage(WM_VALUECHANGED, Circle::IDC_START_GAUGE, LPARAM(&angle));
        EXPECT_NEAR(TsfValue(Circle::IDC_START), 45.0, 1e-6);
        EXPECT_NEAR(TsfValue(Circle::IDC_END), 135.0, 1e-6);

        QWidget* top = QApplication::activeModalWidget();
        const int before = top->width();
        ClickModal(Circle::IDC_PREVIEW);
        // Lets the pending resize happen before the width is read.
        QApplication::processEvents();
        widthDrop = before - top->width();
        ClickModal(Circle::IDC_PREVIEW);
        QApplication::processEvents();
        // Compared with the width before the first click, so zero means that the pane came back at
        // its full size.
        widthBack = top->width() - before;
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(widthDrop, Circle::kPreviewWidth);
    EXPECT_EQ(widthBack, 0);

    int flags = 0, mode = 0;
    double start = 0, end = 0;
    BOOL symmetric = FALSE;
    dialog.GetParams(&flags, &mode, &start, &end, &symmetric);
    EXPECT_EQ(flags, 1 + 4 + 8); // projected, outside, clockwise; no stretch
    EXPECT_EQ(mode, 2);
    EXPECT_NEAR(start, 45.0, 1e-6);
    EXPECT_NEAR(end, 135.0, 1e-6);
    EXPECT_TRUE(symmetric);
}

TEST(TextOnCurveDialog, LongTextOpensStretchedAndStretchDisablesProjection)
{
    auto text = graphictext_test::MakeBlock("Un texte bien plus long que la courbe");
    auto curve = std::make_unique<CBezier>();
    // The curve is only 4 units wide, so the text is far longer than it.
    const POINT pts[] = {{0, 3}, {1, 0}, {3, 0}, {4, 3}};
    curve->Create(pts, 4, 0.001, CSettings{}, FALSE, TRUE);
    Curve dialog;
    dialog.SetObjects(curve.get(), text.get());
    EXPECT_EQ(dialog.m_nPlacement, 3);
    WhenModal([&] {
        for (int id : {Curve::IDC_START, Curve::IDC_MIDDLE, Curve::IDC_END})
            EXPECT_FALSE(TsfEnabled(id)) << id;
        // Projection is unavailable while the text is stretched, and choosing spread brings it
        // back.
        EXPECT_FALSE(TsfEnabled(Curve::IDC_PROJECT));
        ClickModal(Curve::IDC_SPREAD);
        EXPECT_TRUE(TsfEnabled(Curve::IDC_PROJECT));
        ClickModal(Curve::IDC_REVERSE);
        ClickModal(Curve::IDC_VERTICAL);
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    int flags = 0, placement = 0;
    dialog.GetParams(&flags, &placement);
    EXPECT_EQ(placement, 4);
    // The project box was never clicked, so its bit shows that the choice survived being disabled.
    EXPECT_EQ(flags, 1 + 4 + 8); // projected, vertical, reverse
}

TEST(TextOnCurveDialog, ShortTextStartsAtTheCurvesStart)
{
    auto text = graphictext_test::MakeBlock("A");
    auto curve = std::make_unique<CBezier>();
    // At 40000 units across, this curve leaves ample room for a single letter.
    const POINT pts[] = {{0, 30000}, {10000, 0}, {30000, 0}, {40000, 30000}};
    curve->Create(pts, 4, 0.001, CSettings{}, FALSE, TRUE);
    Curve dialog;
    dialog.SetObjects(curve.get(), text.get());
    EXPECT_EQ(dialog.m_nPlacement, 0);
    EXPECT_FALSE(dialog.m_bTextLonger);
}

} // namespace

// The preview draws the text in front of its circle, as the command brings
// it to the front: a filled disc hides none of it, on either side.
TEST(TextOnCircleDialog, PreviewShowsTheTextInFrontOfItsCircle)
{
    auto text = graphictext_test::MakeBlock(CString::FromUtf8("A l'extérieur"), 1, 28.0);
    auto circle = std::make_unique<CEllipse>();
    CSettings white;
    // An opaque fill would cover the text if the circle were drawn last.
    white.m_fillColor = RGB(255, 255, 255);
    white.m_lineColor = RGB(0, 0, 255);
    white.m_lineWidth = 30;
    circle->BuildOutline(POINT{3000000, 0}, POINT{0, 3000000}, 1.0, white, 0.0, 2 * M_PI, FALSE);
    // The side is tested under both senses, since each combination places the letters differently.
    const struct {
        int sense, side;
        bool outside;
    } cases[] = {{Circle::IDC_CLOCKWISE, Circle::IDC_OUTSIDE, true},
                 {Circle::IDC_CLOCKWISE, Circle::IDC_INSIDE, false},
                 {Circle::IDC_ANTICLOCKWISE, Circle::IDC_OUTSIDE, true},
                 {Circle::IDC_ANTICLOCKWISE, Circle::IDC_INSIDE, false}};
    for (const auto& c : cases) {
        // A new dialog for each case keeps one case's choices out of the next, while the circle
        // and text are shared.
        Circle dialog;
        dialog.SetObjects(circle.get(), text.get());
        QImage shown;
        WhenModal([&] {
            ClickModal(c.sense);
            ClickModal(c.side);
            QApplication::processEvents();
            // The grab has to happen while the dialog is open; the image is kept for measuring
            // after it closes.
            shown = dialog.m_pPreview->GetSafeHwnd()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ClickModal(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const drawing_paths::OnCircle m = drawing_paths::MeasureOnCircle(shown, shown.rect());
        const std::string what = std::to_string(c.sense) + "/" + std::to_string(c.side);
        // Both assertions guard the distance checks, which mean nothing unless a circle and enough
        // text pixels were found.
        ASSERT_GT(m.radius, 50) << what;
        ASSERT_GT(m.ink, 300) << what << ": the text is hidden";
        // Two pixels of tolerance at the line: with a radius of 100, outside text may come as near
        // as 98 and inside text may reach 102.
        if (c.outside)
            EXPECT_GE(m.nearest, m.radius - 2) << what;
        else
            EXPECT_LE(m.farthest, m.radius + 2) << what;
    }
}
