// Label repetition over a sheet and page printing: where copies land, which
// merge record each label gets, and the printed PDF's pages and pixels.
#include "document/CPage.h"

#include "data/CMergeDataSource.h"
#include "document/MergeOptions.h"
#include "drawing/CRectangle.h"
#include "pictures/CBackBmp.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CPrintInfo.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/data/MergeTestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/MergeMarks.h"
#include "text/CTextDraw.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace document_test;

namespace {

// Two columns of 105 mm and five rows of 57 mm take 210 x 285 mm, so the ten labels fit an A4
// sheet with 12 mm left at the foot.
constexpr int kCols = 2, kRows = 5;
constexpr int kStepX = 105 * kMm, kStepY = 57 * kMm;

// A merge picture in its frame ("Cadre"); the record changes nothing here.
class PictureField : public CComplexDraw {
public:
    PictureField()
    {
        // The frame goes in first and the picture second, both at the head, so the picture comes
        // before its frame in the child list. Its offset of 2 and 3 mm is what the placement test
        // looks for on the sheet.
        SetComplexType(kComplexPictureField);
        Add(new Mark("Cadre 1"), 0, 0);
        Add(new Mark("Photo"), 2 * kMm, 3 * kMm);
    }
    // A clone is built afresh with the same two children, so changes made to this object after its
    // construction do not reach its copies.
    CDraw* Clone() override { return new PictureField; }
    void ApplyMergeRecord(CMergeDataSource*, const MergeOptions*) override {}

private:
    // Offset and child go in at the same end so that both lists keep matching positions. The field
    // becomes the child's parent, which the sheet has to replace when it takes the picture over.
    void Add(CDraw* p, int x, int y)
    {
        const POINT pt{x, y};
        AddOffsetsHead(&pt);
        AddChildHead(x, y, p);
        p->SetParent(this);
    }
};

// Graphic text of three characters whose merge field is empty in record 2:
// only its block is left then.
class MergedGraphicText : public CTextDraw {
public:
    MergedGraphicText()
    {
        for (int i = 0; i < 3; ++i) {
            const POINT pt{i * kMm, 0};
            AddOffsetsTail(&pt);
            AddChildTail(pt.x, pt.y, new Mark);
        }
    }
    // Each copy starts again with three characters, so the cut made for record 2 in one copy
    // cannot carry over to the next.
    CDraw* Clone() override { return new MergedGraphicText; }
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*) override
    {
        // The record number does not change inside the loop, so the child count ends it: three
        // characters are cut from the front down to one. For another record the condition fails at
        // once and all three stay.
        while (pSource->m_nCurrent == 2 && GetChildCount() > 1) {
            POSITION pos = GetFirstChildPosition(nullptr);
            RemoveChild(GetNextChild(&pos), 1);
        }
    }
};

// A sheet of 2 x 5 labels of 105 x 57 mm at the sheet's corner.
void LabelSheet(CPage& page)
{
    // Step and size are equal, so neighbouring labels touch with no gap between them.
    page.ApplyGrid(kStepX, kStepY, kStepX, kStepY, 0, 0, 0, 0, kCols, kRows, -1, 2);
}

// Each top-level object of the page by label index (row by row) from its
// place: (label, internal name, record).
struct Placed {
    int label;
    CString name;
    int record;
};
// Walks from the last child to the first, so the result runs from back to front, not by label.
// Integer division turns a place into a label: 105 mm right of start and 57 mm below it is column
// 1, row 1, index 3. The start must be the object's own place in label 0, and each top-level
// object must be a Mark because the cast is unchecked.
std::vector<Placed> Labels(CPage& page, CPoint start)
{
    std::vector<Placed> out;
    for (POSITION pos = page.GetLastChildPosition(nullptr); pos;) {
        CDraw* p = page.GetPrevChild(&pos);
        POINT at{};
        page.GetDirectChildOffset(&at, p);
        const int column = (at.x - start.x) / kStepX, row = (at.y - start.y) / kStepY;
        out.push_back({row * kCols + column, p->GetInternalName(), static_cast<Mark*>(p)->m_record});
    }
    return out;
}

