// Merge printing of the golden label sheet with 1,000 generated address
// records, read back from the PDF file with pdftotext.
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct Word {
    int page;
    QRectF box;
    QString text;
};

// Every word of pdftotext's bounding-box output, with its page.
std::vector<Word> Words(const QString& pdf)
{
    const QString html = pavo_test::RunTool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        const QPointF low(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF high(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({page, QRectF(low, high), m.captured(5)});
    }
    return words;
}

} // namespace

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
    // The words of each (page, cell); a word outside every cell is an error.
    std::map<std::pair<int, int>, QStringList> found;
    int outside = 0;
    for (const Word& w : Words(pdf)) {
        int cell = -1;
        for (size_t c = 0; c < cells.size() && cell < 0; ++c)
            if (cells[c].adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
                cell = int(c);
        if (cell < 0)
            ++outside;
        else
            found[{w.page, cell}] << w.text;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(int(found.size()), kRecords);
    for (int i = 0; i < kRecords; ++i) {
        const merge_print::Address a = merge_print::AddressOf(i);
        QStringList expected = QStringList{a.prenom, a.nom} + a.adresse.split(' ') + QStringList{a.cp, a.ville};
        QStringList words = found[{i / 21 + 1, i % 21}];
        expected.sort();
        words.sort();
        ASSERT_EQ(words, expected) << "record " << i + 1;
    }
}
