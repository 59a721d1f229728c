// A table cannot grow past what a document file holds (a cell more than
// five metres, or a corner more than ten metres away, is refused by the
// reader): every change that would make it so, however it grows the table,
// is refused with a message naming it and leaves the table, the history and
// the modified mark as they were; a save of a document already holding such
// an object is refused and leaves the old file.
#include "document/StorageLimits.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/common/TestUtil.h"
#include "tests/tables/TableFixtures.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTableauTasks.h"
#include "undo/CTransformObjectTask.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

using namespace undo_test;

namespace {

constexpr int kCm = 1000000;

// Two rows of 4.5 m: within what a file holds, and a little more is not.
CTableau* PutTallTable(UndoHarness& h)
{
    auto table = table_test::Table(2, 2, 0, CRect(0, 0, 4 * kCm, 900 * kCm));
    auto* placed = static_cast<CTableau*>(document_test::Place(*h.Page(1), table.release(), 1000, 1000));
    h.Select({placed});
    return placed;
}

CTableau* TableOf(UndoHarness& h)
{
    CPage* page = h.Page(1);
    POSITION pos = page->GetFirstChildPosition(nullptr);
    return dynamic_cast<CTableau*>(page->GetNextChild(&pos));
}

std::string State(CTableau& t)
{
    std::ostringstream os;
    CRect rc;
    t.GetRect(&rc);
    os << t.GetRowCount() << "x" << t.GetColumnCount() << " spacing " << t.GetCellSpacing() << " rect " << rc.left
       << "," << rc.top << "," << rc.right << "," << rc.bottom << " heights";
    for (int v : table_test::Heights(t))
        os << " " << v;
    os << " widths";
    for (int v : table_test::Widths(t))
        os << " " << v;
    return os.str();
}

struct GrowingCase {
    const char* name;
    std::function<void(UndoHarness&, CTableau&)> setUp; // may be empty
    std::function<CTask*(UndoHarness&, CTableau&)> make;
};

std::string CaseName(const ::testing::TestParamInfo<GrowingCase>& info) { return info.param.name; }

const GrowingCase kGrowingCases[] = {
    {"RowsAdded", {}, [](UndoHarness& h, CTableau&) -> CTask* { return new CTableauTaskAddRowCol(&h.m_doc, 1, 0); }},
    {"RowInserted", {},
     [](UndoHarness& h, CTableau& t) -> CTask* { return new CTableauTaskInsRowCol(&h.m_doc, &t, 1, FALSE, FALSE); }},
    {"RowBorderDragged", [](UndoHarness&, CTableau& t) { t.SetSelection(0, 1); },
     [](UndoHarness& h, CTableau& t) -> CTask* { return new CTableauTaskChangeSize(&h.m_doc, &t, 100 * kCm, FALSE); }},
    {"RowHeightTyped", {},
     [](UndoHarness& h, CTableau& t) -> CTask* {
         return new CTableauTaskChangeWidthRowCol(&h.m_doc, &t, TRUE, 1, 600 * kCm, FALSE, FALSE);
     }},
    {"CellSpacing", {},
     [](UndoHarness& h, CTableau& t) -> CTask* {
         return new CTableauTaskChangeCellSpacing(&h.m_doc, &t, 150 * kCm, -1);
     }},
    {"ColumnsFittedToALongText",
     [](UndoHarness&, CTableau& t) { t.FindCell(0, 0)->SetText(CString('m', 4000)); },
     [](UndoHarness& h, CTableau& t) -> CTask* {
         return new CTableauTaskChangeWidthRowCol(&h.m_doc, &t, FALSE, -1, -2, FALSE, TRUE);
     }},
    {"Scaled", {},
     [](UndoHarness& h, CTableau&) -> CTask* {
         TransformRequest r;
         r.kind = 6;
         r.value1 = 1.3;
         r.value2 = 1.3;
         r.firstColor[0] = -1;
         return new CTransformObjectTask(&h.m_doc, r);
     }},
    // A table that fits itself to its texts: larger letters widen it.
    {"LargerTextOfAFittingTable",
     [](UndoHarness&, CTableau& t) {
         t.m_nAutoFit = 1;
         t.FindCell(0, 0)->SetText(CString('m', 300));
     },
     [](UndoHarness& h, CTableau& t) -> CTask* {
         auto* multi = new CMultiTask(&h.m_doc);
         TextSettings settings;
         settings.mask = CChangeStaticTextSettingsTask::kSize;
         settings.size = 400;
         for (int r = 0; r < t.GetRowCount(); ++r)
             for (int c = 0; c < t.GetColumnCount(); ++c)
                 multi->AddAndDo(new CChangeStaticTextSettingsTask(&h.m_doc, t.FindCell(r, c), settings));
         AddTableAutoFit(*multi, &h.m_doc, &t);
         return multi;
     }},
};

class TableSizeLimit : public UndoHarness, public ::testing::WithParamInterface<GrowingCase> {};

} // namespace