// Sorting makes the comparison independent of the stacking order. Duplicates are kept, so a label
// filled twice still shows up as an error.
std::vector<int> LabelIndexes(const std::vector<Placed>& placed)
{
    std::vector<int> v;
    for (const Placed& p : placed)
        v.push_back(p.label);
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// --- Repetition ---------------------------------------------------------

TEST(PageRepeat, FillFromLabelPageFollowsSkipCopiesGapAndRecords)
{
    merge_test::MergeScene scene;
    auto source = Records(scene, 25);
    ASSERT_TRUE(source);
    // Labels are used in cycles of the copies followed by the gap. With gap 1 and copies 3 the
    // cycle is 4: labels 0 to 2 get record 1, label 3 stays blank, 4 to 6 get record 2, 7 stays
    // blank, and 8 and 9 get record 3. Ten labels end two into the third cycle, which leaves 2 in
    // remainingAfter.
    struct Case {
        int gap, copies, skip, order;
        bool merge;
        std::vector<int> labels;  // filled labels, row by row
        std::vector<int> records; // their records, in the sheet's order
        int remainingAfter;
    } cases[] = {
        {0, 1, 0, 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 1},
        {0, 1, 2, 0, true, {2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, 1},
        {1, 3, 0, 0, true, {0, 1, 2, 4, 5, 6, 8, 9}, {1, 1, 1, 2, 2, 2, 3, 3}, 2},
        // column by column: labels 0, 2, 4, 6, 8 are the first column
        {0, 1, 0, 1, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 6, 2, 7, 3, 8, 4, 9, 5, 10}, 1},
        // the mend: gap + copies of 0 is a cycle of one label
        {0, 0, 0, 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << "/" << c.copies << "/" << c.skip << "/" << c.order);
        CPage label, sheet;
        LabelSheet(label);
        // The mark lies 1 mm inside label 0. The same point is given to Labels as its start, so
        // each copy is a whole number of steps away from it.
        const CPoint at = label.m_ptPosition + CPoint(kMm, kMm);
        Place(label, new Mark("Nom"), at.x, at.y);
        // The label page's objects are selected before the sheet is filled. The other fill tests
        // do the same, through this call or directly through AddToSelection.
        label.SelectLabelObjects(0, kCols, kStepX, kStepY);
        // All cases share one source, so it is put back on its first record; otherwise a case
        // would go on from the record where the previous one stopped.
        source->MoveFirst(1);
        MergeOptions options;
        options.skipBetween = c.gap, options.copies = c.copies, options.skipBefore = c.skip, options.order = c.order;
        // The fill reads and updates this count through the pointer, so a cycle cut off at the end
        // of one sheet can go on in the next.
        int remaining = options.Cycle();
        sheet.FillFromLabelPage(c.merge ? source.get() : nullptr, &label, 10, kCols, kRows, kStepX,
                                kStepY, options, &remaining);
        const std::vector<Placed> placed = Labels(sheet, at);
        EXPECT_EQ(LabelIndexes(placed), c.labels);
        // The fill uses up the leading skip and clears it, so that a following sheet would start
        // at its first label.
        EXPECT_EQ(options.skipBefore, 0);
        EXPECT_EQ(remaining, c.remainingAfter);
        if (c.merge) {
            // The map puts the records into label order, whatever the stacking. In the column by
            // column case labels 0, 2, 4, 6, 8 get records 1 to 5 and labels 1, 3, 5, 7, 9 get 6
            // to 10, which reads 1, 6, 2, 7 and so on row by row.
            std::map<int, int> byLabel;
            for (const Placed& p : placed) {
                byLabel[p.label] = p.record;
                EXPECT_EQ(p.name, ""); // merged copies lose their names
            }
            std::vector<int> records;
            for (auto& [l, r] : byLabel)
                records.push_back(r);
            EXPECT_EQ(records, c.records);
        } else {
            // Without a merge the copies keep the name and get the label index from 0 appended, so
            // the copy on label 7 is "Nom7".
            for (const Placed& p : placed) {
                CString expected;
                expected.Format("Nom%d", p.label);
                EXPECT_EQ(p.name, expected);
            }
        }
    }
}

// The whole field is selected on the label page, but the sheet must receive just one object per
// label: the picture, taken out of its frame.
TEST(PageRepeat, AMergePictureLeavesItsPictureAloneOnEachLabel)
{
    merge_test::MergeScene scene;
    auto source = Records(scene, 3);
    ASSERT_TRUE(source);
    CPage label, sheet;
    LabelSheet(label);
    const CPoint at = label.m_ptPosition + CPoint(kMm, kMm);
    auto* field = new PictureField;
    Place(label, field, at.x, at.y);
    label.AddToSelection(field, 2);
    MergeOptions options;
    int remaining = 1;
    sheet.FillFromLabelPage(source.get(), &label, 2, kCols, kRows, kStepX, kStepY, options, &remaining);
    ASSERT_EQ(sheet.GetChildCount(), 2);
    std::vector<CPoint> places;
    for (POSITION pos = sheet.GetLastChildPosition(nullptr); pos;) {
        CDraw* p = sheet.GetPrevChild(&pos);
        EXPECT_EQ(p->GetInternalName(), ""); // the picture, its name emptied
        // The picture was a child of the field's copy, so its parent has to be changed to the
        // sheet.
        EXPECT_EQ(p->GetParent(), &sheet);
        POINT pt{};
        sheet.GetDirectChildOffset(&pt, p);
        places.push_back(pt);
    }
    // The picture's offset in the field is added to the field's place, so it lies 3 and 4 mm from
    // the corner of label 0. The second copy is one column step further right.
    EXPECT_EQ(places[0], at + CPoint(2 * kMm, 3 * kMm));
    EXPECT_EQ(places[1], at + CPoint(kStepX + 2 * kMm, 3 * kMm));
}

TEST(PageRepeat, AGraphicTextEmptiedByItsRecordIsRemoved)
{
    merge_test::MergeScene scene;
    auto source = Records(scene, 3);
    ASSERT_TRUE(source);
    CPage label, sheet;
    LabelSheet(label);
    const CPoint at = label.m_ptPosition + CPoint(kMm, kMm);
    Place(label, new MergedGraphicText, at.x, at.y);
    label.SelectLabelObjects(0, kCols, kStepX, kStepY);
    source->MoveFirst(1);
    MergeOptions options;
    int remaining = 1;
    sheet.FillFromLabelPage(source.get(), &label, 3, kCols, kRows, kStepX, kStepY, options, &remaining);
    std::vector<CPoint> places;
    for (POSITION pos = sheet.GetLastChildPosition(nullptr); pos;) {
        CDraw* p = sheet.GetPrevChild(&pos);
        // The text cut down to one child for record 2 must be gone as a whole, so each object left
        // still has its three characters.
        EXPECT_EQ(static_cast<CComplexDraw*>(p)->GetChildCount(), 3);
        POINT pt{};
        sheet.GetDirectChildOffset(&pt, p);
        places.push_back(pt);
    }
    // Records 1 and 3 on labels 0 and 2; label 1 left without an empty text.
    EXPECT_EQ(places, (std::vector<CPoint>{at, at + CPoint(0, kStepY)}));
}

TEST(PageRepeat, CopyNamesAreWrittenInFullPastOneHundred)
{
    NoPrinterApp app;
    CPage label, sheet;
    // Twelve by twelve labels of 1 mm give 144 copies, enough for label numbers of three digits.
    // Numbering starts at 0, so the last name ends in 143.
    label.ApplyGrid(kMm, kMm, kMm, kMm, 0, 0, 0, 0, 12, 12, -1, 2);
    Place(label, new Mark("N"), label.m_ptPosition.x, label.m_ptPosition.y);
    label.SelectLabelObjects(0, 12, kMm, kMm);
    MergeOptions options;
    int remaining = 1;
    sheet.FillFromLabelPage(nullptr, &label, 144, 12, 12, kMm, kMm, options, &remaining);
    EXPECT_EQ(sheet.GetChildCount(), 144);
    POSITION pos = sheet.GetFirstChildPosition(nullptr);
    EXPECT_EQ(sheet.GetNextChild(&pos)->GetInternalName(), "N143"); // the last copy is in front
}

TEST(PageRepeat, RepeatOnPartsCyclesNumbersAndKeepsTheBackgroundBehind)
{
    NoPrinterApp app;
    // The count covers the gaps as well as the copies. Skip 2, count 5, gap 1 and copies 2 run
    // over labels 2 to 6: 2 and 3 are filled, 4 is the gap, 5 and 6 are filled.
    struct Case {
        int skip, count, order, gap, copies;
        std::vector<int> labels;
    } cases[] = {
        {0, 10, 0, 0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, 5, 0, 1, 2, {2, 3, 5, 6}},
        {0, 4, 1, 0, 1, {0, 2, 4, 6}},
        {0, 3, 0, 0, 0, {0, 1, 2}}, // gap + copies of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skip << "/" << c.count << "/" << c.order);
        CPage page;
        LabelSheet(page);
        const CPoint at = page.m_ptPosition;
        auto* pBack = new Mark("@FOND");
        Place(page, pBack, at.x, at.y);
        Place(page, new Mark("Nom@1"), at.x, at.y);
        // The object placed last is the first child, so this finds "Nom@1" and not the background.
        POSITION pos = page.GetFirstChildPosition(nullptr);
        CDraw* pObject = page.GetNextChild(&pos);
        page.RepeatOnParts(pObject, c.skip, c.count, c.order, c.gap, c.copies);
        std::vector<Placed> placed = Labels(page, at);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.front().name, "@FOND"); // appended again: at the back
        // The background lies at label 0 too and would be counted there as one more copy.
        placed.erase(placed.begin());
        EXPECT_EQ(LabelIndexes(placed), c.labels);
        if (c.order == 0 && c.skip == 0 && c.gap == 0 && c.copies == 1) {
            // The copy number goes in front of the "@" part and counts from 1 here, so the tenth
            // copy is "Nom10@1".
            EXPECT_EQ(placed[0].name, "Nom10@1"); // the last copy is the front-most
        }
    }
}

