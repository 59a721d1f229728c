// Typing into a text frame through the view's key events: the frame a
// letter key creates, characters, caret keys with Shift, select all.
#include "document/CAppClipboard.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxCommandIds.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using view_test::ViewScene;

// Sends Qt key events to the view's window and follows them into the frame's story, the undo
// stack, the clipboard and the picture on screen. On an empty page a letter key brings up a
// question, so a CMessageBoxScript with the answer must exist before the key is sent. After a yes
// the new frame is the view's single selection, which is how EditedFrame finds it, and the keys
// that follow go into its text. The caret is removed before pictures are compared.
CTextRect* EditedFrame(ViewScene& s) { return AsTextFrame(s.view.GetSingleSelection()); }


TEST(TextTypingView, ALetterAnsweredOuiCreatesAFrameThatTakesTheKeys)
{
    ViewScene s;
    {
        // The inner block ends this script before the one answering yes begins, so the two never
        // overlap.
        CMessageBoxScript boxes{IDNO};
        QTest::keyClick(s.Window(), Qt::Key_A);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(s.Page()->GetChildCount(), 0);
    }
    // Black text, so that typing changes the pictures compared further down.
    s.app.m_defaults.m_textColor = RGB(0, 0, 0);
    CMessageBoxScript boxes{IDYES};
    QTest::keyClick(s.Window(), Qt::Key_A);
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    EXPECT_EQ(s.Tasks().GetCount(), 2) << "the frame, then the letter typed";
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Frappe");
    CTextRect* frame = EditedFrame(s);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(s.view.GetMouseState(), CTavixView::kMouseEditingText);
    EXPECT_EQ(s.app.m_mode, EditMode::TextBlock);
    const CSize page = s.Page()->GetPageSize();
    // Half the page's size, set a quarter in, centres the frame: on a page 200 wide it runs from
    // 50 to 150.
    EXPECT_EQ(frame->Rect().Width(), page.cx / 2);
    EXPECT_EQ(frame->Rect().Height(), page.cy / 2);
    POINT at{};
    // The frame's rectangle is relative to its offset on the page, so both are added before
    // comparing with the sheet's origin.
    s.Page()->GetChildOffset(&at, frame);
    const CPoint sheet = s.Page()->GetSheetOrigin();
    EXPECT_EQ(at.x + frame->Rect().left, sheet.x + page.cx / 4) << "a quarter in from the page's origin";
    EXPECT_EQ(at.y + frame->Rect().top, sheet.y + page.cy / 4);

    CString text;
    // Called with 1, GetText leaves out the story's last paragraph end: "a" and not "a\r".
    frame->GetText(text, 1);
    EXPECT_STREQ(text, "a") << "the letter goes into the new frame";
    view_test::Command(s, ID_EDIT_SELECT_ALL);
    EXPECT_TRUE(frame->HasSelection()) << "select all takes the frame's text";
    EXPECT_TRUE(view_test::Update(s, ID_EDIT_COPY).m_bEnabled);
    // Deletes the selected "a" but leaves the frame in editing, so the next keys still go into it.
    QTest::keyClick(s.Window(), Qt::Key_Delete);
    EXPECT_FALSE(view_test::Update(s, ID_EDIT_COPY).m_bEnabled) << "nothing selected: no Copy";
    const QImage empty = s.Screen();
    view_test::TypeKeys(s, QString::fromUtf8("Élève été"));
    frame->GetText(text, 1);
    // The story holds one byte per character: É is C9, è is E8 and é is E9.
    EXPECT_STREQ(text, "\xC9l\xE8ve \xE9t\xE9");
    EXPECT_NE(s.Screen(), empty) << "the text shows";
    EXPECT_TRUE(s.ShowsAsRepainted());

    frame->RemoveCaret(); // the blinking caret out of the comparison
    const QImage typed = s.Screen();
    // The text stands on one line with the caret at its end, so Shift+Home selects all of it and
    // the Delete below empties the frame.
    QTest::keyClick(s.Window(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(frame->HasSelection());
    frame->RemoveCaret();
    EXPECT_NE(s.Screen(), typed) << "the band over the text shows";
    EXPECT_TRUE(s.ShowsAsRepainted());
    QTest::keyClick(s.Window(), Qt::Key_Delete);
    frame->GetText(text, 1);
    EXPECT_STREQ(text, "");

    view_test::TypeKeys(s, "Un");
    QTest::keyClick(s.Window(), Qt::Key_Return);
    view_test::TypeKeys(s, "deux");
    frame->GetText(text, 1);
    EXPECT_STREQ(text, "Un\rdeux");
    // Shift+Return puts a line break inside the paragraph, Backspace removes it again, and
    // Ctrl+Shift+Space types a no-break space.
    QTest::keyClick(s.Window(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(s.Window(), Qt::Key_Backspace);
    QTest::keyClick(s.Window(), Qt::Key_Space, Qt::ShiftModifier | Qt::ControlModifier);
    const CNewBlock& story = *frame->GetStory();
    // 4 letters of "deux", the no-break space and the paragraph end make 6; a line break left
    // behind would make 7.
    EXPECT_EQ(story.m_paragraphs[1]->m_length, 6u) << "no-break space typed after Backspace took the line break";

    // Copy while editing takes the selected characters, not the frame.
    view_test::Command(s, ID_EDIT_SELECT_ALL);
    view_test::Command(s, ID_EDIT_COPY);
    CString copied;
    ASSERT_TRUE(AppClipboard().GetClipboardText(&copied));
    EXPECT_STREQ(copied, "Un\rdeux\xA0");
    EXPECT_EQ(AppClipboard().GetCopiedObjectRect(nullptr), 0) << "no object copied";
    frame->RemoveCaret();
}

TEST(TextTypingView, TabOverASelectionStepsTheParagraphsIndent)
{
    // Three paragraphs at 1.5 steps: Tab to 2 steps, Shift+Tab to 1, and
    // Shift+Tab at 0 changes nothing; each change is one undo step.
    ViewScene s;
    CMessageBoxScript boxes{IDYES};
    QTest::keyClick(s.Window(), Qt::Key_U);
    CTextRect* frame = EditedFrame(s);
    ASSERT_NE(frame, nullptr);
    QTest::keyClick(s.Window(), Qt::Key_Return);
    view_test::TypeKeys(s, "deux");
    QTest::keyClick(s.Window(), Qt::Key_Return);
    view_test::TypeKeys(s, "trois");
    CNewBlock& story = *frame->GetBlock();
    // One step is the paragraph's own default tab when it has one, otherwise the tab size from the
    // settings.
    const int step = story.m_paragraphs[0]->m_parAttr.m_defaultTab > 0 ? story.m_paragraphs[0]->m_parAttr.m_defaultTab
                                                                        : CParAttr::SettingsTabSize();
    // Written straight into the paragraphs, so no undo step is added. With a step of 100 each
    // indent starts at 150, between two stops.
    for (unsigned p = 0; p < 3; ++p)
        story.m_paragraphs[p]->m_parAttr.m_leftIndent = step * 3 / 2;
    view_test::Command(s, ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(frame->HasSelection());
    auto indents = [&] {
        std::vector<int> v;
        for (unsigned p = 0; p < 3; ++p)
            v.push_back(story.m_paragraphs[p]->m_parAttr.m_leftIndent);
        return v;
    };
    // Counted after the typing, so that only the indent changes add to it.
    const int tasks = s.Tasks().GetCount();
    QTest::keyClick(s.Window(), Qt::Key_Tab);
    // Tab goes to the next whole step, not one step further: 150 becomes 200, not 250. Shift+Tab
    // then gives 100 and 0.
    EXPECT_EQ(indents(), std::vector<int>(3, 2 * step));
    QTest::keyClick(s.Window(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(indents(), std::vector<int>(3, step));
    QTest::keyClick(s.Window(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(s.Window(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(indents(), std::vector<int>(3, 0));
    // Four key presses but three steps: the last Shift+Tab found the indents at 0 already.
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 3) << "nothing below 0";
    CString text;
    frame->GetText(text, 1);
    EXPECT_STREQ(text, "u\rdeux\rtrois") << "no tab typed";
    // Takes back the change from one step to 0. Had the press at 0 added a step of its own, this
    // undo would leave the indents at 0.
    s.doc.m_taskStack.Undo();
    EXPECT_EQ(indents(), std::vector<int>(3, step));
    frame->RemoveCaret();
}

} // namespace
