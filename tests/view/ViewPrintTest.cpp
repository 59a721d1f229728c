// "&Imprimer...": the repetition dialog of a first-label design, the system's
// print dialog answered with a PDF file, and the printed sheet's labels.
#include "drawing/CRectangle.h"
#include "platform/win/AfxCommandIds.h"
#include "resources/CommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWnd.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"
#include "pictures/CBackBmp.h"
#include "view/print/CDlgImpressionRep.h"
#include "view/print/CPrintDlgWithBackground.h"
#include "view/print/CPrintingDialog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using view_test::Command;
using view_test::ViewScene;
using print_test::ChoosePdfFile;
using print_test::PageCount;
using print_test::PressPrint;
using print_test::PrintToFile;
using print_test::WhenOnTop;

namespace {

constexpr int kLabelMm = 100000;
constexpr int kCols = 2, kRows = 5, kStepX = 105 * kLabelMm, kStepY = 57 * kLabelMm;
constexpr int kDpi = 40;

// A 2 x 5 sheet of 105 x 57 mm labels with a red square in the first label.
void LabelSheet(ViewScene& s, int columns = kCols, int rows = kRows)
{
    s.Page()->ApplyGrid(kStepX, kStepY, kStepX, kStepY, 0, 0, 0, 0, columns, rows, -1, 2);
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(220, 30, 30);
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 95 * kLabelMm, 47 * kLabelMm, 1.0, style, FALSE);
    const CPoint o = s.Page()->m_ptPosition;
    view_test::InsertAt(s, p, o.x + 5 * kLabelMm, o.y + 5 * kLabelMm);
}

QString Text(int id)
{
    QWidget* w = pavo_test::ModalControl(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return QString();
}

bool Enabled(int id)
{
    QWidget* w = pavo_test::ModalControl(id);
    return w && w->isEnabled();
}

// Each label of page 1: 'R' red at its centre, '.' white.
std::string Labels(const QString& pdf, const QString& prefix)
{
    pavo_test::RunTool("pdftoppm", {"-r", QString::number(kDpi), "-png", "-f", "1", "-l", "1", "-singlefile",
                                    pdf, prefix});
    const QImage image(prefix + ".png");
    std::string out;
    for (int i = 0; i < kCols * kRows; ++i) {
        const double x = (i % kCols) * 105 + 52.5, y = (i / kCols) * 57 + 28.5;
        const QRgb c = image.pixel(int(x * kDpi / 25.4), int(y * kDpi / 25.4));
        out += c == qRgb(255, 255, 255) ? '.' : qRed(c) > 180 && qGreen(c) < 80 ? 'R' : '?';
    }
    return out;
}

} // namespace

// A user prints three copies of a label with two labels skipped, to a PDF
// file chosen in the print dialog.
TEST(ViewPrint, ThreeCopiesOfAFirstLabelDesignToPdf)
{
    ViewScene s;
    LabelSheet(s);
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("etiquettes.pdf");
    QPrinter& printer = s.app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    QString sheetsAtOpen, sheetsAfter;
    bool copiesOnAtOpen = false;
    WhenOnTop<QDialog>([&](QDialog*) {
        sheetsAtOpen = Text(CDlgImpressionRep::IDC_SHEETS);
        copiesOnAtOpen = Enabled(CDlgImpressionRep::IDC_COPIES) && Enabled(CDlgImpressionRep::IDC_ACROSS);
        pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_COPIES, "3");
        pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_SKIP, "2");
        pavo_test::ClickModal(CDlgImpressionRep::IDC_MARKS);
        sheetsAfter = Text(CDlgImpressionRep::IDC_SHEETS);
        pavo_test::ClickModal(IDOK);
        WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
    });
    Command(s, ID_FILE_PRINT);

    EXPECT_EQ(sheetsAtOpen, "1"); // ten copies fill the sheet
    EXPECT_TRUE(copiesOnAtOpen);
    EXPECT_EQ(sheetsAfter, "1");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(Labels(pdf, dir.file("p1")), "..RRR.....");
    EXPECT_EQ(s.Page()->m_bPrinting, 0);
    // The ticked box is the application's print setting from now on.
    EXPECT_EQ(s.app.m_nPrintMarks, 1);
    EXPECT_EQ(s.app.m_nPrintOutlines, 0);
}