// --- Printing -------------------------------------------------------------

namespace {

// At 40 dots per inch a millimetre is about 1.57 pixels and a label about 165 x 90 pixels, which
// is enough to test its centre and keeps the renders small.
constexpr int kDpi = 40;
constexpr double kZoom = kDpi / 25.4 / 100; // pixels per 1/100 mm
const QRgb kRed = qRgb(220, 30, 30), kBlue = qRgb(30, 60, 220);

using pavo_test::RunTool;

CRectangle* Filled(int width, int height, QRgb color)
{
    // Qt and GDI store the colour channels in opposite orders, so the colour is rebuilt channel by
    // channel. The line takes the fill's colour, which leaves no outline of another colour at the
    // edge.
    CSettings style;
    style.m_fillColor = RGB(qRed(color), qGreen(color), qBlue(color));
    style.m_lineColor = style.m_fillColor;
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, width, height, kZoom, style, FALSE);
    return p;
}

int g_abortAfter = -1; // sheets the abort procedure lets through; -1 all
BOOL CountingAbort(CDC*, int)
{
    // A return of FALSE cancels the print. Set to 1, the first call counts down to 0 and returns
    // FALSE; set to 2, the first call returns TRUE and the second FALSE. A negative value is not
    // counted down.
    return g_abortAfter < 0 || --g_abortAfter > 0;
}

