// Merge printing of the golden label sheet with 1,000 generated address
// records, read back from the PDF file with pdftotext.
#include "tests/common/TestUtil.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Each record once, on page ceil(n / 21), all its words inside its label's
// cell and nothing else there; no cell holds two records.
TEST(MergePrint, AThousandRecordsEachInItsOwnLabel)
{
    // Read as the document tools read it, before the application that
    // would ask for fonts it does not list.
    auto doc = qvs_tool::ReadDocument(CString::FromQString(QDir::cleanPath(pavo_test::DataFile("../print/etiquettes.qvs"))));
    ASSERT_TRUE(doc);
    view_test::ViewScene s;
    pavo_test::ScratchDir dir;
    const QString csv = dir.file("adresses.csv"), pdf = dir.file("fusion.pdf");
    constexpr int kRecords = 1000;
    ASSERT_TRUE(merge_print::WriteAddresses(csv, kRecords));
    ASSERT_TRUE(merge_print::PrintMerged(s.app, *doc, csv, pdf));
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
