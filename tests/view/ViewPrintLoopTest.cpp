// The view's print loop: pages, copies and collation, merge records, booklet
// sides, each page's paper; the direct print, the merge question, the
// preview hiding the modeless windows; to a recording target and to PDF.
#include "data/CMergeDataSource.h"
#include "drawing/CRectangle.h"
#include "platform/afx/StringTable.h"
#include "platform/gdi/PrinterDevMode.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"
#include "document/CPaperSizeTable.h"
#include "document/MergeOptions.h"
#include "view/commands/CPropertyCommands.h"
#include "view/dialogs/CDlgTransform.h"
#include "view/dialogs/CDlgZorder.h"
#include "view/print/CPrintCommands.h"
#include "view/dialogs/merge/CDlgFusion.h"
#include "tests/app/AppDialogUtil.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using view_test::Command;
using view_test::ViewScene;
using print_test::PageCount;
using print_test::WhenOnTop;

namespace {

// Writes each page printed, with the record shown, into a log.
class RecordingTarget : public PrintTarget {
public:
    explicit RecordingTarget(CMergeDataSource* pSource = nullptr) : m_pSource(pSource) {}
    bool Skip(int n) override { return n == m_skipped; }
    bool StartPage(int) override { return m_failStartAt < 0 || m_started++ < m_failStartAt; }
    void PrintPage(int n) override
    {
        if (!m_log.empty())
            m_log += ' ';
        m_log += std::to_string(n);
        if (m_pSource)
            m_log += "r" + std::to_string(m_pSource->m_nCurrent);
    }
    bool EndPage() override { return true; }
    bool Continue() override { return m_cancelAfter < 0 || ++m_ended < m_cancelAfter; }

    std::string m_log;
    int m_skipped = -1, m_failStartAt = -1, m_cancelAfter = -1;

private:
    CMergeDataSource* m_pSource;
    int m_started = 0, m_ended = 0;
};

// A merge source of n selected records in a scratch SQLite file, on record 2.
std::unique_ptr<CMergeDataSource> Records(const pavo_test::ScratchDir& dir, int n)
{
    const QString path = dir.file("r.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    std::string sql = "CREATE TABLE T (Nom TEXT);";
    for (int i = 1; i <= n; ++i)
        sql += "INSERT INTO T VALUES ('R" + std::to_string(i) + "');";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto source = std::make_unique<CMergeDataSource>(CString::FromQString(path), "T", "", 1);
    if (!source->Open())
        return nullptr;
    source->SelectAllRecords();
    source->GoToRecord(2);
    return source;
}

CRectangle* Square(ViewScene& s, CPage* page, COLORREF color)
{
    CSettings style;
    style.m_fillColor = style.m_lineColor = color;
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 2000000, 2000000, 1.0, style, FALSE);
    s.doc.SetCurrentPage(page, 0);
    s.view.m_pCurrentPage = page;
    view_test::InsertAt(s, p, page->m_ptPosition.x + 1000000, page->m_ptPosition.y + 1000000);
    return p;
}

// "Pages:" and each page's "Page N size:" of pdfinfo.
QString PdfInfo(const QString& pdf, int last = 1)
{
    return pavo_test::RunTool("pdfinfo", {"-f", "1", "-l", QString::number(last), pdf});
}

// "WxH" in points of page n, rounded.
QString PageSize(const QString& info, int n)
{
    const QString key = QString("Page %1 size:").arg(n, 4);
    const int at = info.indexOf(key);
    if (at < 0)
        return QString();
    const QStringList parts = info.mid(at + key.size()).section('\n', 0, 0).simplified().split(' ');
    return parts.size() >= 3 ? QString("%1x%2").arg(qRound(parts[0].toDouble())).arg(qRound(parts[2].toDouble()))
                             : QString();
}

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void PdfPrinter(QPrinter& printer, const QString& pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(150);
    printer.setFullPage(true);
}

} // namespace