// A document whose page is a 2 x 5 label sheet with a red rectangle in its
// first label and a master page with a small blue bar between labels.
struct PrintScene : merge_test::MergeScene {
    // Members are built in this order and destroyed in reverse: the fake printer exists before the
    // application, and the document is gone before the application ends. Keep the order.
    CFakePrinter noPrinter;
    CTavixApp app;
    CTavixDoc doc;
    CPage* page = nullptr;
    CPage* master = nullptr;
    CRectangle* red = nullptr;
    PrintScene()
    {
        master = doc.InsertPage(-2, nullptr);
        page = doc.InsertPage(-2, nullptr);
        doc.m_pMasterPage = master;
        LabelSheet(*page);
        const CPoint o = page->m_ptPosition;
        red = Filled(95 * kMm, 47 * kMm, kRed);
        Place(*page, red, o.x + 5 * kMm, o.y + 5 * kMm);
        // The bar covers 101 to 104 mm across and 150 to 160 mm down. The red rectangles end at
        // 100 mm and start again at 110 mm, so no label copy can cover it.
        Place(*master, Filled(3 * kMm, 10 * kMm, kBlue), o.x + 101 * kMm, o.y + 150 * kMm);
    }
    // The abort handler outlives the scene, so it is cleared here even when a test stops early at
    // a failed assertion.
    ~PrintScene() { SetPrintAbortHandler(nullptr); }
    RECT Area() const { return RECT{-100000000, -100000000, 100000000, 100000000}; }
    // The print loop as the view plays it: the master, then the page, on
    // the first device page. The number of pages written.
    int Print(CPrintInfo& info, const QString& pdf, bool startDoc = true)
    {
        CDC dc;
        EXPECT_TRUE(dc.CreatePdf(pdf, 210, 297, kDpi));
        if (startDoc) {
            dc.StartDoc("Etiquettes");
            dc.StartPage();
        }
        const CPoint o = page->m_ptPosition;
        // The master gets a print info of its own without merge options, so the copies, skips and
        // selection option given for the page do not affect it.
        CPrintInfo plain;
        master->PrintPage(&dc, kZoom, o.x, o.y, Area(), &plain);
        // Only the first device page is started here. When the copies need more sheets, this call
        // has to begin them itself and draw the master on each.
        page->PrintPage(&dc, kZoom, o.x, o.y, Area(), &info);
        if (startDoc) {
            dc.EndPage();
            dc.EndDoc();
        }
        const QString out = RunTool("pdfinfo", {pdf});
        // The number is read from the "Pages:" line of the tool's output. Without that line the
        // result is 0, so a failed run shows up as a wrong page count.
        const int at = out.indexOf("Pages:");
        return at < 0 ? 0 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
    }
    // Each page's labels: 'R' red at the label's centre, '.' white.
    // With a name, the renders stay in the test output folder.
    std::vector<std::string> Pages(const QString& pdf, int pages, const QString& keep = QString())
    {
        std::vector<std::string> out;
        for (int n = 1; n <= pages; ++n) {
            // With -singlefile the tool adds no page number to the name, so the render is found at
            // the prefix plus ".png".
            const QString prefix = dir.file(QString("p%1").arg(n));
            RunTool("pdftoppm", {"-r", QString::number(kDpi), "-png", "-f", QString::number(n), "-l",
                             QString::number(n), "-singlefile", pdf, prefix});
            const QImage image(prefix + ".png");
            if (!keep.isEmpty())
                image.save(pavo_test::OutputFile(QString("%1-%2.png").arg(keep).arg(n)));
            std::string labels;
            for (int i = 0; i < kCols * kRows; ++i) {
                // The label's centre in millimetres becomes a pixel: label 3 is at 157.5 and 85.5
                // mm, which is pixel 248, 134. A colour neither white nor red gives '?', so a
                // wrong colour fails the comparison instead of passing for a blank label.
                const double x = (i % kCols) * 105 + 52.5, y = (i / kCols) * 57 + 28.5;
                const QRgb c = image.pixel(int(x * kDpi / 25.4), int(y * kDpi / 25.4));
                labels += c == kWhite ? '.' : qRed(c) > 180 && qGreen(c) < 80 ? 'R' : '?';
            }
            // The master's square on every sheet.
            const QRgb m = image.pixel(int(102.5 * kDpi / 25.4), int(155 * kDpi / 25.4));
            labels += qBlue(m) > 180 && qRed(m) < 80 ? "+M" : "-";
            out.push_back(labels);
        }
        return out;
    }
    static constexpr QRgb kWhite = 0xFFFFFFFF;
};

