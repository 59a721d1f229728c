// Merging into a new document: the sheets made per page from the merge
// options, read back as the record each part of each new page holds.
#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CDlgFusion.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/QuietUserServices.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/MergeMarks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace document_test;
using DF = CDlgFusion;

namespace {

// The distance between two labels in both directions. Sheets() divides by it to find the label a
// mark stands in, so the grid and the reading must share this value.
constexpr int kStep = 50 * kMm;

// The frame side: the new document and the progress shown.
class NewDocFrame : public QuietUserServices {
public:
    NewDocFrame() { SetUserServices(this); }
    ~NewDocFrame() override { SetUserServices(nullptr); }
    // Keeps the document and hands the command a plain pointer to it, so the test can read the
    // result after the command has returned. A second call destroys the document made before.
    CTavixDoc* NewDocumentWithPages(int nPages) override
    {
        created = std::make_unique<CTavixDoc>();
        for (int i = 0; i < nPages; ++i)
            created->InsertPage(-2, nullptr);
        return created.get();
    }
    // Showing and hiding are stored as -1 and -2 among the positions, so the first and last
    // entries tell whether the progress was opened first and closed last.
    void ShowProgress() override { progress.push_back(-1); }
    void SetProgressPos(int n) override { progress.push_back(n); }
    void HideProgress() override { progress.push_back(-2); }

    std::unique_ptr<CTavixDoc> created;
    std::vector<int> progress;
};

// The merge options as typed into the dialog; several ticks 1783.
struct Typed {
    // The copies and skips count only when several is set. With it off, {false, 3, 2, 1} still
    // merges one label per record.
    bool several = false;
    int copies = 1, skipBetween = 0, skipBefore = 0;
    bool down = false;
    bool rectoVerso = false;
};

struct MergeNew {
    // A document whose first page is a columns x rows label sheet holding
    // one mark in its first label, merged with n records.
    MergeNew(int columns, int rows, int records) : m_columns(columns), m_rows(rows)
    {
        CPage* page = doc.InsertPage(-2, nullptr);
        doc.GoToPage(0);
        if (columns * rows > 1)
            page->ApplyGrid(kStep, kStep, kStep, kStep, 0, 0, 0, 0, columns, rows, -1, 2);
        page->SetName("Etiquettes");
        // The mark stands 1 mm inside its label, not on the edge, so that the division in Sheets()
        // falls clearly within that label.
        Place(*page, new Mark("M"), page->m_ptPosition.x + kMm, page->m_ptPosition.y + kMm);
        // The unique_ptr gives the source up to the document, which holds it from here on. The
        // member source is a second pointer to the same object and must not be deleted.
        source = document_test::Records(scene, records).release();
        doc.m_pMergeSource = source;
        doc.m_nMergeFields = 1;
        // Starts on record 2 where there is one, so that a merge which came back to record 1 would
        // be noticed.
        source->GoToRecord(std::min(2, records));
    }
    // Runs the command, answering the dialog (cancel: Annuler).
    void Merge(const Typed& t, bool cancel = false)
    {
        // The answers must be set up before the command is sent, because the command does not
        // return until the dialog has closed. The options are captured by value for the same
        // reason of timing.
        pavo_test::WhenModal([t, cancel] {
            using namespace pavo_test;
            // Read before anything is ticked or typed, so this is the number the dialog itself
            // proposed.
            shownCopies = ModalControl(DF::IDC_COPIES)->property("text").toInt();
            if (t.several)
                ClickModal(DF::IDC_SEVERAL);
            TypeAndLeave(DF::IDC_COPIES, std::to_string(t.copies).c_str());
            TypeAndLeave(DF::IDC_BETWEEN, std::to_string(t.skipBetween).c_str());
            TypeAndLeave(DF::IDC_BEFORE, std::to_string(t.skipBefore).c_str());
            if (t.down)
                ClickModal(DF::IDC_DOWN);
            if (t.rectoVerso)
                ClickModal(DF::IDC_RECTO_VERSO);
            ClickModal(cancel ? IDCANCEL : IDOK);
        });
        doc.OnCmdMsg(ID_MERGE_TO_NEW_DOCUMENT, CN_COMMAND, 0);
    }
    // Each page of the new document: the record of each part, row by row,
    // '.' for an empty part ("1 1 . 2").
    std::vector<std::string> Sheets() const
    {
        // Stays empty when no document was made. Otherwise each page starts as a row of dots, and
        // the marks found on it write their record number over them.
        std::vector<std::string> out;
        CTavixDoc* pNew = frame.created.get();
        for (int n = 0; pNew && n < pNew->GetPageCount(); ++n) {
            CPage* page = pNew->GetPage(n);
            std::vector<std::string> parts(m_columns * m_rows, ".");
            for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
                CDraw* p = page->GetNextChild(&pos);
                POINT at{};
                page->GetDirectChildOffset(&at, p);
                // Whole-number division drops the 1 mm inset: a mark 51 mm from the page's corner
                // gives 51 / 50 = column 1. With two columns, column 1 of row 1 is index 1 * 2 + 1
                // = 3.
                const int column = (at.x - page->m_ptPosition.x) / kStep;
                const int row = (at.y - page->m_ptPosition.y) / kStep;
                const int index = row * m_columns + column;
                // A child outside the grid is passed over. The cast is unchecked, so these test
                // documents may hold no other kind of object than Mark.
                if (index >= 0 && index < int(parts.size()))
                    parts[index] = std::to_string(static_cast<Mark*>(p)->m_record);
            }
            std::string line;
            for (const std::string& part : parts)
                line += (line.empty() ? "" : " ") + part;
            out.push_back(line);
        }
        return out;
    }

