// Merge printing as a user does it, through the program's own menus: the
// golden label document (Avery-7160 sheet, a text frame of five merge fields
// in the first label) opened from the command line, "P&ublipostage" >
// "Sélection &base de données..." on a 30-record CSV file (the separator
// ';', the hint answered "Non"), then "&Fusion" > "vers &imprimante...",
// the merge options and the system's print dialog answered with a PDF file.
// With PAVO_E2E_SHOT set, each dialog, the main window and the PDF's first
// page are written as pictures named after it (run under xvfb-run).
#include "app/CMainFrame.h"
#include "view/dialogs/CDlgSchema1.h"
#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"

#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The item of a menu, or of a submenu of it, whose text starts with item.
QAction* MenuItem(QMainWindow* window, const QString& menu, const QStringList& path)
{
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() != menu || !top->menu())
            continue;
        QMenu* at = top->menu();
        QAction* found = nullptr;
        for (const QString& step : path) {
            found = nullptr;
            for (QAction* a : at ? at->actions() : QList<QAction*>())
                if (a->text().startsWith(step))
                    found = a;
            if (!found)
                return nullptr;
            at = found->menu();
        }
        return found;
    }
    return nullptr;
}

// The records of a Latin-1 CSV file under its header.
std::vector<merge_print::Address> ReadAddresses(const QString& path)
{
    QFile file(path);
    std::vector<merge_print::Address> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(';');
        if (f.size() == 5)
            records.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return records;
}

// The window on top as PAVO_E2E_SHOT-name.png, when that is set.
void Shot(const char* name, QWidget* window = nullptr)
{
    const char* prefix = std::getenv("PAVO_E2E_SHOT");
    if (!window)
        window = QApplication::activeModalWidget();
    if (prefix && window)
        window->grab().save(QString::fromLocal8Bit(prefix) + '-' + name + ".png");
}

} // namespace

TEST(MergePrintGui, ThirtyRecordsFromTheMenusToAPdfFile)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    const QString golden = QDir::cleanPath(pavo_test::DataFile("../print"));
    const QString doc = dir.file("etiquettes.qvs"), csv = dir.file("adresses.csv"), pdf = dir.file("fusion.pdf");
    ASSERT_TRUE(QFile::copy(golden + "/etiquettes.qvs", doc));
    ASSERT_TRUE(QFile::copy(golden + "/adresses.csv", csv));
    const std::vector<merge_print::Address> records = ReadAddresses(csv);
    ASSERT_EQ(records.size(), 30u);
    // The label cells, from the document as the tools read it.
    std::vector<QRectF> cells;
    if (auto read = qvs_tool::ReadDocument(CString::FromQString(doc)))
        cells = merge_print::LabelCells(*merge_print::FirstPrintedPage(*read));
    ASSERT_EQ(cells.size(), 21u);

    CMessageBoxScript boxes;
    CTavixApp app;
    app.m_lpCmdLine = CString::FromQString(doc);
    ASSERT_TRUE(app.InitInstance());
    struct Exit {
        CTavixApp& app;
        ~Exit()
        {
            app.CloseAllDocuments(TRUE);
            app.ExitInstance();
        }
    } exit{app};
    QMainWindow* window = app.m_pMainFrame->MainWindow();
    QAction* select = MenuItem(window, "P&ublipostage", {QString::fromUtf8("Sélection &base de données...")});
    QAction* toPrinter = MenuItem(window, "P&ublipostage", {"&Fusion", "vers &imprimante..."});
    ASSERT_TRUE(select && toPrinter);

    // The data file, its separator, the hint.
    bool separatorAsked = false, hintShown = false;
    pavo_test::WhenModal([&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        files->selectFile(csv);
        Shot("1-fichier");
        pavo_test::WhenModal([&] {
            separatorAsked = QApplication::activeModalWidget()->windowTitle() ==
                             QString::fromUtf8("Sélection du séparateur");
            pavo_test::ClickModal(CDlgSchema1::IDC_OTHER);
            pavo_test::TypeAndLeave(CDlgSchema1::IDC_OTHER_CHAR, ";");
            Shot("2-separateur");
            pavo_test::WhenModal([&] {
                hintShown = true;
                Shot("3-aide");
                pavo_test::ClickModal(7); // "Non"
            });
            pavo_test::ClickModal(IDOK);
        });
        QMetaObject::invokeMethod(files, "accept");
    });
    select->trigger();
    EXPECT_TRUE(separatorAsked);
    EXPECT_TRUE(hintShown);
    ASSERT_TRUE(toPrinter->isEnabled());

    // The merge options as they come, then the print dialog to a PDF file.
    QPrinter& printer = app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    bool optionsShown = false, printDialogShown = false;
    pavo_test::WhenModal([&] {
        optionsShown = true;
        Shot("4-fusion");
        print_test::WhenOnTop<QPrintDialog>([&](QPrintDialog* dialog) {
            printDialogShown = true;
            Shot("5-impression");
            print_test::PrintToFile(dialog, pdf);
        });
        pavo_test::ClickModal(IDOK);
    });
    toPrinter->trigger();
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(printDialogShown);
    EXPECT_EQ(boxes.Count(), 0);
    Shot("6-fenetre", window);
    if (const char* prefix = std::getenv("PAVO_E2E_SHOT"))
        pavo_test::RunTool("pdftoppm", {"-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                        QString::fromLocal8Bit(prefix) + "-7-page1"});

    const QString info = pavo_test::RunTool("pdfinfo", {pdf});
    EXPECT_EQ(print_test::PageCount(pdf), 2);
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    // Each record once, in order, label after label; nothing else.
    int outside = 0;
    const auto found = merge_print::WordsByLabel(pdf, cells, outside);
    EXPECT_EQ(outside, 0);
    ASSERT_EQ(found.size(), records.size());
    size_t n = 0;
    for (const auto& [where, words] : found) {
        EXPECT_EQ(where, std::make_pair(int(n / 21) + 1, int(n % 21)));
        EXPECT_EQ(words, merge_print::WordsOf(records[n])) << "record " << n + 1;
        ++n;
    }
}