std::vector<std::string> Sheets(std::initializer_list<const char*> s)
{
    return std::vector<std::string>(s.begin(), s.end());
}

} // namespace

TEST(PagePrint, SheetsFollowCopiesSkipMergeAndPaperKind)
{
    struct Case {
        const char* name;
        // The values are gap, copies, leading skip, order and a fifth one that is 1 in just the
        // cases with a source. Skip 4 with 8 copies needs 12 labels: six copies on the first sheet
        // and two on the second.
        MergeOptions options;
        int records; // selected merge records, -1 no source
        // With kind 1 the third of three copies goes to label 3 instead of label 2, so the copy
        // alone in its row stands in the right column.
        int paperKind;
        std::vector<std::string> sheets;
        bool zeroStep = false; // a layout of no step counts one label
    } cases[] = {
        {"unchanged", {0, 1, 0, 0, 0}, -1, 0, Sheets({"R.........+M"})},
        {"copies 3", {0, 3, 0, 0, 0}, -1, 0, Sheets({"RRR.......+M"})},
        {"skip 4 copies 8", {0, 8, 4, 0, 0}, -1, 0, Sheets({"....RRRRRR+M", "RR........+M"})},
        {"25 records", {0, 1, 0, 0, 1}, 25, 0,
         Sheets({"RRRRRRRRRR+M", "RRRRRRRRRR+M", "RRRRR.....+M"})},
        {"copies 3 gap 1", {1, 3, 0, 0, 1}, 2, 0, Sheets({"RRR.RRR...+M"})},
        {"odd paper kind", {0, 3, 0, 0, 0}, -1, 1, Sheets({"RR.R......+M"})},
        // the mend: a gap follows records only; without them it adds no copy
        {"gap without merge", {2, 3, 0, 0, 0}, -1, 0, Sheets({"RRR.......+M"})},
        {"no selected record", {0, 1, 0, 0, 1}, 0, 0, Sheets({"..........+M"})},
        {"zero step", {0, 3, 0, 0, 0}, -1, 0, Sheets({"R.........+M", "R.........+M", "R.........+M"}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintScene scene;
        scene.page->m_nPaperKind = c.paperKind;
        if (c.zeroStep)
            scene.page->ApplyGrid(0, 0, kStepX, kStepY, 0, 0, 0, 0, 0, 0, -1, 2);
        CMergeDataSource* source = nullptr;
        if (c.records >= 0) {
            // At least one record is always loaded. The case of 0 then clears the selection marks
            // together with their count, which have to agree.
            auto records = Records(scene, std::max(c.records, 1));
            ASSERT_TRUE(records);
            if (c.records == 0) {
                std::fill(records->m_pSelection, records->m_pSelection + records->m_nRecords, 0);
                records->m_nSelected = 0;
            }
            // Releasing the pointer keeps the source alive after this block, where the print and
            // the checks at the end still use it.
            source = records.release();
            scene.doc.m_pMergeSource = source;
            // The source is left on a record other than the first where it has more than one. The
            // sheets then show that printing starts from the first selected record, and the checks
            // below that it returns to this one.
            source->GoToRecord(std::min(7, source->m_nRecords));
            source->ShowFieldMarkers();
        }
        const int shown = source ? source->m_nCurrent : 0;
        // Printing changes the options, so it works on a copy. The print info holds just its
        // address, so the copy must live until the print is done.
        MergeOptions options = c.options;
        CPrintInfo info;
        info.m_lpUserData = &options;
        const QString pdf = scene.dir.file("print.pdf");
        const int pages = scene.Print(info, pdf);
        EXPECT_EQ(pages, int(c.sheets.size()));
        EXPECT_EQ(scene.Pages(pdf, pages, QString(c.name).replace(' ', '-')), c.sheets);
        EXPECT_EQ(scene.page->m_bPrinting, 0);
        if (source) {
            EXPECT_EQ(source->m_nCurrent, shown);
            EXPECT_EQ(source->m_nDisplayMode, 1);
        }
    }
}

TEST(PagePrint, EachFilledLabelPrintsItsPartOfTheSheetsPicture)
{
    // The sheet's picture in four areas: the first row's two labels and the
    // rest's two columns, each of its own colour.
    const QRgb kFirstLeft = qRgb(40, 200, 40), kFirstRight = qRgb(220, 200, 40),
               kLeft = qRgb(40, 200, 200), kRight = qRgb(160, 60, 200);
    // At 2 pixels a millimetre, row 114 is the lower edge of the first labels at 57 mm, and column
    // 210 is the border between the label columns at 105 mm.
    QImage picture(420, 594, QImage::Format_RGB32); // 2 pixels a millimetre
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, y < 114 ? (x < 210 ? kFirstLeft : kFirstRight) : (x < 210 ? kLeft : kRight));
    // Rendering may shift a colour slightly, so channel differences adding up to less than 40
    // count as a match. The two closest colours of the list are 160 apart, so none can match two
    // letters.
    auto colour = [&](QRgb c) {
        const std::pair<QRgb, char> known[] = {{kFirstLeft, 'G'}, {kFirstRight, 'Y'}, {kLeft, 'C'},
                                               {kRight, 'P'}, {PrintScene::kWhite, '.'}};
        for (auto [k, letter] : known)
            if (std::abs(qRed(c) - qRed(k)) + std::abs(qGreen(c) - qGreen(k)) + std::abs(qBlue(c) - qBlue(k)) < 40)
                return letter;
        return '?';
    };
    // The enlargement to be seen is 1.4 mm, about 5 pixels at this resolution but only 2 at the 40
    // used elsewhere.
    constexpr int kFineDpi = 100;
    for (int setting : {1, 2}) {
        SCOPED_TRACE(setting);
        PrintScene scene;
        scene.app.m_nPrintBackground = setting;
        QDir().mkpath(scene.dir.file("PAPER"));
        ASSERT_TRUE(picture.save(scene.dir.file("PAPER/sheet.png")));
        ASSERT_TRUE(scene.page->LoadPaperPicture(CString::FromQString(scene.dir.file("PAPER/sheet.png")),
                                                 CString(), CString()));
        // The expected letters hold only for a picture laid over the whole sheet, not fitted to a
        // single label.
        ASSERT_FALSE(scene.page->m_pBackground->m_bFitToLabel);
        // One label is skipped and three copies follow, so labels 1, 2 and 3 are filled. Labels 0
        // and 4, above and below the third label, stay blank, which lets the enlarged edge show
        // there.
        MergeOptions options{0, 3, 1, 0, 0};
        CPrintInfo info;
        info.m_lpUserData = &options;
        const QString pdf = scene.dir.file("background.pdf");
        ASSERT_EQ(scene.Print(info, pdf), 1);
        RunTool("pdftoppm", {"-r", QString::number(kFineDpi), "-png", "-singlefile", pdf,
                             scene.dir.file("background")});
        const QImage image(scene.dir.file("background.png"));
        image.save(pavo_test::OutputFile(QString("background-%1.png").arg(setting)));
        auto at = [&](double x, double y) {
            return colour(image.pixel(int(x * kFineDpi / 25.4), int(y * kFineDpi / 25.4)));
        };
        // Beside the red design of each label: the label's own part of the
        // picture where a label was filled.
        std::string labels;
        // The red design starts 5 mm inside a label, so a point 2 mm in shows the background. It
        // is also further down than the 1.4 mm that an enlarged part reaches from the row above.
        for (int i = 0; i < kCols * kRows; ++i)
            labels += at((i % kCols) * 105 + 2, (i / kCols) * 57 + 2);
        EXPECT_EQ(labels, ".YCP......");
        // Enlarged by 5 % about its centre, the third label's part (57 to
        // 114 mm down) reaches 1.4 mm into the labels above and below.
        const std::string beyond{at(20, 56.2), at(20, 114.8), at(20, 116)};
        EXPECT_EQ(beyond, setting == 2 ? "CC." : "...");
    }
}

TEST(PagePrint, OnePlainSheetIsThePageAsDrawnOffscreen)
{
    PrintScene scene;
    CPrintInfo info;
    const QString pdf = scene.dir.file("plain.pdf");
    ASSERT_EQ(scene.Print(info, pdf), 1);
    RunTool("pdftoppm", {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, scene.dir.file("plain")});
    const QImage printed = QImage(scene.dir.file("plain.png")).convertToFormat(QImage::Format_RGB32);
    QImage drawn(printed.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&drawn, kDpi);
    const CPoint o = scene.page->m_ptPosition;
    // The master is drawn before the page, in the same order as in Print, so that overlaps come
    // out alike.
    scene.master->Draw(&dc, kZoom, o.x, o.y, scene.Area(), nullptr, 1);
    scene.page->Draw(&dc, kZoom, o.x, o.y, scene.Area(), nullptr, 1);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = printed.pixel(x, y), b = drawn.pixel(x, y);
            // The comparison binds after the additions, so each pixel whose three channel
            // differences add up to more than 60 counts as 1.
            differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) > 60;
        }
    // One percent of the sheet is about 1,500 pixels of some 155,000.
    EXPECT_LT(differing, drawn.width() * drawn.height() / 100); // edges may round apart
}

