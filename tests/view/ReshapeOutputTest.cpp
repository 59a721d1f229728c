// A figure left in reshape mode is drawn as it stands wherever the page is
// drawn: the view (with the node marks over it), the picture export, the
// page thumbnail, the object's own picture and the print path into a PDF.
#include "drawing/CLine.h"
#include "figures/CFigure.h"
#include "platform/imaging/LeadBitmap.h"
#include "resources/CommandIds.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/view/DrawingPaths.h"
#include "tests/view/MouseScene.h"
#include "view/tools/CReshapeTool.h"

#include <gtest/gtest.h>

using namespace drawing_paths;

namespace {

constexpr int kReshapeMm = 100000;
constexpr int kReshapeDpi = 100;

bool ReshapeRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// Page millimetres to pixels at kReshapeDpi.
QPoint ReshapePx(double xMm, double yMm) { return QPoint(int(xMm * kReshapeDpi / 25.4), int(yMm * kReshapeDpi / 25.4)); }

// A red square of 40 mm with a black outline, 50 mm from the page's corner,
// being reshaped: its top-right corner dragged 30 mm to the right.
class ReshapedSquare : public view_test::MouseScene {
public:
    ReshapedSquare()
    {
        auto* square = new CLine;
        // A closed line holds its first two corners again at the end.
        const POINT pts[6] = {{0, 0},
                              {40 * kReshapeMm, 0},
                              {40 * kReshapeMm, 40 * kReshapeMm},
                              {0, 40 * kReshapeMm},
                              {0, 0},
                              {40 * kReshapeMm, 0}};
        CSettings style;
        style.m_fillKind = kFillSolid;
        style.m_fillColor = RGB(255, 0, 0);
        style.m_lineColor = RGB(0, 0, 0);
        square->Create(pts, 4, 1.0, style, TRUE, TRUE, FALSE);
        const CPoint at = P(50 * kReshapeMm, 50 * kReshapeMm);
        const POINT o{at.x, at.y};
        Page()->AddOffsetsHead(&o);
        Page()->InsertObject(at.x, at.y, square, FALSE);
        square->SetParent(Page());
        Page()->AddToSelection(square, 0);
        view.OnCmdMsg(ID_RESHAPE, CN_COMMAND, 0);
        figure = dynamic_cast<CFigure*>(view.Tool<CReshapeTool>().m_pReshapedFigure);
        if (!figure)
            return;
        const CPoint corner = Device(PagePosition(figure) + figure->CurrentPoints()[1]);
        CPoint to;
        DocToDevicePoint(to, 30 * kReshapeMm, 0, view.m_zoom);
        Drag(corner, {corner + CPoint(1, 0), corner + to});
    }
    ~ReshapedSquare() { app.m_mode = EditMode::Selection; }

    CFigure* figure = nullptr;
};

// The square's middle, and a point that only the dragged corner covers.
const QPoint kSquareMiddle = ReshapePx(70, 70), kCornerGain = ReshapePx(105, 53);

} // namespace

TEST(ReshapeOutput, AFigureBeingReshapedIsDrawnAsItStandsOnEveryPath)
{
    ReshapedSquare s;
    ASSERT_NE(s.figure, nullptr);
    ASSERT_EQ(s.figure->GetFigureMode(), 1);
    ASSERT_GT(s.figure->CurrentPoints()[1].x, 65 * kReshapeMm) << "the corner was dragged";
    CPage& page = *s.Page();

    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("reshaped.pdf");
    ASSERT_TRUE(PrintToPdf(s, pdf));
    const QImage view = ViewPaint(s, page, kReshapeDpi);
    const QImage images[3] = {view, PictureExport(page, kReshapeDpi), PdfPage(pdf, 1, kReshapeDpi, dir.file("p")).copy(view.rect())};
    const char* names[3] = {"the view", "the picture export", "the PDF"};
    for (int k = 0; k < 3; ++k) {
        images[k].save(pavo_test::OutputFile(QString("reshaped-%1.png").arg(k)));
        EXPECT_TRUE(ReshapeRed(images[k].pixel(kSquareMiddle))) << names[k] << ": the figure is not drawn";
        EXPECT_TRUE(ReshapeRed(images[k].pixel(kCornerGain))) << names[k] << ": the figure is not drawn as reshaped";
    }
    EXPECT_EQ(s.figure->GetFigureMode(), 1) << "drawing leaves the reshaping alone";

    // The view keeps the marks of the nodes over the figure: the dragged
    // corner's mark is no paper and no fill.
    const QPoint corner = ReshapePx(50 + 40 + 30, 50);
    int marked = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QRgb c = view.pixel(corner + QPoint(dx, dy));
            marked += !ReshapeRed(c) && c != qRgb(255, 255, 255);
        }
    EXPECT_GT(marked, 4) << "no mark on the dragged node";

    // The page's thumbnail and the figure's own picture.
    struct_LEAD_Bitmap thumbnail;
    page.RenderThumbnail(&thumbnail, 210);
    ASSERT_TRUE(thumbnail.Flags.Allocated);
    const QImage small = L_BitmapToImage(&thumbnail);
    L_FreeBitmap(&thumbnail);
    EXPECT_TRUE(ReshapeRed(small.pixel(small.width() * 70 / 210, small.height() * 70 / 297))) << "the thumbnail";
    struct_LEAD_Bitmap own;
    // 70 x 40 mm: the square with its corner dragged.
    ASSERT_TRUE(s.figure->RenderToBitmap(&own, 140, 80, RGB(255, 255, 255)));
    const QImage picture = L_BitmapToImage(&own);
    L_FreeBitmap(&own);
    EXPECT_TRUE(ReshapeRed(picture.pixel(40, 40))) << "the figure's own picture";
    EXPECT_TRUE(ReshapeRed(picture.pixel(110, 8))) << "the figure's own picture, as reshaped";
}

// Validated, the figure draws just as it was drawn while reshaped.
TEST(ReshapeOutput, ValidatingChangesNothingThatPrints)
{
    ReshapedSquare s;
    ASSERT_NE(s.figure, nullptr);
    const QImage before = PictureExport(*s.Page(), kReshapeDpi);
    s.view.OnCmdMsg(ID_RESHAPE_VALIDATE, CN_COMMAND, 0);
    ASSERT_EQ(s.figure->GetFigureMode(), 0);
    const QImage after = PictureExport(*s.Page(), kReshapeDpi);
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            differing += ReshapeRed(before.pixel(x, y)) != ReshapeRed(after.pixel(x, y));
    EXPECT_LT(differing, 40);
}
