// The picture export command: names, kinds, the overwrite question, the
// metafile writer, failures and sizes over the imaging kit's limits.
#include "data/export/ImageExport.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CEllipse.h"
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "platform/imaging/LeadBitmap.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadFile.h"
#include "resources/StringIds.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "text/CTextRect.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace document_test;

namespace {

// Answers the export dialog and the file dialog as a script says, and
// records the messages.
class ExportServices : public QuietUserServices {
public:
    BOOL ChooseImageExport(CPage&, ImageExportChoice& choice) override
    {
        ++asked;
        choice = answer;
        return TRUE;
    }
    BOOL ChooseFile(FileRequest& request) override
    {
        proposed = request.fileName;
        filterIndex = request.filterIndex;
        request.path = typed;
        return !typed.IsEmpty();
    }
    int ShowMessage(UINT nId, UINT) override
    {
        messages.push_back(nId);
        return replace;
    }

    ImageExportChoice answer;
    CString typed;
    int replace = IDYES;
    int asked = 0, filterIndex = -1;
    CString proposed;
    std::vector<UINT> messages;
};

struct ExportScene : NoPrinterApp {
    ExportScene()
    {
        SetUserServices(&services);
        page = doc.InsertPage(-2, nullptr);
        doc.GoToPage(0);
        page->m_pageSize = CSize(21000000, 29700000);
        services.answer.width = 124;
        services.answer.height = 175;
    }
    ~ExportScene() { SetUserServices(nullptr); }

    void AddRectangle(bool bSelect = true)
    {
        auto* p = new CRectangle;
        BuildRectangleObject(p, 0, 0, 5000000, 3000000, 1.0, CSettings(), FALSE);
        // On the sheet, 10 mm from its corner.
        const CPoint sheet = page->GetSheetOrigin();
        Place(*page, p, sheet.x + 1000000, sheet.y + 1000000);
        if (bSelect)
            page->AddToSelection(p, 0);
    }
    QString Path(const char* name) const { return dir.path() + "/" + name; }
    void Type(const char* name) { services.typed = CString::FromQString(Path(name)); }
    static QByteArray Head(const QString& path, int n)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
    }

    pavo_test::ScratchDir dir;
    ExportServices services;
    CTavixDoc doc;
    CPage* page = nullptr;
};

} // namespace

TEST(ImageExport, PixelsNamesAndKinds)
{
    EXPECT_EQ(ExportPixels(21000000, 150), 1240);
    EXPECT_EQ(ExportPixels(29700000, 150), 1754);
    EXPECT_EQ(ExportPixels(100000000, 1000), 39370);
    const struct {
        const char *typed, *extension, *path, *kind;
    } cases[] = {
        {"x.png", "JPG", "x.png.JPG", "PNG"},
        {"x.JpG", "jpg", "x.JpG", "JPG"},
        {"x", "PNG", "x.PNG", "PNG"},
        {"x.wmf", "PNG", "x.wmf.PNG", "WMF"},
        {"a.b/x", "TIF", "a.b/x.TIF", "TIF"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ExportTargetPath(c.typed, c.extension).GetString(), c.path) << c.typed;
        EXPECT_STREQ(ExportKind(c.typed, c.extension).GetString(), c.kind) << c.typed;
    }
}