// A direct print asks nothing and prints the current page alone, a design
// in the first label filling the whole sheet.
TEST(ViewPrint, DirectPrintFillsTheSheetOfTheCurrentPage)
{
    ViewScene s(2);
    s.doc.GetPage(1)->InsertObject(0, 0, new CRectangle, FALSE);
    s.view.GoToPage(1);
    LabelSheet(s);
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("direct.pdf");
    QPrinter& printer = s.app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    bool asked = false;
    WhenOnTop<QDialog>([&](QDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    Command(s, ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(asked);
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(Labels(pdf, dir.file("p1")), "RRRRRRRRRR");
}

// "Exporter en PDF" > "Page courante" prints as a direct print does: a
// first-label design fills the sheet. Neither the export nor a print leaves
// its settings on the application's printer.
TEST(ViewPrint, PdfOfTheCurrentPageFillsTheSheetAndLeavesThePrinterAsItWas)
{
    ViewScene s;
    LabelSheet(s);
    pavo_test::ScratchDir dir;
    QPrinter& printer = s.app.Printer();
    const bool freshFullPage = printer.fullPage();
    const QRectF freshRect = printer.pageRect(QPrinter::Millimeter);
    const QString pdf = dir.file("page.pdf");
    WhenOnTop<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(pdf);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // An unsaved change: the title's mark is the window's, not the PDF's.
    s.doc.SetModifiedFlag(FALSE);
    s.doc.SetTitle("Cartes.qvs");
    s.doc.SetModifiedFlag(TRUE);
    ASSERT_EQ(s.doc.GetTitle(), CString("Cartes.qvs *"));
    Command(s, ID_EXPORT_PDF_CURRENT);
    ASSERT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(Labels(pdf, dir.file("p1")), "RRRRRRRRRR");
    const QString info = pavo_test::RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Cartes.qvs\n"))) << info.toStdString();
    EXPECT_EQ(printer.outputFileName(), QString());
    EXPECT_EQ(printer.fullPage(), freshFullPage);

    const QString direct = dir.file("direct.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(direct);
    Command(s, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PageCount(direct), 1);
    EXPECT_EQ(printer.fullPage(), freshFullPage);
    EXPECT_EQ(printer.pageRect(QPrinter::Millimeter), freshRect);
}

// With an object selected the print dialog offers "Selection", which
// prints that object alone on the current page's sheet.
TEST(ViewPrint, TheSelectionAlonePrints)
{
    ViewScene s(2);
    s.doc.GetPage(1)->InsertObject(0, 0, new CRectangle, FALSE);
    s.view.GoToPage(1);
    CDraw* squares[2] = {};
    for (int i = 0; i < 2; ++i) {
        CSettings style;
        style.m_fillColor = style.m_lineColor = i == 0 ? RGB(220, 30, 30) : RGB(30, 30, 220);
        auto* p = new CRectangle;
        BuildRectangleObject(p, 0, 0, 40 * kLabelMm, 40 * kLabelMm, 1.0, style, FALSE);
        const CPoint o = s.Page()->m_ptPosition;
        squares[i] = view_test::InsertAt(s, p, o.x + (20 + i * 100) * kLabelMm, o.y + 20 * kLabelMm);
    }
    s.Page()->SelectObject(squares[1], FALSE);
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("selection.pdf");
    QPrinter& printer = s.app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    bool offered = false;
    WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
        offered = dialog->testOption(QAbstractPrintDialog::PrintSelection);
        if (!ChoosePdfFile(dialog, pdf))
            return dialog->reject();
        if (auto* selection = dialog->findChild<QRadioButton*>("printSelection"))
            selection->setChecked(true);
        PressPrint(dialog);
    });
    Command(s, ID_FILE_PRINT);
    EXPECT_TRUE(offered);
    ASSERT_EQ(PageCount(pdf), 1);
    pavo_test::RunTool("pdftoppm", {"-r", "20", "-png", "-singlefile", pdf, dir.file("p")});
    const QImage image(dir.file("p.png"));
    const auto at = [&](int xMm, int yMm) { return image.pixel(int(xMm * 20 / 25.4), int(yMm * 20 / 25.4)); };
    EXPECT_EQ(at(40, 40), qRgb(255, 255, 255)); // the red square left out
    EXPECT_LT(qRed(at(140, 40)), 80);           // the blue one printed
    EXPECT_GT(qBlue(at(140, 40)), 180);
}

// The dialog's own rules: the sheets count, "&Reproduction" cleared, the
// order on one column, a count out of range refused, Cancel printing nothing.
TEST(ViewPrint, RepetitionDialogRules)
{
    struct Case {
        const char* name;
        int columns;
        std::function<void()> act;
        const char* sheets;
        bool copiesOn, orderOn;
    } cases[] = {
        {"copies 12 skip 3", kCols,
         [] {
             pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_COPIES, "12");
             pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_SKIP, "3");
         },
         "2", true, true},
        {"repetition cleared", kCols, [] { pavo_test::ClickModal(CDlgImpressionRep::IDC_REPEAT); }, "1", false,
         false},
        {"one column", 1, [] {}, "1", true, false},
        {"copies 701", kCols, [] { pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_COPIES, "701"); }, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScene s;
        LabelSheet(s, c.columns);
        pavo_test::ScratchDir dir;
        const QString pdf = dir.file("rien.pdf");
        s.app.Printer().setOutputFormat(QPrinter::PdfFormat);
        s.app.Printer().setOutputFileName(pdf);
        CMessageBoxScript boxes({IDOK});
        QString sheets, copies;
        bool copiesOn = false, orderOn = false;
        WhenOnTop<QDialog>([&](QDialog*) {
            c.act();
            sheets = Text(CDlgImpressionRep::IDC_SHEETS);
            copies = Text(CDlgImpressionRep::IDC_COPIES);
            copiesOn = Enabled(CDlgImpressionRep::IDC_COPIES);
            orderOn = Enabled(CDlgImpressionRep::IDC_ACROSS);
            pavo_test::ClickModal(IDOK); // a refused value keeps the dialog open
            if (QApplication::activeModalWidget())
                pavo_test::ClickModal(IDCANCEL);
            else
                WhenOnTop<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
        });
        Command(s, ID_FILE_PRINT);
        EXPECT_EQ(sheets.toStdString(), c.sheets);
        EXPECT_EQ(copiesOn, c.copiesOn);
        EXPECT_EQ(orderOn, c.orderOn);
        if (!c.copiesOn) {
            EXPECT_EQ(copies, "1");
        }
        EXPECT_EQ(boxes.Count(), QString(c.name) == "copies 701" ? 1 : 0);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The range the print dialog proposes: the current page alone, or from
// page 1 to the last page that holds an object; the chosen range prints.
TEST(ViewPrint, ProposedRangeFollowsTheCurrentPage)
{
    ViewScene s(4);
    for (int n : {1, 2, 3}) // page 4 stays empty
        s.doc.GetPage(n - 1)->InsertObject(0, 0, new CRectangle, FALSE);
    pavo_test::ScratchDir dir;
    struct Case {
        int current;
        int from, to;
    } cases[] = {{3, 3, 3}, {1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        s.view.GoToPage(c.current);
        const QString pdf = dir.file(QString("range%1.pdf").arg(c.current));
        QPrinter& printer = s.app.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        int from = -1, to = -1;
        WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
            from = dialog->printer()->fromPage();
            to = dialog->printer()->toPage();
            PrintToFile(dialog, pdf);
        });
        Command(s, ID_FILE_PRINT);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(PageCount(pdf), c.to - c.from + 1);
        EXPECT_EQ(s.Page(), s.doc.GetPage(c.current - 1)); // printing leaves the current page
    }
}

namespace {

// The miniature's labels of a 2 x 7 sheet of 105 x 42 mm, 120 pixels wide:
// '#' white (printed), '.' not, row by row.
std::string Miniature()
{
    QWidget* w = pavo_test::ModalControl(CDlgImpressionRep::IDC_PREVIEW);
    if (!w)
        return "no miniature";
    const QImage image = w->grab().toImage();
    std::string out;
    for (int i = 0; i < 14; ++i) {
        const QRgb c = image.pixel((i % 2) * 60 + 30, (i / 2) * 24 + 12);
        out += c == qRgb(255, 255, 255) ? '#' : '.';
    }
    return out;
}

void ShiftClickLabel(int column, int row)
{
    QTest::mouseClick(pavo_test::ModalControl(CDlgImpressionRep::IDC_PREVIEW), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(column * 60 + 30, row * 24 + 12));
}

} // namespace

TEST(ViewPrint, MiniatureShowsThePrintedLabels)
{
    ViewScene s;
    s.Page()->ApplyGrid(105 * kLabelMm, 42 * kLabelMm, 105 * kLabelMm, 42 * kLabelMm, 0, 0, 0, 0, 2, 7, -1, 2);
    CSettings style;
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 20 * kLabelMm, 20 * kLabelMm, 1.0, style, FALSE);
    const CPoint o = s.Page()->m_ptPosition;
    view_test::InsertAt(s, p, o.x + 5 * kLabelMm, o.y + 5 * kLabelMm);
    CMessageBoxScript boxes({IDOK});
    std::vector<std::string> seen;
    QStringList sheets;
    auto look = [&] {
        seen.push_back(Miniature());
        sheets << Text(CDlgImpressionRep::IDC_SHEETS);
    };
    WhenOnTop<QDialog>([&](QDialog*) {
        look(); // every label
        pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_SKIP, "3");
        pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_COPIES, "5");
        look();
        pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_COPIES, "12");
        look();
        pavo_test::TypeAndLeave(CDlgImpressionRep::IDC_COPIES, "5");
        pavo_test::ClickModal(CDlgImpressionRep::IDC_DOWN);
        look();
        ShiftClickLabel(0, 0); // before the first copy: no copies
        look();
        pavo_test::ClickModal(IDOK); // refused
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, ID_FILE_PRINT);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], "##############");
    EXPECT_EQ(seen[1], "...#####......"); // labels 3 to 7 across
    EXPECT_EQ(seen[2], "...###########");
    EXPECT_EQ(seen[3], ".#....#.#.#.#."); // 3 to 6 down the first column, 7 atop the second
    EXPECT_EQ(seen[4], "..............");
    EXPECT_EQ(sheets, QStringList({"1", "1", "2", "1", ""}));
    EXPECT_EQ(boxes.Count(), 1);
}

