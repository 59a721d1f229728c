// A barcode on paper: the size of its frame and readable by a scanner in the
// picture export at any resolution and in the printed PDF; every symbol at
// the sizes users make on every path, bar by bar.
#include "tables/CBarCode.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/view/DrawingPaths.h"
#include "tests/view/ViewCommands.h"

#include "platform/gdi/ScreenMetrics.h"
#include "resources/CommandIds.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace drawing_paths;

namespace {

constexpr int kBarMm = 100000;

struct Symbol {
    int type;
    const char* value;
    const char* decoded;
    int widthMm;
    double barsMm; // EAN-13 leaves its first digit's 7 modules of 102 without bars
    int topMm;     // from the page's top; every symbol starts 30 mm from its left
};

const Symbol kSymbols[] = {
    {CBarCode::kCode128, "Pavonel", "Pavonel", 50, 50, 30},
    {CBarCode::kEan13, "978201234567", "9782012345676", 50, 50 * 95 / 102.0, 70},
};

void AddSymbols(view_test::ViewScene& s)
{
    for (const Symbol& k : kSymbols) {
        auto* code = new CBarCode;
        code->Create(CRect(0, 0, k.widthMm * kBarMm, 20 * kBarMm), k.type);
        code->SetValue(k.value, k.type);
        view_test::Put(s, code, 30 * kBarMm, k.topMm * kBarMm);
    }
}

// The symbol's band of the page picture, its width in millimetres and what
// a scanner reads there.
struct Read {
    double widthMm = 0;
    QString decoded;
};

Read ReadSymbol(const QImage& page, int dpi, const Symbol& k, const QString& file)
{
    const double px = dpi / 25.4;
    // The bars' upper half: the digits under them stay out of the width.
    const QRect bars(int(20 * px), int((k.topMm + 2) * px), int((k.widthMm + 20) * px), int(8 * px));
    Read r;
    const Span span = InkColumns(page, bars);
    r.widthMm = span.Length() / px;
    const QRect symbol(int(20 * px), int((k.topMm - 5) * px), int((k.widthMm + 20) * px), int(30 * px));
    page.copy(symbol).save(file);
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable("zbarimg"), {"-q", "--raw", file});
    zbar.waitForFinished(20000);
    r.decoded = QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
    return r;
}

} // namespace

TEST(BarCodeOutput, KeepsItsFrameSizeAndReadsAtEveryResolution)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "zbar-tools is one of the packages";
    pavo_test::ScratchDir dir;
    view_test::ViewScene s;
    AddSymbols(s);
    CPage& page = *s.Page();
    for (int dpi : {72, 150, 300}) {
        const QImage picture = PictureExport(page, dpi);
        for (const Symbol& k : kSymbols) {
            const Read r = ReadSymbol(picture, dpi, k, pavo_test::OutputFile(QString("barcode-export-%1-%2.png").arg(dpi).arg(k.type)));
            EXPECT_NEAR(r.widthMm, k.barsMm, 0.5) << k.value << " exported at " << dpi << " dpi";
            // EAN tells its four widths apart: with every edge on a whole
            // pixel that takes about two pixels a module (150 dpi here).
            if (k.type == CBarCode::kCode128 || dpi >= 150)
                EXPECT_EQ(r.decoded.toStdString(), k.decoded) << "exported at " << dpi << " dpi";
        }
    }
    const QString pdf = dir.file("codes.pdf");
    ASSERT_TRUE(PrintToPdf(s, pdf));
    const QImage printed = PdfPage(pdf, 1, 300, dir.file("printed"));
    ASSERT_FALSE(printed.isNull());
    for (const Symbol& k : kSymbols) {
        const Read r = ReadSymbol(printed, 300, k, pavo_test::OutputFile(QString("barcode-printed-%1.png").arg(k.type)));
        EXPECT_NEAR(r.widthMm, k.barsMm, 0.5) << k.value << " printed";
        EXPECT_EQ(r.decoded.toStdString(), k.decoded) << "printed";
    }
}

