// The view's mouse-state stack and the gestures the dispatch ends itself:
// placements cancelled by a mode change, the mask move, the size box; the
// spacing previews of a selected text.
#include "graphictext/CTTBlock.h"
#include "platform/win/WinInput.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/view/MouseScene.h"
#include "text/CTextDraw.h"
#include "undo/CDynamicTextTaskSpacing.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {

class CaretText : public CTextDraw {
public:
    explicit CaretText(CRect rc) { m_rect = rc; }
    void RecalcBounds(int, int, int) override {}
    int GetTextKind() override { return 1; }
    void SetEditState(int mode) override { editMode = mode; }
    void ShowCaret() override { ++caretShown; }
    int editMode = 0;
    int caretShown = 0;
};

// A text object placed on the page and selected.
CaretText* PlaceSelectedText(MouseScene& s)
{
    auto* text = new CaretText(CRect(0, 0, 3000000, 1000000));
    const POINT at{8000000, 9000000};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, text, TRUE);
    text->SetParent(s.Page());
    return text;
}

// Graphic text placed on the page and selected.
CTTBlock* PlaceSelectedBlock(MouseScene& s)
{
    CTTBlock* block = graphictext_test::MakeBlock("Texte").release();
    const POINT at{8000000, 9000000};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, block, TRUE);
    block->SetParent(s.Page());
    return block;
}

std::vector<int> Stack(const CTavixView& view)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < view.m_mouseStates.GetSize(); ++i)
        out.push_back(view.m_mouseStates.GetAt(i));
    return out;
}

} // namespace

TEST(MouseStates, ThePopOfTheLastStateResetsAndABatchUpdateFreezesTheStack)
{
    MouseScene s;
    s.view.ResetMouseStates();
    s.view.PopMouseState();
    EXPECT_EQ(Stack(s.view), (std::vector<int>{MS_IDLE}));
    // At depth one a pop resets: the stack never empties.
    s.view.PopMouseState();
    EXPECT_EQ(Stack(s.view), (std::vector<int>{MS_IDLE, MS_IDLE}));

    s.view.SetMouseState(MS_ROTATE_IDLE);
    s.app.m_nBatchUpdate = 1;
    s.view.PushMouseState();
    s.view.PopMouseState();
    s.view.ResetMouseStates();
    s.view.SetMouseState(MS_SEL_PRESSED); // element 0 still changes
    EXPECT_EQ(Stack(s.view), (std::vector<int>{MS_SEL_PRESSED, MS_IDLE}));
    s.app.m_nBatchUpdate = 0;
    s.view.PushMouseState();
    EXPECT_EQ(Stack(s.view), (std::vector<int>{MS_SEL_PRESSED, MS_SEL_PRESSED, MS_IDLE}));
}

TEST(MouseStates, APopBackIntoTextEditingRestartsTheCaretOnlyForAText)
{
    MouseScene s;
    CaretText* text = PlaceSelectedText(s);
    s.view.SetMouseState(MS_TEXT_EDITING);
    s.view.PushMouseState();
    s.view.SetMouseState(MS_PLACE_CLONE);
    s.view.PopMouseState();
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    EXPECT_EQ(text->editMode, 1);
    EXPECT_EQ(text->caretShown, 1);

    // A box holds no text: nothing to restart.
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.Page()->AddToSelection(s.AddBox(s.P(1000000, 1000000), CSize(1000000, 1000000)), 0);
    s.view.PushMouseState();
    s.view.SetMouseState(MS_PLACE_CLONE);
    s.view.PopMouseState();
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    EXPECT_EQ(text->caretShown, 1);
}