// The print dialog's own tab: the booklet offered only for whole sheets of
// portrait pages from page 1; the mirror boxes make the mirror mode; a ticked
// background box outlives a Cancel; a booklet prints its sides landscape.
TEST(ViewPrint, TheDialogsOwnChoices)
{
    {
        ViewScene eight(8);
        EXPECT_TRUE(CPrintDlgWithBackground::OffersBooklet(eight.doc, *eight.doc.GetPage(0)));
        EXPECT_FALSE(CPrintDlgWithBackground::OffersBooklet(eight.doc, *eight.doc.GetPage(1)));
        eight.doc.GetPage(5)->m_bPortrait = 0;
        EXPECT_FALSE(CPrintDlgWithBackground::OffersBooklet(eight.doc, *eight.doc.GetPage(0)));
        ViewScene seven(7);
        EXPECT_FALSE(CPrintDlgWithBackground::OffersBooklet(seven.doc, *seven.doc.GetPage(0)));
        ViewScene nine(9);
        nine.doc.m_pMasterPage = nine.doc.GetPage(8);
        EXPECT_TRUE(CPrintDlgWithBackground::OffersBooklet(nine.doc, *nine.doc.GetPage(0)));
    }

    ViewScene s(8);
    for (int n = 0; n < 8; ++n)
        s.doc.GetPage(n)->InsertObject(s.doc.GetPage(n)->m_ptPosition.x, s.doc.GetPage(n)->m_ptPosition.y,
                                       new CRectangle, FALSE);
    s.view.GoToPage(1);
    pavo_test::ScratchDir dir;
    QPrinter& printer = s.app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    auto box = [](int id) { return qobject_cast<QAbstractButton*>(pavo_test::ModalControl(id)); };

    s.app.m_nPrintMirror = 1;
    bool shown = false;
    WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
        shown = box(CCtrlPrintReverse::IDC_MIRROR) && box(CCtrlPrintBooklet::IDC_BOOKLET) &&
                !box(CCtrlPrintBackground::IDC_PRINT_BACKGROUND);
        if (shown) {
            EXPECT_FALSE(box(CCtrlPrintReverse::IDC_MIRROR)->isChecked()); // reset by the command
            box(CCtrlPrintReverse::IDC_MIRROR)->click();
            box(CCtrlPrintReverse::IDC_HEAD_TO_TAIL)->click();
            EXPECT_EQ(s.app.m_nPrintMirror, 3);
            box(CCtrlPrintReverse::IDC_MIRROR)->click();
            EXPECT_EQ(s.app.m_nPrintMirror, 2);
        }
        dialog->reject();
    });
    Command(s, ID_FILE_PRINT);
    EXPECT_TRUE(shown);

    // A page with a background shows its box; ticked, it outlives Cancel.
    s.Page()->m_pBackground = new CBackBmp;
    WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
        if (QAbstractButton* b = box(CCtrlPrintBackground::IDC_PRINT_BACKGROUND))
            b->click();
        dialog->reject();
    });
    Command(s, ID_FILE_PRINT);
    EXPECT_EQ(s.app.m_nPrintBackground, 1);
    bool ticked = false;
    WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
        QAbstractButton* b = box(CCtrlPrintBackground::IDC_PRINT_BACKGROUND);
        ticked = b && b->isChecked();
        dialog->reject();
    });
    Command(s, ID_FILE_PRINT);
    EXPECT_TRUE(ticked);
    delete std::exchange(s.Page()->m_pBackground, nullptr);
    s.app.m_nPrintBackground = 0;

    // The booklet: four landscape sides.
    const QString pdf = dir.file("livret.pdf");
    printer.setOutputFileName(pdf);
    WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
        if (QAbstractButton* b = box(CCtrlPrintBooklet::IDC_BOOKLET))
            b->click();
        PrintToFile(dialog, pdf);
    });
    Command(s, ID_FILE_PRINT);
    EXPECT_EQ(PageCount(pdf), 4);
    const QString info = pavo_test::RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains("842 x 595")) << info.toStdString();
}

