#pragma once
// The merge-printing job that the tests and the benchmark share: the golden
// label document (3 x 7 labels on A4, a text frame of five merge fields on
// three lines) merged with generated address records and printed to a PDF
// file at 600 dpi through the print command's direct path (the print
// preparation without its dialog, the view's print loop, the page's sheets,
// the PDF device: written straight as the export of the current page writes
// it, or through the application's printer).
#include "app/CTavixApp.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/tools/DocumentTool.h"
#include "view/CTavixView.h"
#include "view/print/CPrintCommands.h"

#include "tests/common/RunTool.h"
#include "tests/view/MergeAddresses.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace merge_print {

// n records under the header "Nom;Prenom;Adresse;CP;Ville", in Latin-1 as
// the golden "adresses.csv".
inline bool WriteAddresses(const QString& path, int n)
{
    QString text = QStringLiteral("Nom;Prenom;Adresse;CP;Ville\r\n");
    for (int i = 0; i < n; ++i) {
        const Address a = AddressOf(i);
        text += a.nom + ';' + a.prenom + ';' + a.adresse + ';' + a.cp + ';' + a.ville + "\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) > 0;
}

// The page objects of a PDF file.
inline int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1))
        if (at + 11 >= bytes.size() || bytes[at + 11] != 's')
            ++pages;
    return pages;
}

// The first page that is not the master page.
inline CPage* FirstPrintedPage(CTavixDoc& doc)
{
    for (int i = 0; i < doc.GetPageCount(); ++i)
        if (doc.GetPage(i) != doc.m_pMasterPage)
            return doc.GetPage(i);
    return nullptr;
}

// The separator the document's link names for its text file (the link's
// "Text;" and one character), ';' when it names none.
inline char LinkSeparator(const CTavixDoc& doc)
{
    const CString connect = doc.GetDataSourceConnect();
    return connect.Left(5) == "Text;" && connect.GetLength() == 6 ? connect[5] : ';';
}

// A text file of fields split by `separator` as the document's merge
// source, every record selected; null when it cannot be read.
inline CMergeDataSource* OpenCsv(CTavixDoc& doc, const QString& csv, char separator = ';')
{
    // The source names its folder, and the file with '#' for the last dot.
    const QFileInfo data(csv);
    QString table = data.fileName();
    const qsizetype dot = table.lastIndexOf('.');
    if (dot >= 0)
        table[dot] = '#';
    auto* source = new CMergeDataSource(CString::FromQString(data.absolutePath() + "/"),
                                        CString::FromQString(table), CString("Text;") + separator, 1);
    delete doc.m_pMergeSource;
    doc.m_pMergeSource = source;
    if (!source->Open())
        return nullptr;
    source->SelectAllRecords();
    return source;
}

// The label cells of the page's sheet in PDF points, across the rows.
inline std::vector<QRectF> LabelCells(const CPage& page)
{
    int columns = 1, rows = 1;
    page.GetPartCount(columns, rows);
    const CPageGrid& g = page.m_grid;
    const double pt = 72.0 / 2540000.0; // document units to points
    std::vector<QRectF> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.emplace_back((g.m_origin.x + c * g.m_step.x) * pt, (g.m_origin.y + r * g.m_step.y) * pt,
                               g.m_size.cx * pt, g.m_size.cy * pt);
    return cells;
}

// A word of a PDF file as pdftotext reads it: its page (from 1), its box in
// points and its text (with the markup's escapes, "&lt;" for '<').
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

inline std::vector<PdfWord> PdfWords(const QString& pdf)
{
    const QString html = pavo_test::RunTool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        words.push_back({page,
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         m.captured(5)});
    }
    return words;
}

// The words of a PDF file gathered by the label cell (page from 1, cell
// index) that holds each whole; a word outside every cell is counted in
// outside.
inline std::map<std::pair<int, int>, QStringList> WordsByLabel(const QString& pdf, const std::vector<QRectF>& cells,
                                                              int& outside)
{
    std::map<std::pair<int, int>, QStringList> found;
    outside = 0;
    for (const PdfWord& word : PdfWords(pdf)) {
        int cell = -1;
        for (size_t c = 0; c < cells.size() && cell < 0; ++c)
            if (cells[c].adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box))
                cell = int(c);
        if (cell < 0)
            ++outside;
        else
            found[{word.page, cell}] << word.text;
    }
    return found;
}

// The words of an address, in the order the golden frame prints them.
inline QStringList WordsOf(const Address& a)
{
    return QStringList{a.prenom, a.nom} + a.adresse.split(' ') + QStringList{a.cp, a.ville};
}

// How the merged labels reach their PDF file: written straight, as the
// export of the current page writes it, or through the application's
// printer told to print to the file.
enum class PdfRoute { kWriter, kPrinter };

// The document merged with the CSV file and printed to pdf at 600 dpi;
// false when any step fails.
inline bool PrintMerged(CTavixApp& app, CTavixDoc& doc, const QString& csv, const QString& pdf,
                        PdfRoute route = PdfRoute::kWriter)
{
    CPage* pPage = FirstPrintedPage(doc);
    if (!pPage || !OpenCsv(doc, csv))
        return false;
    CTavixView view;
    doc.AddView(&view);
    doc.m_pCurrentPage = pPage;
    view.m_pCurrentPage = pPage;
    CMessageBoxScript boxes; // a failure's message is counted, not shown
    CPrintCommands& print = view.Commands<CPrintCommands>();
    if (route == PdfRoute::kWriter) {
        print.PrintPageToPdf(pdf, 600, 1);
    } else {
        QPrinter& printer = app.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        print.PrintDocument(TRUE, 1);
    }
    doc.RemoveView(&view);
    return boxes.Count() == 0 && QFile::exists(pdf);
}

} // namespace merge_print