TEST(MouseStates, CancellingAPastePlacementLeavesTheClipboardAlone)
{
    MouseScene s;
    QGuiApplication::clipboard()->setText(QStringLiteral("données d'un autre programme"));
    s.view.SetMouseState(MS_IDLE);
    s.view.m_mouseStates.InsertAt(0, MS_PLACE_PASTE);
    s.view.EndCurrentEdits(EditMode::Selection, TRUE);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(s.view.m_mouseStates.GetSize(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("données d'un autre programme"));

    // A placed object that never reached the page goes with the placement.
    s.view.StartPlacingObject(new view_test::Box(CRect(0, 0, 10, 10)));
    s.view.SetMouseState(MS_PLACE_OBJECT);
    s.view.EndCurrentEdits(EditMode::Selection, TRUE);
    EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
}

TEST(MouseStates, AMaskMoveWithShiftFollowsTheLargerMovementAndAPressEndsIt)
{
    MouseScene s;
    CDraw* box = s.AddBox(s.P(8000000, 9000000), CSize(2000000, 1000000));
    s.Page()->AddToSelection(box, 0);
    const CPoint start = s.Page()->m_ptSelectionOffset;
    s.view.m_mouseStates.InsertAt(0, MS_MASK_MOVING);
    s.view.m_ptLastDown = CPoint(100, 100);
    s.view.OnMouseMove(MK_SHIFT, CPoint(130, 110));
    const CPoint moved = s.Page()->m_ptSelectionOffset;
    EXPECT_GT(moved.x, start.x);
    EXPECT_EQ(moved.y, start.y);
    EXPECT_EQ(s.Offset(box), moved);
    s.view.OnLButtonDown(MK_LBUTTON, CPoint(130, 110));
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_TRUE(s.Selected().empty());
}

TEST(MouseStates, WhileTheSizeBoxHoldsTheMouseAPressDoesNothingAndTheReleaseFreesIt)
{
    MouseScene s;
    s.view.m_ignoreMouse = 1;
    s.view.OnLButtonDown(MK_LBUTTON, CPoint(10, 10));
    EXPECT_EQ(s.view.m_ptLastDown, CPoint(-1, -1));
    s.view.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(s.view.m_ignoreMouse, 0);
}

TEST(TextSpacing, EachPreviewReplacesThePreviousOneAsASingleStep)
{
    MouseScene s;
    CTTBlock* text = PlaceSelectedBlock(s);
    int first[4] = {};
    text->GetSpacing(&first[0], &first[1], &first[2], &first[3]);

    s.view.ApplyTextSpacing(10, 20, 30, 40, FALSE);
    s.view.ApplyTextSpacing(11, 21, 31, 41, TRUE);
    s.view.ApplyTextSpacing(12, 22, 32, 42, TRUE);
    ASSERT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Espacements");
    auto* task = dynamic_cast<CDynamicTextTaskSpacing*>(s.Tasks().GetLastDoneTask());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetBlock(), text);
    int spacing[4] = {};
    text->GetSpacing(&spacing[0], &spacing[1], &spacing[2], &spacing[3]);
    EXPECT_EQ(spacing[0], 12);
    EXPECT_EQ(spacing[3], 42);
    // The task holds the values it took away: an undo gives back the first ones.
    EXPECT_EQ(task->GetParagraphSpacing(), first[0]);
    s.Tasks().Undo();
    text->GetSpacing(&spacing[0], &spacing[1], &spacing[2], &spacing[3]);
    EXPECT_EQ(spacing[0], first[0]);
    EXPECT_EQ(spacing[3], first[3]);
    s.Tasks().Redo();
    EXPECT_EQ(s.app.m_nBatchUpdate, 0);

    // Nothing to space without a selected text.
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.view.ApplyTextSpacing(1, 2, 3, 4, FALSE);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
}

TEST(MouseStates, AGestureBegunBeforeTheFocusComesBackOutlivesTheFocusPair)
{
    MouseScene s;
    s.view.ResetMouseStates();
    // The usual pair: the state at the focus loss comes back.
    s.view.SetMouseState(MS_ROTATE_IDLE);
    s.view.SendMessage(WM_KILLFOCUS, 0, 0);
    s.view.SetMouseState(MS_IDLE);
    s.view.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(Stack(s.view), (std::vector<int>{MS_ROTATE_IDLE, MS_IDLE}));

    // A placement started as a dialog closes, before the window system
    // gives the focus back: the focus gain keeps it, and its end returns
    // to the state before the dialog.
    s.view.SetMouseState(MS_IDLE);
    s.view.SendMessage(WM_KILLFOCUS, 0, 0);
    s.view.PushMouseState();
    s.view.SetMouseState(MS_PLACE_OBJECT);
    s.view.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_OBJECT);
    s.view.PopMouseState();
    EXPECT_EQ(Stack(s.view), (std::vector<int>{MS_IDLE, MS_IDLE}));
}