// Every symbol at the sizes users make, on every path a page takes to a
// picture or to paper: its width, each bar's width against its modules, and
// what a scanner reads wherever a module is a pixel and a half or more.
namespace barcode_paths {

// Pixels a module a scanner needs: one and a half where the edges fall
// between pixels in grey (a PDF read back), two and a half where every edge
// is on a whole pixel (a module edge a pixel off is then at most 0.4 module
// off, which the reader still takes).
constexpr double kDecodableGrey = 1.5, kDecodableSnapped = 2.5;

struct Placed {
    CBarCode* code = nullptr;
    QRectF mm;           // on the page
    QString decoded;     // what a scanner must read
    int modules = 0;     // N
    std::vector<std::pair<int, int>> bars; // [first, end) in modules
};

// The dark runs of row y of a grey image between x0 and x1, as [first, end)
// columns.
std::vector<std::pair<int, int>> DarkRuns(const QImage& grey, int y, int x0, int x1)
{
    std::vector<std::pair<int, int>> runs;
    const uchar* row = grey.constScanLine(y);
    x1 = std::min(x1, grey.width());
    for (int x = std::max(x0, 0); x < x1;) {
        if (row[x] >= 128) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < x1 && row[x] < 128)
            ++x;
        runs.emplace_back(first, x);
    }
    return runs;
}

// The bars of a symbol in modules, from its drawing at ten pixels a module.
std::vector<std::pair<int, int>> BarModules(CBarCode& code, int n)
{
    constexpr int kPx = 10;
    CBarCode big;
    big.Create(CRect(0, 0, n * kPx * 1000, 400 * 1000), code.GetType());
    big.SetValue(code.GetText(), code.GetType());
    QImage image(n * kPx, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc;
        dc.AttachImage(&image);
        big.Draw(0, 0, &dc, 1.0, 0, 0, RECT{0, 0, 0, 0}, 1, 0, 0);
        dc.GetImage();
    }
    std::vector<std::pair<int, int>> bars =
        DarkRuns(image.convertToFormat(QImage::Format_Grayscale8), 100, 0, image.width());
    for (auto& [first, end] : bars)
        first /= kPx, end /= kPx;
    return bars;
}

// What a scanner reads of the symbol, its modules and its bars.
void Describe(Placed& p)
{
    const int type = p.code->GetType();
    if (type == CBarCode::kCode128) {
        p.decoded = p.code->GetText().ToQString();
        p.modules = 11 * p.code->GetSymbolCount() + 2;
    } else {
        for (BYTE d : p.code->GetElements())
            p.decoded += QChar('0' + d);
        p.modules = type == CBarCode::kEan13 ? 102 : 67;
    }
    p.bars = BarModules(*p.code, p.modules);
}

// The table: Code 128 of 7, 13 and 20 characters, EAN-13 and EAN-8, each at
// the insertion's size (30 x 20 mm) and 20, 30, 50 and 80 mm wide; every
// value its own, so that one scan of a page tells them apart.
std::vector<Placed> PlaceTable(view_test::ViewScene& s)
{
    struct Size {
        double x, y0, w, h;
    } sizes[] = {{155, 125, 30, 20}, {100, 150, 20, 15}, {160, 10, 30, 15}, {100, 10, 50, 20}, {10, 10, 80, 30}};
    std::vector<Placed> out;
    for (int i = 0; i < 5; ++i) {
        const Size& z = sizes[i];
        const std::pair<int, QString> kinds[5] = {
            {CBarCode::kCode128, QString("Lot-%1-7").arg(char('A' + i))},
            {CBarCode::kCode128, QString("PAV-2026-004%1").arg(i)},
            {CBarCode::kCode128, QString("Pavonel etiquette-0%1").arg(i)},
            {CBarCode::kEan13, QString("97820123456%1").arg(i)},
            {CBarCode::kEan8, QString("765432%1").arg(i)},
        };
        for (int k = 0; k < 5; ++k) {
            const auto& [type, value] = kinds[k];
            Placed p;
            p.mm = QRectF(z.x, z.y0 + k * (z.h + 6), z.w, z.h);
            p.code = new CBarCode;
            p.code->Create(CRect(0, 0, int(z.w * kBarMm), int(z.h * kBarMm)), type);
            p.code->SetValue(CString::FromQString(value), type);
            view_test::Put(s, p.code, int(p.mm.x() * kBarMm), int(p.mm.y() * kBarMm));
            out.push_back(p);
        }
    }
    for (Placed& p : out)
        Describe(p);
    return out;
}

