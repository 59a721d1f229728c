// Merge fields in a text frame, printed or drawn without merging: a document
// saved while it showed a record's values shows, once read again, the
// fields' names (or "<?>" when its data file is gone, and then prints
// without merging from the program too). Each field must stand
// where its own text ends, on every way a page is drawn: the line beside it
// typed with the same characters is the measure.
#include "data/CMergeDataSource.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/view/DrawingPaths.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/tools/NewText.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace drawing_paths;

namespace {

constexpr int kMm = 100000;
constexpr int kLeft = 20 * kMm, kWidth = 150 * kMm, kHeight = 14 * kMm;
// The frame of fields, then the two lines typed as they should show.
constexpr int kFieldsTop = 20 * kMm, kNamesTop = 45 * kMm, kUnknownTop = 70 * kMm;
constexpr int kDpi = 150;

CTextRect* AddFrame(view_test::ViewScene& s, int top, const CString& text)
{
    auto* frame = new CTextRect;
    ResetNewTextAttributes(s.view, 0);
    LOGFONT font;
    BuildNewTextFont(s.view, &font);
    std::strcpy(font.lfFaceName, "Liberation Sans"); // one the reading program knows
    frame->Create(nullptr, 0, 0, kWidth, kHeight, s.view.m_textColors[0], s.view.m_textColors[1], font, 0, nullptr,
                  0, 0);
    view_test::Put(s, frame, kLeft, top);
    CNewBlock& story = *frame->GetBlock();
    for (int i = 0; i < text.GetLength(); ++i)
        story.InsertChar(BYTE(text[i]), TRUE);
    story.ReflowAll();
    return frame;
}

// A document linked to a text file of one record ("Al", "Bo": shorter than
// the fields' names, longer than nothing), its fields typed while the
// record's values show, saved to doc.
void SaveFieldsShowingValues(const QString& csv, const QString& doc)
{
    QFile data(csv);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("Pr\xe9nom;Nom\r\nAl;Bo\r\n");
    data.close();
    CMessageBoxScript boxes;
    view_test::ViewScene s;
    CMergeDataSource* source = merge_print::OpenCsv(s.doc, csv);
    ASSERT_TRUE(source);
    const QFileInfo file(csv);
    s.doc.m_strMergePath = CString::FromQString(file.absolutePath() + "/");
    s.doc.m_strMergeTable = CString::FromQString(file.completeBaseName() + "#" + file.suffix());
    s.doc.m_strMergeConnect = "Text;;";
    source->ShowValues();
    CTextRect* fields = AddFrame(s, kFieldsTop, CString());
    fields->SetTextWithFieldNames(CString::FromUtf8("<<Prénom>> <<Nom>>"));
    ASSERT_EQ(fields->HasFields(), 2);
    AddFrame(s, kNamesTop, CString::FromUtf8("<<Prénom>> <<Nom>>"));
    AddFrame(s, kUnknownTop, "<?> <?>");
    ASSERT_TRUE(s.doc.OnSaveDocument(CString::FromQString(doc)));
}

QRect Band(int top, int dpi)
{
    const auto px = [dpi](int units) { return int(units * double(dpi) / 2540000); };
    return QRect(px(kLeft) - 2, px(top), px(kWidth) + 4, px(kHeight));
}

// The fields' line inks the columns the typed line inks (a pixel either way
// for the rounding of each).
void ExpectLikeTyped(const QImage& image, int dpi, int typedTop, const char* way)
{
    SCOPED_TRACE(way);
    ASSERT_FALSE(image.isNull());
    const Span fields = InkColumns(image, Band(kFieldsTop, dpi));
    const Span typed = InkColumns(image, Band(typedTop, dpi));
    ASSERT_GT(typed.Length(), dpi / 4) << "the typed line shows";
    EXPECT_NEAR(fields.first, typed.first, 1);
    EXPECT_NEAR(fields.last, typed.last, 1);
}

// In a PDF file: the fields' words start where the typed line's words
// start, and each ends before the next begins.
void ExpectWordsLikeTyped(const QString& pdf, int page, int typedTop, const char* way)
{
    SCOPED_TRACE(way);
    const double pt = 72.0 / 2540000;
    const auto line = [&](int top) {
        std::vector<merge_print::PdfWord> out;
        for (const merge_print::PdfWord& w : merge_print::PdfWords(pdf))
            if (w.page == page && w.box.center().y() > top * pt && w.box.center().y() < (top + kHeight) * pt)
                out.push_back(w);
        return out;
    };
    const std::vector<merge_print::PdfWord> fields = line(kFieldsTop), typed = line(typedTop);
    ASSERT_EQ(typed.size(), 2u);
    ASSERT_EQ(fields.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fields[i].text, typed[i].text);
        EXPECT_NEAR(fields[i].box.left(), typed[i].box.left(), 0.5) << fields[i].text.toStdString();
    }
    EXPECT_LT(fields[0].box.right(), fields[1].box.left());
}

} // namespace