TEST(PagePrint, HiddenObjectsAndTheSelectionOption)
{
    PrintScene scene;
    const CPoint o = scene.page->m_ptPosition;
    // A hidden square in label 2, another in label 3 left out of the selection.
    CRectangle* hidden = Filled(95 * kMm, 47 * kMm, kRed);
    Place(*scene.page, hidden, o.x + 5 * kMm, o.y + 62 * kMm);
    // The first print has no selection option, so it shows this lock level alone: label 2 stays
    // white while label 3 is printed.
    hidden->SetLockLevel(2);
    Place(*scene.page, Filled(95 * kMm, 47 * kMm, kRed), o.x + 110 * kMm, o.y + 62 * kMm);
    CPrintInfo info;
    const QString pdf = scene.dir.file("sel.pdf");
    ASSERT_EQ(scene.Print(info, pdf), 1);
    EXPECT_EQ(scene.Pages(pdf, 1), Sheets({"R..R......+M"}));
    scene.page->SelectObject(scene.red, FALSE);
    // Now label 3 must disappear as well. The master's bar stays, since Print gives the master an
    // info without this option.
    info.m_bSelectionOnly = TRUE;
    ASSERT_EQ(scene.Print(info, pdf), 1);
    EXPECT_EQ(scene.Pages(pdf, 1), Sheets({"R.........+M"}));
    EXPECT_TRUE(scene.page->GetSelectionGroup()->Contains(scene.red));
}

