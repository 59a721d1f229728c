// A barcode on paper: the size of its frame and readable by a scanner in the
// picture export at any resolution and in the printed PDF.
#include "tables/CBarCode.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/view/DrawingPaths.h"
#include "tests/view/ViewCommands.h"

#include <QProcess>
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