TEST(MergeFieldLines, FieldsReadAgainStandWhereTheirTextEndsOnEveryPath)
{
    struct Case {
        const char* name;
        bool dataKept; // without it the fields show "<?>"
        int typedTop;
    };
    for (const Case c : {Case{"names", true, kNamesTop}, Case{"no data file", false, kUnknownTop}}) {
        SCOPED_TRACE(c.name);
        pavo_test::ScratchDir dir;
        const QString doc = dir.file("champs.qvs"), csv = dir.file("adresses.csv");
        SaveFieldsShowingValues(csv, doc);
        if (!c.dataKept) {
            ASSERT_TRUE(QFile::remove(csv));
        }

        // The command-line printer, without records.
        if (const char* print = std::getenv("PAVO_QVSPRINT")) {
            const QString pdf = dir.file("qvsprint.pdf");
            QProcess p;
            p.start(QString::fromLocal8Bit(print), {doc, "--pdf", pdf});
            ASSERT_TRUE(p.waitForFinished(60000));
            ExpectWordsLikeTyped(pdf, 1, c.typedTop, "qvsprint");
        } else {
            ADD_FAILURE() << "the test run names qvsprint";
        }

        // The program, the file opened; its empty first page taken away.
        view_test::ViewScene s;
        s.app.EnumerateFonts(); // the file's font is known: no question
        CMessageBoxScript boxes; // the missing data file is said
        ASSERT_TRUE(s.doc.OnOpenDocument(CString::FromQString(doc)));
        EXPECT_EQ(boxes.Count(), c.dataKept ? 0 : 1);
        delete s.doc.RemovePage(0);
        s.doc.m_pCurrentPage = s.view.m_pCurrentPage = s.doc.GetPage(0);
        s.view.ZoomFullPage();
        CPage& page = *s.Page();

        const QImage view = ViewPaint(s, page, kDpi);
        view.save(pavo_test::OutputFile(QString("merge-fields-%1.png").arg(c.dataKept ? "names" : "unknown")));
        ExpectLikeTyped(view, kDpi, c.typedTop, "the view");
        ExpectLikeTyped(PictureExport(page, kDpi), kDpi, c.typedTop, "the picture export");

        // With its data the program's print and export merge the records;
        // without, they print the page as it stands.
        if (c.dataKept)
            continue;
        const QString exported = dir.file("exported.pdf");
        print_test::AnswerSave(exported);
        view_test::Command(s, ID_EXPORT_PDF_CURRENT);
        ExpectWordsLikeTyped(exported, 1, c.typedTop, "the PDF export");
        ExpectLikeTyped(PdfPage(exported, 1, kDpi, dir.file("exported")), kDpi, c.typedTop, "the PDF export's page");

        const QString printed = dir.file("printed.pdf");
        print_test::WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) { print_test::PrintToFile(dialog, printed); });
        view_test::Command(s, ID_FILE_PRINT);
        ExpectWordsLikeTyped(printed, 1, c.typedTop, "the print dialog's PDF");

        std::vector<QImage> previews;
        print_test::CapturePreview(previews, s.app.Printer(), {kDpi});
        view_test::Command(s, ID_FILE_PRINT_PREVIEW);
        ASSERT_EQ(previews.size(), 1u) << "the preview showed no page";
        ExpectLikeTyped(previews[0], kDpi, c.typedTop, "the print preview");
    }
}