TEST(ImageExport, WritesByTheChosenFormatOrTheMetafileWriter)
{
    ExportScene s;
    // "x.png" typed with JPG chosen: a JPEG named x.png.JPG.
    s.services.answer.extension = "JPG";
    s.Type("x.png");
    s.doc.OnFileExportImage();
    EXPECT_EQ(s.services.filterIndex, 3); // the JPG entry of the list
    EXPECT_TRUE(s.Head(s.Path("x.png.JPG"), 2).startsWith("\xFF\xD8"));
    EXPECT_FALSE(QFile::exists(s.Path("x.png")));

    // A page of A4 at 150 dpi is 1240 pixels wide in the file, with the
    // page's objects though none is selected and "other objects" is off.
    s.AddRectangle(false);
    s.services.answer.extension = "PNG";
    s.services.answer.width = ExportPixels(21000000, 150);
    s.services.answer.height = ExportPixels(29700000, 150);
    s.Type("page.png");
    s.doc.OnFileExportImage();
    struct_LEAD_Bitmap read;
    ASSERT_EQ(L_LoadBitmap(s.Path("page.png"), &read), SUCCESS);
    EXPECT_EQ(read.Width, 1240);
    const QImage image = read.image.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    L_FreeBitmap(&read);

    // "wmf" typed: the metafile writer, nothing without a selection.
    s.Type("sel.wmf");
    s.doc.OnFileExportImage();
    EXPECT_FALSE(QFile::exists(s.Path("sel.wmf.PNG")));
    s.AddRectangle();
    s.doc.OnFileExportImage();
    EXPECT_EQ(s.Head(s.Path("sel.wmf.PNG"), 4), QByteArray("\xD7\xCD\xC6\x9A", 4));
    EXPECT_TRUE(s.services.messages.empty());
}

