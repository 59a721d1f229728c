#pragma once
// The three ways a page is drawn, at one resolution each: the view's paint
// into a picture, the picture export, and the print command's path into a
// PDF file read back with pdftoppm; and where the ink is in each.
#include "document/CPage.h"
#include "document/MergeOptions.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/view/ViewFixture.h"
#include "view/print/CPrintCommands.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace drawing_paths {

// Pixels of a page at dpi (document units are 1/100000 mm).
inline QSize PageSizeAt(CPage& page, int dpi)
{
    const CSize size = page.GetPageSize();
    return QSize(std::max(1, int(std::lround(size.cx * double(dpi) / 2540000))),
                 std::max(1, int(std::lround(size.cy * double(dpi) / 2540000))));
}

// The view's own paint of the page, the window's top-left at the page's.
inline QImage ViewPaint(view_test::ViewScene& s, CPage& page, int dpi)
{
    QImage image(PageSizeAt(page, dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    CPage* shown = s.doc.m_pCurrentPage;
    const double zoom = s.view.m_zoom;
    const CPoint origin = s.view.m_scrollOrigin;
    const int targets = s.view.m_alignTargets;
    s.doc.m_pCurrentPage = &page;
    s.view.m_zoom = dpi / 2540.0;
    s.view.m_scrollOrigin = page.m_ptPosition;
    s.view.m_alignTargets = 0; // no margins, guides or grid: only what the page holds
    {
        CDC dc;
        dc.AttachImage(&image, dpi);
        s.view.OnDraw(&dc);
        dc.GetImage();
    }
    s.doc.m_pCurrentPage = shown;
    s.view.m_pCurrentPage = shown;
    s.view.m_zoom = zoom;
    s.view.m_scrollOrigin = origin;
    s.view.m_alignTargets = targets;
    return image;
}

// The picture export of the page, over white.
inline QImage PictureExport(CPage& page, int dpi)
{
    const QSize size = PageSizeAt(page, dpi);
    struct_LEAD_Bitmap bitmap;
    page.RenderToBitmap(&bitmap, size.width(), size.height(), 1, 1, 1, 1, dpi);
    if (!bitmap.Flags.Allocated)
        return QImage();
    const QImage drawn = L_BitmapToImage(&bitmap);
    L_FreeBitmap(&bitmap);
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, drawn);
    return image;
}

// Every page of the document printed into a PDF file as the print command
// does (600 dpi, the whole sheet).
inline bool PrintToPdf(view_test::ViewScene& s, const QString& pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setFullPage(true);
    PrintRun run;
    run.from = 1;
    run.to = std::max(s.doc.GetUsedPageCount(), 1);
    return s.view.Commands<CPrintCommands>().PrintPages(printer, run, nullptr, MergeOptions::Plain(), false) !=
           FALSE;
}

// Page n (from 1) of a PDF file at dpi; null when it cannot be read.
inline QImage PdfPage(const QString& pdf, int n, int dpi, const QString& prefix)
{
    pavo_test::RunTool("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(n), "-l", QString::number(n),
                                    "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// The document's first page drawn the three ways at dpi: the view, the
// picture export, and the PDF the print path writes into dir, read back.
// Null pictures when the print fails.
inline std::array<QImage, 3> ThreeWays(view_test::ViewScene& s, int dpi, const pavo_test::ScratchDir& dir)
{
    const QString pdf = dir.file("three-ways.pdf");
    if (!PrintToPdf(s, pdf))
        return {};
    CPage& page = *s.doc.GetPage(0);
    return {ViewPaint(s, page, dpi), PictureExport(page, dpi), PdfPage(pdf, 1, dpi, dir.file("three-ways"))};
}
inline constexpr const char* kWayNames[3] = {"the view", "the picture export", "the PDF"};

inline QString PdfText(const QString& pdf, int n)
{
    return pavo_test::RunTool("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), pdf, "-"});
}

// Ink: a pixel clearly darker or more coloured than the paper.
inline bool Inked(QRgb c)
{
    return std::min({qRed(c), qGreen(c), qBlue(c)}) < 200;
}

// The columns (or rows) that hold ink within a band, as [first, last]; an
// empty range (first > last) when there is none.
struct Span {
    int first = 1, last = 0;
    int Length() const { return last - first + 1; }
};

inline Span InkColumns(const QImage& image, const QRect& band)
{
    Span span{image.width(), -1};
    const QRect r = band & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Inked(image.pixel(x, y))) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
    return span;
}

// Where a text set on a circle lies: the circle found from its blue outline's
// left, right and bottom (the text may cover its top), the text's black ink
// as distances from the centre.
struct OnCircle {
    double radius = 0, centreX = 0, nearest = 1e9, farthest = 0, inkX = 0;
    int ink = 0;
};

inline OnCircle MeasureOnCircle(const QImage& image, const QRect& area)
{
    int x0 = INT_MAX, x1 = -1, y1 = -1;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    OnCircle m;
    if (x1 < 0)
        return m;
    m.radius = (x1 - x0 + 1) / 2.0;
    m.centreX = (x0 + x1 + 1) / 2.0;
    const double cy = y1 + 1 - m.radius;
    double sumX = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) >= 100)
                continue;
            const double d = std::hypot(x + 0.5 - m.centreX, y + 0.5 - cy);
            m.nearest = std::min(m.nearest, d);
            m.farthest = std::max(m.farthest, d);
            sumX += x + 0.5;
            ++m.ink;
        }
    m.inkX = m.ink ? sumX / m.ink : 0;
    return m;
}

} // namespace drawing_paths