// While a job prints, its box names the page; "Annuler" ends the job and no
// PDF is left behind.
TEST(ViewPrint, TheProgressBoxShowsThePageAndCancels)
{
    ViewScene s(3);
    for (int n = 0; n < 3; ++n)
        s.doc.GetPage(n)->InsertObject(s.doc.GetPage(n)->m_ptPosition.x, s.doc.GetPage(n)->m_ptPosition.y,
                                       new CRectangle, FALSE);
    s.view.GoToPage(1);
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("annule.pdf");
    QPrinter& printer = s.app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString page;
    // The box is up once the job runs: its "Annuler" is pressed then.
    int tries = 0;
    std::function<void()> cancel = [&]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || WndProps::Id(w) != 0)
                continue;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (WndProps::Id(c) == CPrintingDialog::IDC_PAGE) {
                    if (auto* label = qobject_cast<QLabel*>(c))
                        page = label->text();
                    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                        if (WndProps::Id(b) == IDCANCEL)
                            b->click();
                    return;
                }
            }
        }
        if (++tries < 200)
            QTimer::singleShot(5, cancel);
    };
    WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
        QTimer::singleShot(0, cancel);
        PrintToFile(dialog, pdf);
    });
    Command(s, ID_FILE_PRINT);
    EXPECT_TRUE(page.startsWith("Page ")) << page.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(CPrintingDialog::UserAborted());
}