    // Static because the dialog callback captures only the options and not this object. Each merge
    // whose dialog opens writes it anew.
    static inline int shownCopies = 0;
    NoPrinterApp app;
    merge_test::MergeScene scene;
    NewDocFrame frame;
    CTavixDoc doc;
    CMergeDataSource* source = nullptr;
    int m_columns, m_rows;
};

} // namespace

TEST(MergeNewDocument, SheetsFollowCopiesSkipsOrderAndTheSelectedRecords)
{
    // The first case traced: before 3 leaves three labels empty, copies 2 gives 1 1, and between 1
    // leaves one empty before the next record. The run . . . 1 1 . 2 2 . 3 3 is then cut into
    // sheets of four labels.
    struct Case {
        const char* name;
        int columns, rows, records;
        Typed typed;
        // Always read row by row, whatever the filling order. Five records down a sheet of 2 x 3
        // labels fill the first column with 1 2 3 and the second with 4 5, which reads "1 4 2 5 3
        // .".
        std::vector<std::string> sheets;
        // The dialog proposes one copy for each label of the sheet, columns times rows: 2 x 5
        // gives 10.
        int presetCopies;
    } cases[] = {
        {"copies 2, between 1, before 3", 2, 2, 3, {true, 2, 1, 3},
         {". . . 1", "1 . 2 2", ". 3 3 ."}, 4},
        {"copies preset to the labels", 2, 5, 3, {true, 10},
         {"1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2", "3 3 3 3 3 3 3 3 3 3"}, 10},
        {"down the columns", 2, 3, 5, {true, 1, 0, 0, true}, {"1 4 2 5 3 ."}, 6},
        {"before past the labels", 2, 2, 2, {true, 1, 0, 9}, {". . . 1", "2 . . ."}, 4},
        {"repetition ignored unticked", 2, 2, 5, {false, 3, 2, 1}, {"1 2 3 4", "5 . . ."}, 4},
        // No sheet: the new document keeps the empty page it started with.
        {"no selected record", 2, 2, 0, {}, {". . . ."}, 4},
    };
    // The case with 9 skipped labels on a sheet of 4 shows the limit: the skip stops at 3, so
    // record 1 still takes the last label and no blank sheet comes first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is made with at least one record. The case with none then clears that
        // record's selection, which is not the same as an empty table.
        MergeNew m(c.columns, c.rows, std::max(c.records, 1));
        if (c.records == 0) {
            std::fill(m.source->m_pSelection, m.source->m_pSelection + m.source->m_nRecords, 0);
            m.source->m_nSelected = 0;
        }
        m.Merge(c.typed);
        EXPECT_EQ(MergeNew::shownCopies, c.presetCopies);
        ASSERT_TRUE(m.frame.created);
        EXPECT_EQ(m.Sheets(), c.sheets);
        // The source is back where it was, in value mode on record 2.
        EXPECT_EQ(m.source->m_nDisplayMode, 2);
        EXPECT_EQ(m.source->m_nCurrent, std::min(2, std::max(c.records, 1)));
        EXPECT_EQ(m.frame.progress.front(), -1);
        EXPECT_EQ(m.frame.progress.back(), -2);
    }
}

