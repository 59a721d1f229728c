// The change of paper of the current page: one undo step that may add a
// page for a product's back, or, for a custom sheet, drop the page's
// background picture with its old grid.
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"
#include "undo/CChangeBackgroundTask.h"
#include "tests/common/TestUtil.h"
#include "tests/undo/UndoHarness.h"
#include "tests/common/QuietUserServices.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using ChangePaper = UndoHarness;

// A two-sided catalogue paper: a front and a back picture of their own.
PaperChoice TwoSided()
{
    PaperChoice choice;
    choice.productId = 8;
    for (CPaperInfo* side : {&choice.front, &choice.back}) {
        side->m_strReference = "DE5678";
        side->m_nTwoSided = 1;
        side->m_nWidth = 210;
        side->m_nHeight = 297;
    }
    choice.front.m_strPicture = "_DE5678R.PNG";
    choice.back.m_strPicture = "_DE5678V.PNG";
    return choice;
}

// What the user's choice gives, once.
class ChoiceServices : public QuietUserServices {
public:
    explicit ChoiceServices(PaperChoice choice) : m_choice(std::move(choice)) {}
    BOOL ChoosePaper(PaperChoice& choice) override
    {
        if (!m_bAnswer)
            return FALSE;
        choice = m_choice;
        return TRUE;
    }
    PaperChoice m_choice;
    BOOL m_bAnswer = TRUE;
};

// Undo gives back the state before act, redo the state after it, twice.
void ExpectOneStep(ChangePaper& h, std::function<void()> act, int& done)
{
    const Snapshot before = h.Snap();
    const int count = h.m_stack.GetDoneCount();
    act();
    done = h.m_stack.GetDoneCount() - count;
    const Snapshot after = h.Snap();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        h.m_stack.Undo();
        EXPECT_EQ(h.Snap(), before);
        h.m_stack.Redo();
        EXPECT_EQ(h.Snap(), after);
    }
}

// Runs the command as the menu does, with the user's choice.
void RunCommand(CTavixDoc& doc, ChoiceServices& services)
{
    SetUserServices(&services);
    doc.OnChangePaper();
    SetUserServices(nullptr);
}

} // namespace

// The last page on a two-sided paper: a page is added for the back; one
// undo gives the three pages back as they were.
TEST_F(ChangePaper, TheLastPageOnATwoSidedPaperAddsAPageForItsBack)
{
    Show(3);
    ChoiceServices services(TwoSided());
    services.m_bAnswer = FALSE;
    RunCommand(m_doc, services);
    EXPECT_EQ(m_stack.GetDoneCount(), 0); // cancelled: nothing

    services.m_bAnswer = TRUE;
    int steps = 0;
    ExpectOneStep(*this, [&] { RunCommand(m_doc, services); }, steps);
    EXPECT_EQ(steps, 1);
    ASSERT_EQ(m_doc.GetPageCount(), 4);
    EXPECT_EQ(Page(3)->m_strPaperPicture, CString("_DE5678R.PNG"));
    EXPECT_EQ(Page(4)->m_strPaperPicture, CString("_DE5678V.PNG"));
    EXPECT_EQ(Page(4)->GetPaperRef(), CString("DE5678"));
}

// A page followed by another puts the back on it, without a new page.
TEST_F(ChangePaper, APageFollowedByAnotherPutsTheBackOnIt)
{
    Show(1);
    PaperChoice choice = TwoSided();
    int steps = 0;
    ExpectOneStep(*this, [&] { m_doc.ChangePaper(choice); }, steps);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(m_doc.GetPageCount(), 3);
    EXPECT_EQ(Page(1)->m_strPaperPicture, CString("_DE5678R.PNG"));
    EXPECT_EQ(Page(2)->m_strPaperPicture, CString("_DE5678V.PNG"));
    EXPECT_TRUE(Page(3)->m_strPaperPicture.IsEmpty());
}

// A custom sheet on a page with a background picture: the picture goes
// with the old grid in the same undo step.
TEST_F(ChangePaper, ACustomSheetDropsTheBackgroundInTheSameStep)
{
    pavo_test::ScratchDir dir;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(dir.file("fond.png"));
    Show(2);
    m_stack.AddTask(new CChangeBackgroundTask(&m_doc, CString::FromQString(dir.file("fond.png"))));
    ASSERT_TRUE(Page(2)->m_bHasBackground);
    PaperChoice choice;
    choice.grid.m_stepX = choice.grid.m_labelWidth = 7000000;
    choice.grid.m_stepY = choice.grid.m_labelHeight = 3700000;
    choice.grid.m_columns = 3;
    choice.grid.m_rows = 8;
    ChoiceServices services(choice);
    int steps = 0;
    ExpectOneStep(*this, [&] { RunCommand(m_doc, services); }, steps);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(Page(2)->m_bHasBackground);
    EXPECT_EQ(Page(2)->m_grid.m_nRows, 8);
    m_stack.Undo();
    EXPECT_TRUE(Page(2)->m_bHasBackground);
    EXPECT_NE(Page(2)->m_grid.m_nRows, 8);
}
