// Merge printing of the golden label sheet with 1,000 generated address
// records, read back from the PDF file with pdftotext.
#include "platform/gdi/DefaultPrinter.h"
#include "tests/common/TestUtil.h"
#include "tests/view/DrawingPaths.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>

// Each record once, on page ceil(n / 21), all its words inside its label's
// cell and nothing else there; no cell holds two records: written straight
// to the file as the export of the current page writes it, and through the
// printer told to print to the file, which draw the same sheets.
TEST(MergePrint, AThousandRecordsEachInItsOwnLabel)
{
    // Read as the document tools read it, before the application that
    // would ask for fonts it does not list.
    auto doc = qvs_tool::ReadDocument(CString::FromQString(QDir::cleanPath(pavo_test::DataFile("../print/etiquettes.qvs"))));
    ASSERT_TRUE(doc);
    view_test::ViewScene s;
    pavo_test::ScratchDir dir;
    const QString csv = dir.file("adresses.csv");
    constexpr int kRecords = 1000;
    ASSERT_TRUE(merge_print::WriteAddresses(csv, kRecords));
    const QString pdfs[] = {dir.file("fusion.pdf"), dir.file("imprimante.pdf")};
    for (const auto route : {merge_print::PdfRoute::kWriter, merge_print::PdfRoute::kPrinter}) {
        const bool writer = route == merge_print::PdfRoute::kWriter;
        SCOPED_TRACE(writer ? "written straight" : "through the printer");
        const QString& pdf = pdfs[writer ? 0 : 1];
        ASSERT_TRUE(merge_print::PrintMerged(s.app, *doc, csv, pdf, route));
        EXPECT_EQ(print_test::PageCount(pdf), 48);

        const std::vector<QRectF> cells = merge_print::LabelCells(*merge_print::FirstPrintedPage(*doc));
        ASSERT_EQ(cells.size(), 21u);
        int outside = 0;
        auto found = merge_print::WordsByLabel(pdf, cells, outside);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(int(found.size()), kRecords);
        for (int i = 0; i < kRecords; ++i) {
            const merge_print::Address a = merge_print::AddressOf(i);
            QStringList expected = merge_print::WordsOf(a);
            QStringList words = found[{i / 21 + 1, i % 21}];
            expected.sort();
            words.sort();
            ASSERT_EQ(words, expected) << "record " << i + 1;
        }
    }
    // And the same sheets to the pixel.
    for (const int page : {1, 48}) {
        SCOPED_TRACE(page);
        const QImage straight = PdfPage(pdfs[0], page, 150, dir.file("droit"));
        ASSERT_FALSE(straight.isNull());
        EXPECT_TRUE(straight == PdfPage(pdfs[1], page, 150, dir.file("imprime")));
    }
}

// A PDF written straight loads none of the system's print support, whose
// plug-in brings the print service's client with its TLS, Kerberos and
// service discovery; the printer told to print to a file does. Each in a
// process of its own, where nothing has printed before.
TEST(MergePrint, PdfWrittenWithoutThePrintSupport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto route : {merge_print::PdfRoute::kWriter, merge_print::PdfRoute::kPrinter}) {
        const bool writer = route == merge_print::PdfRoute::kWriter;
        SCOPED_TRACE(writer ? "written straight" : "through the printer");
        // Exits 0 when the print support stayed out, 1 when it came in, 2
        // when the print failed.
        const auto printAndLook = [route] {
            auto doc = qvs_tool::ReadDocument(
                CString::FromQString(QDir::cleanPath(pavo_test::DataFile("../print/etiquettes.qvs"))));
            // No default printer to ask for: asking is the print support's work.
            const CFakePrinter noPrinter;
            view_test::ViewScene s;
            pavo_test::ScratchDir dir;
            const QString csv = dir.file("adresses.csv"), pdf = dir.file("fusion.pdf");
            if (!doc || !merge_print::WriteAddresses(csv, 30) || !merge_print::PrintMerged(s.app, *doc, csv, pdf, route))
                std::_Exit(2);
            QFile maps("/proc/self/maps");
            const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
            std::_Exit(mapped.contains("/printsupport/") || mapped.contains("/libcups.") ? 1 : 0);
        };
        EXPECT_EXIT(printAndLook(), ::testing::ExitedWithCode(writer ? 0 : 1), "");
    }
}

// The data file's fields split by the separator the document's link names,
// as the program reads them; ';' when the link names none.
TEST(MergePrint, TextFileSplitByTheLinksSeparator)
{
    view_test::ViewScene s;
    pavo_test::ScratchDir dir;
    struct Case {
        const char* connect;
        char separator;
    };
    for (const Case c : {Case{"", ';'}, Case{"Text;", ';'}, Case{"Text;,", ','}, Case{"Text;\t", '\t'},
                         Case{"Text;|", '|'}}) {
        SCOPED_TRACE(c.connect);
        CTavixDoc doc;
        doc.m_strMergeConnect = c.connect;
        ASSERT_EQ(merge_print::LinkSeparator(doc), c.separator);
        const QString csv = dir.file("adresses.csv");
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "Nom;Prenom;Adresse;CP;Ville\r\nMartin;L\xe9" "a;1 rue des \xc9rables;69001;Lyon\r\n";
        text.replace(';', c.separator);
        file.write(text);
        file.close();
        CMergeDataSource* source = merge_print::OpenCsv(doc, csv, merge_print::LinkSeparator(doc));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetFieldCount(), 5);
        source->MoveFirst(FALSE);
        EXPECT_EQ(source->GetFieldText("Ville"), CString("Lyon"));
        EXPECT_EQ(source->GetFieldText("Adresse"), CString("1 rue des \xc9rables"));
    }
}