TEST_P(TableSizeLimit, GrowingPastTheFileLimitIsRefusedWithAMessage)
{
    CTableau* table = PutTallTable(*this);
    if (GetParam().setUp)
        GetParam().setUp(*this, *table);
    ASSERT_TRUE(table->CellsCanBeStored());
    const std::string before = State(*table);
    m_doc.SetModifiedFlag(FALSE);
    const int tasks = m_stack.GetCount();
    CMessageBoxScript boxes;
    EXPECT_THROW(m_stack.AddTask(GetParam().make(*this, *table)), CUserException);
    ASSERT_EQ(TableOf(*this), table);
    EXPECT_TRUE(table->CellsCanBeStored());
    EXPECT_EQ(State(*table), before);
    EXPECT_EQ(m_stack.GetCount(), tasks);
    EXPECT_FALSE(m_doc.IsModified());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Boxes()[0].text.Find(CString::FromUtf8("« Tableau » (page « ")), -1) << boxes.Boxes()[0].text.GetString();
    EXPECT_NE(boxes.Boxes()[0].text.Find(CString::FromUtf8("dix mètres")), -1) << boxes.Boxes()[0].text.GetString();
}

INSTANTIATE_TEST_SUITE_P(Operations, TableSizeLimit, ::testing::ValuesIn(kGrowingCases), CaseName);

// The same operations within the limit go through: the refusal is the
// limit's, not the operation's.
TEST_F(UndoHarness, TableGrowingWithinTheLimitIsAccepted)
{
    auto table = table_test::Table(2, 2, 0, CRect(0, 0, 4 * kCm, 4 * kCm));
    auto* placed = static_cast<CTableau*>(document_test::Place(*Page(1), table.release(), 1000, 1000));
    Select({placed});
    CMessageBoxScript boxes;
    m_stack.AddTask(new CTableauTaskAddRowCol(&m_doc, 1, 0));
    m_stack.AddTask(new CTableauTaskChangeCellSpacing(&m_doc, placed, kCm, -1));
    EXPECT_EQ(placed->GetRowCount(), 3);
    EXPECT_EQ(placed->GetCellSpacing(), kCm);
    EXPECT_EQ(boxes.Count(), 0);
}

// However an object became too large, the save names it and keeps the file.
TEST_F(UndoHarness, SaveOfATooLargeObjectIsRefusedAndKeepsTheFile)
{
    pavo_test::ScratchDir dir;
    const CString path = CString::FromQString(dir.file("plan.qvs"));
    m_app.app.m_defaults.m_saveThumbnail = 0;
    CTableau* table = PutTallTable(*this);
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    QFile saved(path.ToQString());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray old = saved.readAll();
    saved.close();
    // Grown behind the tasks' back, as a fault elsewhere could.
    table->FitRowHeight(1, 700 * kCm, FALSE);
    table->SetCellSpacing(table->GetCellSpacing());
    ASSERT_TRUE(FindOversizedObject(m_doc));
    CMessageBoxScript boxes;
    EXPECT_FALSE(m_doc.OnSaveDocument(path));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Boxes()[0].text.Find(CString::FromUtf8("« Tableau » (page « ")), -1) << boxes.Boxes()[0].text.GetString();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), old);
}