// The PDF's first page in grey at dpi (a page at 600 dpi in colour is more
// than an image may take).
QImage PdfGray(const QString& pdf, int dpi)
{
    const QString prefix = pdf + QString::number(dpi);
    pavo_test::RunTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-f", "1", "-l", "1", "-singlefile", pdf,
                                    prefix});
    return QImage(prefix + ".pgm");
}

// One raster of the page: its bars measured symbol by symbol, and every
// symbol fine enough decoded in one scan.
void CheckRaster(const QImage& raster, double dpi, bool grey, const std::vector<Placed>& table, const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    ASSERT_FALSE(raster.isNull());
    const QImage page = raster.convertToFormat(QImage::Format_Grayscale8);
    const double px = dpi / 25.4;
    QStringList crops;
    QStringList wanted;
    for (size_t i = 0; i < table.size(); ++i) {
        const Placed& p = table[i];
        SCOPED_TRACE(p.decoded.toStdString() + " " + std::to_string(p.mm.width()) + " mm");
        const double module = p.mm.width() / p.modules * px;
        // The digits or the text under the bars, box or not: their ink
        // within the twelve modules left for them, as tall as type of
        // eleven modules makes them.
        const double moduleMm = p.mm.width() / p.modules;
        if (11 * module >= 8) {
            const int top = int((p.mm.bottom() - 12 * moduleMm) * px) + 1, bottom = int(p.mm.bottom() * px);
            const int left = int((p.mm.left() - 1) * px), right = int((p.mm.right() + 1) * px);
            int first = -1, last = -1;
            std::vector<int> inked(size_t(std::max(right - left, 0)));
            for (int y = top; y < bottom && y < page.height(); ++y)
                for (const auto& [from, to] : DarkRuns(page, y, left, right)) {
                    first = first < 0 ? y : first;
                    last = y;
                    for (int x = from; x < to; ++x)
                        ++inked[size_t(x - left)];
                }
            EXPECT_GE(first, 0) << "no digits or text under the symbol";
            // Digits alone, digits under the EAN guard bars, text that
            // goes under its line; no box or bar running through them.
            if (first >= 0)
                EXPECT_NEAR((last - first + 1) / (11 * module), 0.82, 0.33) << "digits at " << module << " px a module";
            EXPECT_EQ(std::count(inked.begin(), inked.end(), bottom - top), 0) << "ink through the digits' band";
        }
        // Under a pixel a module a bitmap shows a box, and no raster of
        // paper tells the bars apart.
        if (module < 1)
            continue;
        // A row through the bars, above the digits (twelve modules).
        const int y = int((p.mm.top() + (p.mm.height() - 12 * p.mm.width() / p.modules) / 2) * px);
        const std::vector<std::pair<int, int>> runs =
            DarkRuns(page, y, int((p.mm.left() - 3) * px), int((p.mm.right() + 3) * px));
        const QRect crop = QRectF((p.mm.left() - 4) * px, (p.mm.top() - 2) * px, (p.mm.width() + 8) * px,
                                  (p.mm.height() + 4) * px)
                               .toRect();
        const QString name = QString("%1-%2").arg(QFileInfo(path).fileName()).arg(i);
        // A symbol that fails is kept for a look.
        const auto keep = [&] { page.copy(crop).save(pavo_test::OutputFile("barcode-" + name + ".png")); };
        if (runs.size() != p.bars.size()) {
            ADD_FAILURE() << runs.size() << " bars for " << p.bars.size() << " at " << module << " px a module";
            keep();
            continue;
        }
        // The pixel grid places each edge within half a pixel.
        const double widthMm = (runs.back().second - runs.front().first) / px;
        const double wantMm = (p.bars.back().second - p.bars.front().first) * p.mm.width() / p.modules;
        EXPECT_NEAR(widthMm, wantMm, std::max(0.2, 1 / px));
        int wrong = 0;
        for (size_t b = 0; b < runs.size(); ++b) {
            const double want = (p.bars[b].second - p.bars[b].first) * module;
            const int got = runs[b].second - runs[b].first;
            if (std::abs(got - want) > 1 + 1e-9 && wrong++ < 3)
                ADD_FAILURE() << "bar " << b << ": " << got << " px for " << want;
        }
        if (wrong)
            keep();
        if (module >= (grey ? kDecodableGrey : kDecodableSnapped)) {
            const QString file = QString("%1-%2.pgm").arg(path).arg(i);
            page.copy(crop).save(file);
            crops << file;
            wanted << p.decoded;
        }
    }
    if (crops.isEmpty())
        return;
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable("zbarimg"), QStringList{"-q", "--raw", "-Sdisable", "-Scode128.enable",
                                                                     "-Sean13.enable", "-Sean8.enable"} +
                                                             crops);
    zbar.waitForFinished(60000);
    const QStringList read = QString::fromLatin1(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (!read.contains(wanted[i])) {
            ADD_FAILURE() << wanted[i].toStdString() << " not read";
            QImage(crops[i]).save(pavo_test::OutputFile("barcode-unread-" + QFileInfo(crops[i]).baseName() + ".png"));
        }
}

} // namespace barcode_paths

