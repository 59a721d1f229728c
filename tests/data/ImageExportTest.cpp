// The picture export command: names, kinds, the overwrite question, the
// metafile writer, failures and sizes over the imaging kit's limits.
#include "data/export/ImageExport.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"
#include "resources/StringIds.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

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
        Place(*page, p, 1000000, 1000000);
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
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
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