TEST(PrintLoop, CopiesCollationRangesAndBookletSides)
{
    const struct Case {
        const char* name;
        PrintRun run;
        const char* log;
    } cases[] = {
        {"collated", {1, 2, 3, true}, "1 2 1 2 1 2"},
        {"in a row", {1, 2, 3, false}, "1 1 1 2 2 2"},
        {"no copy", {1, 2, 0, true}, ""},
        {"backwards", {5, 1, 1, false}, "5 4 2 1"},
        {"master left out", {1, 4, 1, false}, "1 2 4"},
        {"booklet of 8", {1, 8, 1, false, true}, "1 2 4"},
        {"booklet of 6", {1, 6, 1, false, true}, "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target;
        target.m_skipped = 3;
        EXPECT_EQ(RunPrintLoop(c.run, target, nullptr), PrintEnd::Done);
        EXPECT_EQ(target.m_log, c.log);
    }
    // Booklet mode ends at (end + step) / 2, both ways.
    EXPECT_EQ(SpanOf({1, 8, 1, false, true}).end, 5);
    EXPECT_EQ(SpanOf({1, 65535, 1}).end, 65535);
}

TEST(PrintLoop, RecordsPassesAndTheSourceBackOnItsRecordWhateverTheEnd)
{
    pavo_test::ScratchDir dir;
    auto source = Records(dir, 3);
    ASSERT_TRUE(source);
    {
        RecordingTarget target(source.get());
        target.m_skipped = 2;
        EXPECT_EQ(RunPrintLoop({1, 3, 1, false, false, 3}, target, source.get()), PrintEnd::Done);
        EXPECT_EQ(target.m_log, "1r1 3r1 1r2 3r2 1r3 3r3");
        EXPECT_EQ(source->m_nCurrent, 2);
    }
    {
        // Collated copies run over every record in each pass.
        RecordingTarget target(source.get());
        EXPECT_EQ(RunPrintLoop({1, 1, 2, true, false, 2}, target, source.get()), PrintEnd::Done);
        EXPECT_EQ(target.m_log, "1r1 1r1 1r2 1r2");
    }
    {
        RecordingTarget target(source.get());
        target.m_cancelAfter = 3;
        EXPECT_EQ(RunPrintLoop({1, 2, 1, false, false, 3}, target, source.get()), PrintEnd::Cancelled);
        EXPECT_EQ(target.m_log, "1r1 2r1 1r2");
        EXPECT_EQ(source->m_nCurrent, 2);
    }
    {
        RecordingTarget target(source.get());
        target.m_failStartAt = 1;
        EXPECT_EQ(RunPrintLoop({1, 2, 1, false, false, 3}, target, source.get()), PrintEnd::StartPageFailed);
        EXPECT_EQ(target.m_log, "1r1");
        EXPECT_EQ(source->m_nCurrent, 2);
    }
}

TEST(PrintLoop, PaperIndexes)
{
    const struct {
        int index;
        bool known;
        QPageSize::PageSizeId id;
    } cases[] = {{0, true, QPageSize::A5},        {1, true, QPageSize::A4},     {2, true, QPageSize::A3},
                 {3, false, QPageSize::A4},       {4, false, QPageSize::A4},    {5, false, QPageSize::A4},
                 {6, true, QPageSize::JisB5},     {7, true, QPageSize::JisB4},  {8, true, QPageSize::Letter},
                 {16, true, QPageSize::EnvelopeC6}, {23, true, QPageSize::EnvelopeB4}, {24, false, QPageSize::A4},
                 {-1, false, QPageSize::A4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        QPageSize size;
        EXPECT_EQ(PaperOfIndex(c.index, size), c.known);
        if (c.known) {
            EXPECT_EQ(size.id(), c.id);
        }
    }
    // Index 4 keeps the paper; the orientation still follows, and copies go back to one.
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setCopyCount(3);
    SetDevModeForPage(printer, 4, FALSE, TRUE, TRUE);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 1);
    SetDevModeForPage(printer, 1, TRUE, FALSE, TRUE);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

// A page larger than the sheet at true size turns the sheet only when that
// takes strictly fewer sheets (an A4 sheet's 210 x 297 mm here).
TEST(PrintLoop, TheSheetTurnsOnlyForFewerSheets)
{
    const struct {
        int w, h;
        bool turned;
    } cases[] = {
        {50000, 18000, true},  // 3 sheets standing, 2 turned
        {40000, 20000, false}, // 2 and 2: the tie keeps the sheet
        {18000, 50000, false}, // tall: fewest already
        {10000, 10000, false}, // one sheet either way
        {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(TurnSheetForPage(c.w, c.h, 21000, 29700), c.turned);
    }
    EXPECT_FALSE(TurnSheetForPage(50000, 18000, 0, 0)); // a device without a printable area
}

// A custom page at true size on an A4 printer: 500 x 180 mm takes two
// landscape sheets (three portrait); 400 x 200 mm takes two either way and
// keeps the portrait sheets.
TEST(ViewPrintLoop, ACustomPageAtTrueSizeTakesTheFewestSheets)
{
    const struct {
        int wMm, hMm, sheets;
        const char* size;
    } cases[] = {{500, 180, 2, "842x595"}, {400, 200, 2, "595x842"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wMm);
        ViewScene s;
        pavo_test::ScratchDir dir;
        CPage* page = s.Page();
        page->m_nPaperIndex = CPaperSizeTable::kCount - 1;
        page->m_bFit = 0;
        page->m_bPortrait = 0;
        page->m_pageSize = CSize(c.wMm * 100000, c.hMm * 100000);
        Square(s, page, RGB(200, 0, 0));
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.file("custom.pdf");
        PdfPrinter(printer, pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        ASSERT_TRUE(s.view.Commands<CPrintCommands>().PrintPages(printer, PrintRun(), nullptr, MergeOptions::Plain(),
                                                                  FALSE));
        ASSERT_EQ(PageCount(pdf), c.sheets);
        const QString info = PdfInfo(pdf, c.sheets);
        for (int n = 1; n <= c.sheets; ++n)
            EXPECT_EQ(PageSize(info, n), c.size) << n;
    }
}

// Page 1 on A4, a landscape page 2, a master page 3: three merged records
// give six sheets, each page's own paper, the source back on its record.
TEST(ViewPrintLoop, MergedRecordsToPdfLeaveTheMasterOutAndKeepEachPagesPaper)
{
    ViewScene s(3);
    pavo_test::ScratchDir dir;
    s.doc.m_pMasterPage = s.doc.GetPage(2);
    Square(s, s.doc.GetPage(0), RGB(200, 0, 0));
    Square(s, s.doc.GetPage(1), RGB(0, 200, 0));
    s.doc.GetPage(1)->m_bPortrait = 0;
    auto source = Records(dir, 3);
    ASSERT_TRUE(source);
    s.doc.m_pMergeSource = source.release();
    s.doc.SetCurrentPage(s.doc.GetPage(0), 0);
    s.view.m_pCurrentPage = s.doc.GetPage(0);

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.file("merged.pdf");
    PdfPrinter(printer, pdf);
    auto& print = s.view.Commands<CPrintCommands>();
    ASSERT_TRUE(print.PrintPages(printer, {1, 3, 1, false, false, 3}, nullptr, MergeOptions(), TRUE));
    ASSERT_EQ(PageCount(pdf), 6);
    const QString info = PdfInfo(pdf, 6);
    for (int n : {1, 3, 5})
        EXPECT_EQ(PageSize(info, n), "595x842") << n;
    for (int n : {2, 4, 6})
        EXPECT_EQ(PageSize(info, n), "842x595") << n;
    EXPECT_EQ(s.doc.GetMergeSource()->m_nCurrent, 2);
    EXPECT_EQ(s.doc.m_pMasterPage->m_nConstructionKind, -1);
    EXPECT_EQ(s.view.m_pCurrentPage, s.doc.GetPage(0));

    // Not merged, the master page is still no sheet of its own.
    const QString plain = dir.file("plain.pdf");
    PdfPrinter(printer, plain);
    ASSERT_TRUE(print.PrintPages(printer, {1, 3, 2, true}, nullptr, MergeOptions(), FALSE));
    EXPECT_EQ(PageCount(plain), 4);
}

// "vers imprimante..." asks for the merge options, prints every record
// through the view and shows the record shown before: a page a record, or
// the records repeated over a sheet of labels as the options say.
TEST(ViewPrintLoop, MergeToPrinterAsksTheOptionsAndComesBackToTheRecord)
{
    const struct {
        int labels; // columns and rows of the sheet
        bool several;
        int copies, sheets;
    } cases[] = {{1, false, 1, 3}, {2, true, 2, 2}, {2, false, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels * 10 + c.copies);
        ViewScene s;
        pavo_test::ScratchDir dir;
        if (c.labels > 1)
            s.Page()->ApplyGrid(100 * 100000, 140 * 100000, 90 * 100000, 130 * 100000, 0, 0, 0, 0, c.labels,
                                c.labels, -1, 2);
        Square(s, s.Page(), RGB(200, 0, 0));
        auto source = Records(dir, 3);
        ASSERT_TRUE(source);
        s.doc.m_pMergeSource = source.release();
        s.doc.m_nMergeFields = 1;
        const int mode = s.doc.GetMergeSource()->m_nDisplayMode;
        const QString pdf = dir.file("merged.pdf");
        QPrinter& printer = s.app.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        int preset = 0;
        WhenOnTop<QDialog>([&](QDialog*) {
            preset = pavo_test::ModalControl(CDlgFusion::IDC_COPIES)->property("text").toInt();
            if (c.several)
                pavo_test::ClickModal(CDlgFusion::IDC_SEVERAL);
            pavo_test::TypeAndLeave(CDlgFusion::IDC_COPIES, std::to_string(c.copies).c_str());
            WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) { print_test::PrintToFile(dialog, pdf); });
            pavo_test::ClickModal(IDOK);
        });
        s.doc.OnCmdMsg(ID_MERGE_TO_PRINTER, CN_COMMAND, 0);
        EXPECT_EQ(preset, c.labels * c.labels);
        EXPECT_EQ(PageCount(pdf), c.sheets);
        EXPECT_EQ(s.doc.GetMergeSource()->m_nCurrent, 2);
        EXPECT_EQ(s.doc.GetMergeSource()->m_nDisplayMode, mode);
    }
}

// Four pages as a booklet: two sides, the pages given back their first side after.
TEST(ViewPrintLoop, BookletSidesHalveTheSheets)
{
    ViewScene s(4);
    pavo_test::ScratchDir dir;
    Square(s, s.doc.GetPage(0), RGB(200, 0, 0));
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.file("booklet.pdf");
    PdfPrinter(printer, pdf);
    ASSERT_TRUE(s.view.Commands<CPrintCommands>().PrintPages(printer, {1, 4, 1, false, true}, nullptr,
                                                              MergeOptions(), FALSE));
    EXPECT_EQ(PageCount(pdf), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.doc.GetPage(i)->m_nSide, 1);
}

// A printer that refuses every sheet after the first, as a device that has
// gone away does.
class RefusingPrinter : public QPrinter {
public:
    RefusingPrinter() : QPrinter(QPrinter::HighResolution) {}
    bool newPage() override { return false; }
};

// A sheet that cannot start ends the job with "Erreur inconnue.", said once.
TEST(ViewPrintLoop, ASheetThatCannotStartSaysSo)
{
    ViewScene s(2);
    pavo_test::ScratchDir dir;
    Square(s, s.doc.GetPage(0), RGB(200, 0, 0));
    Square(s, s.doc.GetPage(1), RGB(0, 200, 0));
    RefusingPrinter printer;
    PdfPrinter(printer, dir.file("refused.pdf"));
    CMessageBoxScript boxes({IDOK});
    PrintRun run;
    run.from = 1;
    run.to = 2;
    s.view.Commands<CPrintCommands>().PrintPages(printer, run, nullptr, MergeOptions::Plain(), FALSE);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text(IDS_PRINT_UNKNOWN_ERROR));
}

TEST(ViewPrintLoop, EmptyDocumentBeepsMissingPrinterAndTheMergeQuestion)
{
    ViewScene s;
    {
        // Nothing on any page: a beep, no box, no dialog.
        CMessageBoxScript boxes;
        const int beeps = MessageBeepCount();
        Command(s, ID_FILE_PRINT);
        Command(s, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(MessageBeepCount(), beeps + 2);
        EXPECT_EQ(boxes.Count(), 0);
    }
    Square(s, s.Page(), RGB(200, 0, 0));
    {
        // Direct print without a printer.
        QPrinter& printer = s.app.Printer();
        printer.setOutputFileName(QString());
        printer.setPrinterName(QString());
        CMessageBoxScript boxes;
        Command(s, ID_FILE_PRINT_DIRECT);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, Text(AFX_IDP_FAILED_TO_START_PRINT));
    }
    {
        // With a merge link the question comes first; No prints unmerged.
        pavo_test::ScratchDir dir;
        auto source = Records(dir, 3);
        ASSERT_TRUE(source);
        s.doc.m_pMergeSource = source.release();
        s.doc.m_strMergePath = CString::FromQString(dir.file("r.sqlite"));
        const QString pdf = dir.file("question.pdf");
        QPrinter& printer = s.app.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        CMessageBoxScript boxes({IDNO});
        WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) { print_test::PrintToFile(dialog, pdf); });
        Command(s, ID_FILE_PRINT);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, Text(IDS_MERGE_TO_PRINTER));
        EXPECT_EQ(PageCount(pdf), 1);
        s.doc.m_strMergePath = "";
    }
}