TEST(BarCodeOutput, EverySymbolAtEverySizeOnEveryPath)
{
    using namespace barcode_paths;
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "zbar-tools is one of the packages";
    // A page at 600 dpi is larger than the images Qt reads by default.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(512);
    struct Limit {
        int kept;
        ~Limit() { QImageReader::setAllocationLimit(kept); }
    } restore{limit};
    pavo_test::ScratchDir dir;
    view_test::ViewScene s;
    const std::vector<Placed> table = PlaceTable(s);
    CPage& page = *s.Page();

    for (int percent : {100, 200, 400}) {
        const double dpi = ScreenPixelsPerHundredthMm() * 2540 * percent / 100;
        CheckRaster(ViewPaint(s, page, int(std::lround(dpi))), std::lround(dpi), false, table,
                    dir.file(QString("view-%1").arg(percent)));
    }
    for (int dpi : {150, 300, 600})
        CheckRaster(PictureExport(page, dpi), dpi, false, table, dir.file(QString("export-%1").arg(dpi)));

    // Ctrl+P, the PDF file chosen in the print dialog: the program's printer
    // at its own resolution.
    const QString printed = dir.file("printed.pdf");
    print_test::WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) { print_test::PrintToFile(dialog, printed); });
    view_test::Command(s, ID_FILE_PRINT);
    QPrinter& printer = s.app.Printer();
    // "Exporter en PDF" > "Page courante".
    const QString exported = dir.file("exported.pdf");
    print_test::AnswerSave(exported);
    view_test::Command(s, ID_EXPORT_PDF_CURRENT);
    for (const QString& pdf : {printed, exported})
        for (int dpi : {300, 600})
            CheckRaster(PdfGray(pdf, dpi), dpi, true, table,
                        pdf + QString::number(dpi));

    // The print preview's page, as its window draws it, at 300 and 600 dpi.
    std::vector<QImage> previews;
    print_test::CapturePreview(previews, s.app.Printer(), {300, 600});
    view_test::Command(s, ID_FILE_PRINT_PREVIEW);
    ASSERT_EQ(previews.size(), 2u) << "the preview showed no page";
    CheckRaster(previews[0], 300, false, table, dir.file("preview-300"));
    CheckRaster(previews[1], 600, false, table, dir.file("preview-600"));

    // A merge print of the page, once for its one record.
    const QString csv = dir.file("codes.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Code\r\nMRG-2026-0042\r\n");
    }
    ASSERT_TRUE(merge_print::OpenCsv(s.doc, csv));
    const QString mergedPdf = dir.file("merged.pdf");
    printer.setOutputFileName(mergedPdf);
    PrintRun run;
    run.records = 1;
    ASSERT_TRUE(s.view.Commands<CPrintCommands>().PrintPages(printer, run, nullptr, MergeOptions(), TRUE));
    for (int dpi : {300, 600})
        CheckRaster(PdfGray(mergedPdf, dpi), dpi, true, table, mergedPdf + QString::number(dpi));
}