TEST(ImageExport, RefusalsLeaveFilesWhole)
{
    ExportScene s;
    // The replacement declined: the file stays as it was.
    s.Type("kept.PNG");
    {
        QFile f(s.Path("kept.PNG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    s.services.replace = IDNO;
    s.doc.OnFileExportImage();
    EXPECT_EQ(s.services.messages, std::vector<UINT>{IDS_EXPORT_REPLACE});
    EXPECT_EQ(s.Head(s.Path("kept.PNG"), 10), QByteArray("old"));

    // A folder that does not exist: the save fails and says so.
    s.services.messages.clear();
    s.Type("none/x.PNG");
    s.doc.OnFileExportImage();
    EXPECT_EQ(s.services.messages, std::vector<UINT>{IDS_EXPORT_FAILED});

    // 1000 mm at 1000 dpi is over the kit's limits: refused before any
    // allocation, nothing written.
    s.services.messages.clear();
    s.services.answer.width = s.services.answer.height = ExportPixels(100000000, 1000);
    s.Type("huge.PNG");
    s.doc.OnFileExportImage();
    EXPECT_EQ(s.services.messages, std::vector<UINT>{IDS_EXPORT_TOO_LARGE});
    EXPECT_FALSE(QFile::exists(s.Path("huge.PNG")));
    EXPECT_EQ(EstimateExportSize(*s.page, s.services.answer), -1);

    // No current page: nothing is asked.
    CTavixDoc empty;
    const int asked = s.services.asked;
    empty.OnFileExportImage();
    EXPECT_EQ(s.services.asked, asked);
}

TEST(ImageExport, OriginalPictureSavedUntouched)
{
    ExportScene s;
    struct_LEAD_Bitmap original;
    ASSERT_EQ(L_CreateBitmap(&original, 3, 2, 24), SUCCESS);
    L_FillBitmap(&original, RGB(10, 200, 30));
    s.services.answer.source = 2;
    s.services.answer.pCandidate = &original;
    s.services.answer.quality = 200; // the original always goes with quality 2
    s.Type("orig.png");
    s.doc.OnFileExportImage();
    struct_LEAD_Bitmap read;
    ASSERT_EQ(L_LoadBitmap(s.Path("orig.png"), &read), SUCCESS);
    EXPECT_EQ(CSize(read.Width, read.Height), CSize(3, 2));
    EXPECT_EQ(read.image.convertToFormat(QImage::Format_RGB32).pixel(1, 1), qRgb(10, 200, 30));
    L_FreeBitmap(&read);
    L_FreeBitmap(&original);
}

// The selection's metafile as another program reads it: wmf2svg's drawing
// of a rectangle, an ellipse, a text frame and a picture shows each at its
// place, the rectangle filled whole.
TEST(ImageExport, MetafileReadByAnotherProgram)
{
    ExportScene s;
    constexpr int kMm = 100000;
    const auto select = [&](CDraw* p, int x, int y) {
        Place(*s.page, p, x, y);
        s.page->AddToSelection(p, 1);
    };
    CSettings red;
    red.m_fillColor = red.m_lineColor = RGB(220, 30, 30);
    auto* rect = new CRectangle;
    BuildRectangleObject(rect, 0, 0, 60 * kMm, 30 * kMm, 1.0, red, FALSE);
    select(rect, 10 * kMm, 10 * kMm);
    CSettings blue;
    blue.m_fillColor = blue.m_lineColor = RGB(30, 30, 220);
    auto* ellipse = new CEllipse;
    ellipse->BuildOutline(POINT{20 * kMm, 0}, POINT{0, 10 * kMm}, 1.0, blue, 0.0, 6.2831853, FALSE);
    CRect box;
    ellipse->GetRect(&box);
    select(ellipse, 90 * kMm - box.left, 15 * kMm - box.top);
    auto* frame = new CTextRect;
    LOGFONT lf{};
    // Text kept as text: readers count its whole cell, which stays inside the frame.
    lf.lfHeight = 40;
    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    frame->Create(nullptr, 0, 0, 60 * kMm, 20 * kMm, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
    RECT none{};
    frame->SetEditMode(&none, 0);
    for (const char* p = "MMMMMM"; *p; ++p)
        frame->GetBlock()->InsertChar(BYTE(*p), TRUE);
    select(frame, 10 * kMm, 60 * kMm);
    auto* picture = new CForeBmp;
    QImage green(80, 40, QImage::Format_RGB32);
    green.fill(qRgb(30, 200, 30));
    ASSERT_EQ(L_BitmapFromImage(&picture->m_dib.m_bmpOriginal, green), SUCCESS);
    picture->m_dib.m_pOwner = picture;
    picture->m_dib.ApplyEffects();
    picture->SetFrameRect(CRect(0, 0, 40 * kMm, 20 * kMm));
    select(picture, 90 * kMm, 60 * kMm);

    s.Type("sel.wmf");
    s.doc.OnFileExportImage();
    const QString wmf = s.Path("sel.wmf.PNG");
    ASSERT_TRUE(QFile::exists(wmf));
    const QString svg = s.Path("sel.svg");
    pavo_test::RunTool("wmf2svg", {"-o", svg, wmf});
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The selection runs from (10, 10) to (130, 80) mm: 1 pixel a mm.
    QImage drawn(120, 70, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    const auto at = [&](int xMm, int yMm) { return drawn.pixel(xMm - 10, yMm - 10); };
    const auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y));
        return n;
    };
    const auto isRed = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; };
    const auto isBlue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80; };
    const auto isGreen = [](QRgb c) { return qGreen(c) > 160 && qRed(c) < 80 && qBlue(c) < 80; };
    const auto isDark = [](QRgb c) { return qGray(c) < 100; };
    // The rectangle's inside, every pixel of it.
    EXPECT_EQ(count(12, 12, 68, 38, isRed), 56 * 26);
    EXPECT_EQ(count(72, 12, 88, 38, isRed), 0);
    EXPECT_TRUE(isBlue(at(110, 25)));
    EXPECT_FALSE(isBlue(at(92, 17))); // outside the ellipse, inside its box
    EXPECT_GT(count(10, 60, 70, 80, isDark), 20);
    EXPECT_EQ(count(10, 42, 70, 58, isDark), 0);
    // The picture is an image of its own, placed by its attributes (the
    // reader adds a transform of its own on top, which other readers do not
    // share): 1 mm is 6.4 units of the 768-unit width.
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression image(
        R"re(<image x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)"[^>]*xlink:href="([^"]+)")re");
    const auto m = image.match(QString::fromUtf8(file.readAll()));
    ASSERT_TRUE(m.hasMatch());
    const double mm = 768.0 / 120;
    EXPECT_NEAR(m.captured(1).toDouble() / mm, 80, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble() / mm, 50, 0.5);
    EXPECT_NEAR(m.captured(3).toDouble() / mm, 40, 0.5);
    EXPECT_NEAR(m.captured(4).toDouble() / mm, 20, 0.5);
    const QImage pixels(m.captured(5));
    ASSERT_EQ(pixels.size(), QSize(80, 40));
    EXPECT_TRUE(isGreen(pixels.pixel(40, 20)));
    // One record for each filled shape, no specks along its edge.
    EXPECT_LT(QFileInfo(wmf).size(), 20000);
}