// A preview over the rotation dialog and the object manager hides both and
// keeps 2 + 4 + 64; closing it shows them again and clears the state.
TEST(ViewPrintLoop, PreviewHidesTheModelessWindowsAndShowsThemAgain)
{
    ViewScene s;
    Square(s, s.Page(), RGB(200, 0, 0));
    Command(s, ID_ROTATE);
    Command(s, ID_OBJECT_MANAGER);
    CDlgTransform* rotation = s.app.GetTransformDialog(CTavixApp::kDlgRotation);
    CDlgZorder* manager = s.view.Commands<CPropertyCommands>().GetObjectManager();
    ASSERT_TRUE(rotation->IsWindowVisible());
    ASSERT_TRUE(manager && manager->IsWindowVisible());

    int during = -1;
    bool hidden = false;
    WhenOnTop<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        during = s.view.m_viewState;
        hidden = !rotation->IsWindowVisible() && !manager->IsWindowVisible();
        preview->reject();
    });
    Command(s, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(during, 70);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(rotation->IsWindowVisible());
    EXPECT_TRUE(manager->IsWindowVisible());
    EXPECT_EQ(s.view.m_viewState, 0);
}

// The preview of a three-page document shown on page 2 opens on page 2.
TEST(ViewPrintLoop, PreviewOpensOnTheCurrentPage)
{
    ViewScene s(3);
    for (int i = 0; i < 3; ++i)
        Square(s, s.doc.GetPage(i), RGB(200, 0, 0));
    s.view.GoToPage(2);
    int shown = -1, pages = -1;
    WhenOnTop<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        if (widget) {
            if (!QTest::qWaitFor([widget] { return widget->pageCount() == 3 && widget->currentPage() == 2; }, 3000))
                ADD_FAILURE() << "the preview never showed page 2";
            shown = widget->currentPage();
            pages = widget->pageCount();
        }
        preview->reject();
    });
    Command(s, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(s.view.m_pCurrentPage, s.doc.GetPage(1));
}