TEST(PagePrint, ACancelOrAPrinterErrorEndsTheRunCleanly)
{
    PrintScene scene;
    // These options need two sheets, as the table of sheets above shows, so a single page proves
    // that the cancel took effect.
    MergeOptions options{0, 8, 4, 0, 0};
    CPrintInfo info;
    info.m_lpUserData = &options;
    g_abortAfter = 1; // the user cancels after the first sheet
    SetPrintAbortHandler(CountingAbort);
    const QString pdf = scene.dir.file("cancel.pdf");
    EXPECT_EQ(scene.Print(info, pdf), 1);
    EXPECT_EQ(scene.page->m_bPrinting, 0);
    SetPrintAbortHandler(nullptr);
    // A device that never started its document refuses every page.
    options = MergeOptions{0, 8, 4, 0, 0};
    // A true result reports that the page was not printed. A missing device is tried first, then a
    // PDF device without StartDoc; both must leave the printing flags of page and master cleared.
    EXPECT_TRUE(scene.page->PrintPage(nullptr, kZoom, 0, 0, scene.Area(), &info));
    CDC dc;
    ASSERT_TRUE(dc.CreatePdf(scene.dir.file("error.pdf"), 210, 297, kDpi));
    EXPECT_TRUE(scene.page->PrintPage(&dc, kZoom, 0, 0, scene.Area(), &info));
    EXPECT_EQ(scene.page->m_bPrinting, 0);
    EXPECT_EQ(scene.master->m_bPrinting, 0);
}