TEST(MergeNewDocument, TitlesMasterPageEmptyPagesAndCancel)
{
    MergeNew m(1, 1, 2);
    // A cancelled dialog makes nothing.
    m.Merge({}, true);
    EXPECT_FALSE(m.frame.created);

    // The title is given while the document counts as unmodified, and the flag set afterwards adds
    // the " *" that the check further down expects.
    m.doc.SetModifiedFlag(FALSE);
    m.doc.SetTitle("labels.qvs");
    m.doc.SetModifiedFlag(TRUE);
    // A page without objects yields no sheet, so two records and the master make three pages, not
    // five.
    CPage* empty = m.doc.InsertPage(-2, nullptr);
    CPage* master = m.doc.InsertPage(-2, nullptr);
    Place(*master, new Mark("Fond"), master->m_ptPosition.x, master->m_ptPosition.y);
    // The "@MASTER" ending of the name makes this page the master, which the next check confirms.
    // Page 2 is the third page, after the labels and the empty one.
    m.doc.SetPageName(2, "Fond@MASTER");
    ASSERT_EQ(m.doc.m_pMasterPage, master);
    (void)empty;
    m.source->ShowFieldMarkers();
    m.Merge({});
    ASSERT_TRUE(m.frame.created);
    CTavixDoc& made = *m.frame.created;
    // The addition goes before the extension, and the source's " *" is not carried over. A title
    // without an extension simply gets it at the end, as with plain below.
    EXPECT_EQ(made.GetTitle(), CString("labels - MailMerging.qvs"));
    EXPECT_EQ(m.doc.GetTitle(), CString("labels.qvs *")); // the source keeps its mark
    // One sheet per record, then the master, marked, last.
    ASSERT_EQ(made.GetPageCount(), 3);
    EXPECT_EQ(CString(made.GetPageName(0)), CString("Etiquettes - 1"));
    EXPECT_EQ(CString(made.GetPageName(1)), CString("Etiquettes - 2"));
    EXPECT_EQ(made.m_pMasterPage, made.GetPage(2));
    // The master's mark still holds 0, the value it was built with: the master is taken over once
    // and no record is applied to it.
    EXPECT_EQ(m.Sheets(), std::vector<std::string>({"1", "2", "0"}));
    // Back in marker mode, as it was.
    EXPECT_EQ(m.source->m_nDisplayMode, 1);

    MergeNew plain(1, 1, 1);
    plain.doc.SetTitle("labels");
    plain.Merge({});
    ASSERT_TRUE(plain.frame.created);
    EXPECT_EQ(plain.frame.created->GetTitle(), CString("labels - MailMerging"));
}

TEST(MergeNewDocument, DoubleSidedGivesFrontAndBackOfEachSelectedRecord)
{
    MergeNew m(1, 1, 5);
    CPage* back = m.doc.InsertPage(-2, nullptr);
    back->SetName("Verso");
    Place(*back, new Mark("V"), back->m_ptPosition.x + kMm, back->m_ptPosition.y + kMm);
    std::fill(m.source->m_pSelection, m.source->m_pSelection + m.source->m_nRecords, 0);
    // Indexes 1 and 3 are records 2 and 4, and the count is set to match the two flags.
    m.source->m_pSelection[1] = m.source->m_pSelection[3] = 1;
    m.source->m_nSelected = 2;
    Typed t;
    t.rectoVerso = true;
    m.Merge(t);
    ASSERT_TRUE(m.frame.created);
    EXPECT_EQ(m.Sheets(), std::vector<std::string>({"2", "2", "4", "4"}));
    CTavixDoc& made = *m.frame.created;
    ASSERT_EQ(made.GetPageCount(), 4);
    // The number in the name counts the sheets made and not the records: record 2 is the first one
    // merged, so its front and its back both end in 1.
    EXPECT_EQ(CString(made.GetPageName(0)), CString("Etiquettes - 1"));
    EXPECT_EQ(CString(made.GetPageName(1)), CString("Verso - 1"));
}
