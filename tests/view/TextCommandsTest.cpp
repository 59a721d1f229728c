// The view's text commands: the flow of the current text attributes between the selection, the defaults and the
// bars (bold, the size box), the character dialog, highlighting, graphic text's characteristics, lists, indents,
// the tab strip, find and replace, the select-all placeholder, insertions, counters, sums and hyperlinks.
#include "app/CTavixApp.h"
#include "app/CTavixAppServices.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinCaret.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tables/CTableau.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/labels/CNumberIndent.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CTaskStack.h"
#include "view/commands/CParagraphCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgCharSettings.h"
#include "view/dialogs/CDlgCompteur.h"
#include "view/dialogs/CDlgEditTag.h"
#include "graphictext/wordart/CTag.h"
#include "view/commands/CPropertyCommands.h"
#include "platform/afx/Utf8Text.h"
#include "view/dialogs/CDlgFindReplace.h"
#include "tables/ComputedField.h"
#include "view/dialogs/tables/CDlgSigma.h"
#include "view/dialogs/CDlgTextProperties.h"
#include "view/input/MouseStates.h"
#include "graphictext/CTTBlock.h"
#include "tests/graphictext/BlockFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <numeric>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::Update;

namespace {

// A scene whose text caret, placed by an edited frame, goes with its window.
class TextScene : public view_test::ViewScene {
public:
    // A derived destructor runs before the base class is torn down, so the caret goes while the
    // scene's window still exists.
    ~TextScene() { DestroyCaret(); }
};

// Graphic text: edited or not, with or without selected characters; what the typing format received.
// A frame of one paragraph per line of text, 6 x 3 cm, at the front of the page.
CTextRect* PlaceTextFrame(view_test::ViewScene& s, const std::string& text = "Un deux trois\r")
{
    // The rectangle is 6000000 by 3000000 for 6 x 3 cm, so one centimetre is 1000000 units and the
    // offsets given to Put place the frame 2 cm from the origin. MakeChain builds a chain, here of
    // one frame, hence the index 0.
    CTextRect* frame = MakeChain(text, 1, CRect(0, 0, 6000000, 3000000))[0];
    frame->GetBlock()->ReflowAll();
    return view_test::Put(s, frame, 2000000, 2000000);
}

// Puts the scene in the state a command meets while the user types in the frame: the frame
// selected on the page, the view in its text editing mouse state, and the frame itself being
// edited. No characters are selected by this, so a test that needs a selection calls
// SelectFrameChars afterwards, and one that needs a given caret sets m_caret.
void EditFrame(view_test::ViewScene& s, CTextRect* frame)
{
    s.Page()->SelectObject(frame, FALSE);
    s.view.SetMouseState(MS_TEXT_EDITING);
    frame->SetEditState(1);
}

// Selects characters by their offset in the story, the end being exclusive: in "Un deux trois", 3
// to 7 is "deux" and 8 to 13 is "trois". Paragraph ends count as one character.
void SelectFrameChars(CTextRect* frame, unsigned from, unsigned to)
{
    CNewBlock& story = *frame->GetBlock();
    story.SetSelection(story.MakeTextPos(from), story.MakeTextPos(to));
    // Setting the two ends and making the selection active are separate steps; both are done here
    // so that the commands see selected text.
    story.SetSelectionActive(TRUE);
}

// Returns a reference to the block's answer, so callers read the field they want at once and ask
// again after the next command.
const CCharAttr& FrameAttrAt(CTextRect* frame, unsigned n)
{
    return frame->GetBlock()->GetCharAttrAt(frame->GetBlock()->MakeTextPos(n));
}

// Types into a control of the dialog now open, so it belongs inside a WhenModal callback. The text
// is taken as UTF-8, and whatever the control held is replaced.
void TypeInModal(int id, const char* text)
{
    // The link and find boxes may be plain edits or editable combos, so both are tried. An id that
    // matches neither types nothing, and the test then shows it through its later expectations.
    if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(id)))
        edit->setText(QString::fromUtf8(text));
    else if (auto* combo = qobject_cast<QComboBox*>(ModalControl(id)); combo && combo->isEditable())
        combo->setEditText(QString::fromUtf8(text));
}

// Clicks the button instead of setting its checked state, so the dialog's own click handling runs
// as it does for the user. Check boxes and radio buttons both come through here.
void TickInModal(int id)
{
    if (auto* box = qobject_cast<QAbstractButton*>(ModalControl(id)))
        box->click();
}

} // namespace

TEST(TextCommands, BoldFollowsTheSelectionOrTheDefaultAsTheTableOfCasesSays)
{
    TextScene s;
    TextAttributes& t = s.view.m_curTextAttrs;
    // Nothing selected: the default alone flips and the button shows it.
    const int before = t.defaultBold;
    // With no object selected there is nothing to change on the page, which is why the task count
    // is still 0 below.
    Command(s, ID_TEXT_BOLD);
    EXPECT_NE(t.defaultBold, before);
    EXPECT_EQ(Update(s, ID_TEXT_BOLD).m_nCheck, t.defaultBold ? 1 : 0);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    t.defaultBold = 1;
    CTextRect fresh;
    // A frame that was never put on the page is enough here: the call gives it the attributes new
    // text starts with, and its typing format is read back directly.
    s.view.PrepareTextFrameForList(&fresh, 3000000, 1000000);
    EXPECT_EQ(fresh.GetBlock()->m_typingCharAttr.m_logFont.lfWeight, 700) << "new text starts bold";
    t.defaultBold = 0;

    // Selected frame text: one task, the default stays.
    CTextRect* frame = PlaceTextFrame(s);
    EditFrame(s, frame);
    SelectFrameChars(frame, 3, 7);
    // The toggle starts from the current bold, so it is put to 0 to make the next command turn
    // bold on, whatever the steps above left in it.
    t.bold = 0;
    Command(s, ID_TEXT_BOLD);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(t.defaultBold, 0);
    // Offset 4 lies inside the selected "deux" and offset 0 in "Un", before it, so the pair shows
    // that the change stops at the selection.
    EXPECT_EQ(FrameAttrAt(frame, 4).m_logFont.lfWeight, 700);
    EXPECT_NE(FrameAttrAt(frame, 0).m_logFont.lfWeight, 700);

    // Graphic text edited without a selection: its typing format, no undo step, the default flips.
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("Texte").release(), 1000000, 8000000);
    // Selecting the graphic text replaces the frame as the selection, so the next commands no
    // longer reach the frame.
    s.Page()->SelectObject(text, FALSE);
    text->SetEditState(1);
    t.bold = 0;
    Command(s, ID_TEXT_BOLD);
    EXPECT_EQ(text->m_lfTyping.lfWeight, 700);
    // Still the one task made for the frame: a change of the typing format alone adds none.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(t.defaultBold, 1);
    // A block selected, not edited: one undo step, the default flips again.
    text->SetEditState(0);
    // The current bold is not reset this time, so the command turns off what the previous one
    // turned on, and the default goes from 1 back to 0.
    Command(s, ID_TEXT_BOLD);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_EQ(t.defaultBold, 0);
}

TEST(TextCommands, BoldAtABareCaretWaitsForTheTypingAndBecomesTheDefaultUntilUndone)
{
    TextScene s;
    TextAttributes& t = s.view.m_curTextAttrs;
    t.bold = t.defaultBold = 0;
    // A size chosen to differ from the frame's. When the default later equals the frame's size, it
    // can only have been taken over with the rest of the typing font.
    t.defaultSize = 30;
    CTextRect* frame = PlaceTextFrame(s);
    EditFrame(s, frame);
    CNewBlock& story = *frame->GetBlock();
    story.m_caret = story.MakeTextPos(2);
    // Read before the command, as the value the default size has to take in place of 30.
    const int frameSize = story.m_typingCharAttr.m_logFont.lfHeight;
    Command(s, ID_TEXT_BOLD);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(story.m_typingCharAttr.m_logFont.lfWeight, 700);
    EXPECT_NE(FrameAttrAt(frame, 2).m_logFont.lfWeight, 700) << "no character changes before typing";
    EXPECT_EQ(t.defaultBold, 1);
    EXPECT_EQ(t.defaultSize, frameSize) << "the defaults take the whole typing font";
    // One undo has to restore two places: the story's typing format and the view's default for new
    // text.
    s.Tasks().Undo();
    EXPECT_NE(story.m_typingCharAttr.m_logFont.lfWeight, 700);
    EXPECT_EQ(t.defaultBold, 0);
}

TEST(TextCommands, CaretKeysTakeTheAttributesAtTheCaretIntoTheView)
{
    TextScene s;
    TextAttributes& t = s.view.m_curTextAttrs;
    CTextRect* frame = PlaceTextFrame(s);
    EditFrame(s, frame);
    SelectFrameChars(frame, 8, 13); // "trois"
    t.bold = 0;
    Command(s, ID_TEXT_BOLD);
    CNewBlock& story = *frame->GetBlock();
    // The selection is dropped and the caret put at 13, after the last letter of "trois" and
    // before the paragraph end, so that the keys move a bare caret.
    story.ClearSelection();
    story.m_caret = story.MakeTextPos(13);
    story.UpdateCaret();
    // The key goes to the window, not through Command, so the view's own key handling is what
    // refreshes the attributes. Home lands on 0, before the plain "Un".
    QTest::keyClick(s.Window(), Qt::Key_Home);
    EXPECT_EQ(t.bold, 0) << "at the start of the line";
    // End returns to offset 13, where the next character is the paragraph end; the view must show
    // the bold of the word just before the caret.
    QTest::keyClick(s.Window(), Qt::Key_End);
    EXPECT_EQ(t.bold, 1) << "after the bold word";
}

TEST(TextCommands, ATableTakesTheFormatInEveryCellAsOneStep)
{
    TextScene s;
    // Two by three gives the 6 cells counted below.
    auto* table = new CTableau(2, 3, 0);
    LOGFONT font{};
    font.lfHeight = 10;
    font.lfWeight = 400;
    // The grid starts from a font of weight 400, so that both the bold at 700 and the return to
    // 400 after undo can be told apart from the starting state.
    table->InitGrid(CRect(0, 0, 6000000, 2000000), 0, 0x0200FFFF, font, 1, 0, 0);
    view_test::Put(s, table, 1000000, 1000000);
    // GetNextChild moves the position on through the pointer it is given, and the loop ends when
    // the position becomes null. Each cell needs some text, since its first character is what gets
    // checked.
    for (POSITION pos = table->GetFirstChildPosition(nullptr); pos;)
        AsTextFrame(table->GetNextChild(&pos))->SetText("ab");
    // The table as a whole is selected and no cell is edited, so the format is meant for the whole
    // grid.
    s.Page()->SelectObject(table, FALSE);
    s.view.m_curTextAttrs.bold = 0;
    Command(s, ID_TEXT_BOLD);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    // Counting the cells keeps the loop honest: a walk that found no child would otherwise pass
    // without checking anything.
    int cells = 0;
    for (POSITION pos = table->GetFirstChildPosition(nullptr); pos;) {
        CTextRect* cell = AsTextFrame(table->GetNextChild(&pos));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(FrameAttrAt(cell, 0).m_logFont.lfWeight, 700);
        ++cells;
    }
    EXPECT_EQ(cells, 6);
    // A single undo must bring back the six cells together, since they were changed by one task.
    s.Tasks().Undo();
    for (POSITION pos = table->GetFirstChildPosition(nullptr); pos;)
        EXPECT_EQ(FrameAttrAt(AsTextFrame(table->GetNextChild(&pos)), 0).m_logFont.lfWeight, 400);
}

TEST(TextCommands, ASelectedFrameShowsItsFaceSizeAndItalicAndNewTextStartsFromTheDefaults)
{
    TextScene s;
    // The font list answers with the index of the face, and it is this index, not the name, that
    // the view's attributes hold.
    const int arial = s.app.m_fontList.Insert("Arial", 0);
    CTextRect* frame = PlaceTextFrame(s);
    TextSettings look;
    // The mask names the fields of the settings that count; the others in the structure are left
    // out of the change.
    look.mask = CChangeStaticTextSettingsTask::kFace | CChangeStaticTextSettingsTask::kSize |
                CChangeStaticTextSettingsTask::kItalic;
    look.font = CFontCaract("Arial", 0);
    look.size = 14;
    look.italic = TRUE;
    // Adding the task to the stack also carries it out, so the frame has the new look from here
    // on.
    s.doc.m_taskStack.AddTask(new CChangeStaticTextSettingsTask(&s.doc, frame, look));
    s.Page()->SelectObject(frame, FALSE);
    // The view's current attributes are brought up to date here. Reading them straight after the
    // selection would not test what the bars show.
    s.view.UpdateContextBars();
    const TextAttributes& t = s.view.m_curTextAttrs;
    EXPECT_EQ(t.font, arial);
    EXPECT_EQ(t.size, 14);
    EXPECT_EQ(t.italic, 1);

    // New text: the defaults, whatever was shown.
    s.view.m_curTextAttrs.defaultSize = 9;
    LOGFONT lf;
    COLORREF color = 0, highlight = 0;
    int alignment = -1;
    // Besides filling its arguments, this call writes the defaults back as the current attributes:
    // the size shown goes from the frame's 14 to 9, as the last line checks.
    s.view.Commands<CTextCommands>().GetCurrentLogFont(lf, color, highlight, alignment);
    EXPECT_EQ(lf.lfHeight, 9);
    EXPECT_EQ(lf.lfItalic, t.defaultItalic);
    EXPECT_EQ(t.size, 9);
}

TEST(TextCommands, TheSizeBoxHoldsTheMouseUntilASizeAppliesExceptInFreeDeformation)
{
    TextScene s;
    // Giving the size box the focus starts the hold: from here the view ignores the mouse until a
    // size has been applied.
    s.view.OnCmdMsg(ID_SIZE_COMBO, CBN_SETFOCUS, 0);
    EXPECT_EQ(s.view.m_ignoreMouse, 1);
    s.app.m_mode = EditMode::FreeDeformation;
    s.view.OnCmdMsg(ID_SIZE_COMBO, CBN_SELCHANGE, 0);
    EXPECT_EQ(s.view.m_ignoreMouse, 1) << "free deformation applies no size";
    s.app.m_mode = EditMode::Selection;
    // The same notification as before, now in selection mode: the size applies and the hold ends.
    // Only the mode differs between the two cases.
    s.view.OnCmdMsg(ID_SIZE_COMBO, CBN_SELCHANGE, 0);
    EXPECT_EQ(s.view.m_ignoreMouse, 0);
    EXPECT_EQ(s.view.m_curTextAttrs.defaultSize, 10) << "no style bar: size 10, nothing selected: the default";

    // The release that ends the hold gives a selected frame the size as one task.
    CTextRect* frame = PlaceTextFrame(s);
    s.Page()->SelectObject(frame, FALSE);
    // The hold is set by hand here, standing for a size box that has the focus, so the button
    // release alone has to apply the size and let the mouse go.
    s.view.m_ignoreMouse = 1;
    s.view.OnLButtonUp(0, CPoint(5, 5));
    EXPECT_EQ(s.view.m_ignoreMouse, 0);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(FrameAttrAt(frame, 0).m_logFont.lfHeight, 10);
}

TEST(TextCommands, TheCharacterDialogConvertsSizesAndMakesATaskOnlyForAChange)
{
    // A log height is minus points x dpi / 72, rounded: 12 x 96 / 72 = 16 gives -16, and 10 x 96 /
    // 72 = 13.33 gives -13. Going back, 13 x 72 / 96 = 9.75 rounds to 10, so the sizes survive the
    // round trip. Negative is how Windows marks a character height as opposed to a cell height.
    const struct {
        int points, dpi, pixels;
    } sizes[] = {{12, 96, -16}, {10, 96, -13}, {9, 120, -15}, {72, 72, -72}};
    for (const auto& c : sizes) {
        EXPECT_EQ(PointsToLogHeight(c.points, c.dpi), c.pixels) << c.points;
        EXPECT_EQ(LogHeightToPoints(c.pixels, c.dpi), c.points) << c.points;
    }

    TextScene s;
    CTextRect* frame = PlaceTextFrame(s);
    EditFrame(s, frame);
    // The typing format is given a plain size and weight that the dialog can show exactly, so
    // accepting it untouched must produce no difference.
    frame->GetBlock()->m_typingCharAttr.m_logFont.lfHeight = 10;
    frame->GetBlock()->m_typingCharAttr.m_logFont.lfWeight = 400;
    // Placing and editing the frame may have marked the document, so the flag is cleared to make
    // the later check speak of the dialog alone.
    s.doc.SetModifiedFlag(FALSE);
    QString underlineLabel;
    // The callback has to be set before the command: the command stays in the dialog's modal loop
    // until something closes it, and only the callback can do that. What it notes is checked after
    // the command returns.
    WhenModal([&underlineLabel] {
        if (auto* box = qobject_cast<QCheckBox*>(ModalControl(CDlgCharSettings::IDC_UNDERLINE)))
            underlineLabel = box->text();
        ClickModal(IDOK);
    });
    Command(s, ID_TEXT_CHARACTERS);
    EXPECT_EQ(underlineLabel, QString::fromUtf8("&Souligné")) << "the accents of the dialog's own texts";
    EXPECT_EQ(s.Tasks().GetCount(), 0) << "nothing changed: no undo step";
    EXPECT_FALSE(s.doc.IsModified());

    // The second opening changes the style alone, so the task's mask has one bit and its undo name
    // can be that attribute's own.
    WhenModal([] {
        if (auto* style = qobject_cast<QComboBox*>(ModalControl(CDlgCharSettings::IDC_STYLE)))
            style->setCurrentIndex(CDlgCharSettings::kStyleItalic);
        ClickModal(IDOK);
    });
    Command(s, ID_TEXT_CHARACTERS);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    CString italic;
    italic.LoadString(IDS_TEXT_ITALIC);
    EXPECT_STREQ(s.Tasks().GetUndoName(), italic) << "mask 4 alone";
    EXPECT_EQ(frame->GetBlock()->m_typingCharAttr.m_logFont.lfItalic, 1);

    // Highlight: mask 0x200, the typing flag toggled.
    const BOOL highlighted = frame->GetBlock()->m_typingCharAttr.m_highlight;
    // The caret is still bare, so the highlight goes to the typing format, as italic did. The
    // starting value is kept first because the test is about the flip, not about a given state.
    Command(s, ID_TEXT_HIGHLIGHT);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_NE(frame->GetBlock()->m_typingCharAttr.m_highlight, highlighted);
    EXPECT_EQ(Update(s, ID_TEXT_HIGHLIGHT).m_nCheck, highlighted ? 0 : 1);
}

TEST(TextCommands, CharacteristicsOfGraphicTextCancelledAfterApplyingLeaveNothingToRedo)
{
    TextScene s;
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("Texte").release(), 1000000, 1000000);
    s.Page()->SelectObject(text, FALSE);
    text->SetSpacing(0, 130, 150, CParAttr::SettingsTabSize());
    QString shownCharacter, shownLine;
    WhenModal([&] {
        if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(CDlgTextProperties::IDC_CHARACTER)))
            shownCharacter = edit->text();
        if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(CDlgTextProperties::IDC_LINE)))
            shownLine = edit->text();
        // Two edits come before the cancel, so whatever either of them applied to the block has to
        // be gone afterwards, with no step left to undo or redo.
        TypeInModal(CDlgTextProperties::IDC_LINE, "120");
        TypeInModal(CDlgTextProperties::IDC_LINE, "130");
        ClickModal(IDCANCEL);
    });
    Command(s, ID_TEXT_CHARACTERISTICS);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    // An undone preview would leave a redo step behind; the disabled command shows that there is
    // none.
    EXPECT_FALSE(Update(s, ID_EDIT_REDO).m_bEnabled);
    EXPECT_EQ(shownCharacter, "130") << "the dialog starts from the block's own spacings";
    EXPECT_EQ(shownLine, "150");

    // On a frame the command opens the paragraph dialog.
    CTextRect* frame = PlaceTextFrame(s);
    s.Page()->SelectObject(frame, FALSE);
    QString caption;
    WhenModal([&] {
        // The caption is read while the dialog is open, since there is no active modal widget once
        // the command has returned.
        caption = QApplication::activeModalWidget()->windowTitle();
        ClickModal(IDCANCEL);
    });
    Command(s, ID_TEXT_CHARACTERISTICS);
    EXPECT_EQ(caption, QString::fromUtf8("Propriétés de paragraphes"));
}

TEST(TextCommands, ListsToggleReplaceAndTakeTheTextColour)
{
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "Un\rdeux\r");
    EditFrame(s, frame);
    // This colour differs from plain black, so finding it in the label proves that the list took
    // it from the view.
    s.view.m_textColors[0] = RGB(200, 0, 0);
    // Reads the label kind of the first paragraph, after refreshing the bars, so that the button
    // state asked for next matches the text.
    const auto kind = [&] {
        s.view.UpdateContextBars();
        return frame->GetBlock()->m_paragraphs[0]->m_parAttr.GetIndent().GetKind();
    };
    Command(s, ID_TEXT_BULLETS);
    EXPECT_EQ(kind(), CIndent::kBullet);
    EXPECT_EQ(frame->GetBlock()->m_paragraphs[0]->m_parAttr.GetIndent().GetColor(), RGB(200, 0, 0));
    EXPECT_EQ(Update(s, ID_TEXT_BULLETS).m_nCheck, 1);
    Command(s, ID_TEXT_NUMBERING);
    EXPECT_EQ(kind(), CIndent::kNumber) << "numbers replace the bullets";
    // Over numbers this makes bullets again; the second identical command then removes them. With
    // the two commands above, that makes the four tasks counted below.
    Command(s, ID_TEXT_BULLETS);
    Command(s, ID_TEXT_BULLETS);
    EXPECT_EQ(kind(), CIndent::kNormal) << "bullets on bullets go";
    EXPECT_EQ(s.Tasks().GetCount(), 4);
}

// The app's services, with a label dialog that notes the number it opens on and accepts.
class AcceptingLabels : public CTavixUserServices {
public:
    // The initialiser notes the services in force before the body puts this object in their place;
    // in the other order it would note itself.
    explicit AcceptingLabels(CTavixApp& app) : CTavixUserServices(app), m_previous(&UserServices())
    {
        SetUserServices(this);
    }
    // Puts the earlier services back, so the replacement lasts as long as this object and the next
    // test finds the usual ones.
    ~AcceptingLabels() override { SetUserServices(m_previous); }
    int EditParagraphLabel(CIndent& label) override
    {
        // Another kind of label leaves the number at -1, so a test can tell that the dialog did
        // not open on a numbered paragraph.
        if (auto* number = dynamic_cast<CNumberIndent*>(&label))
            opened = number->m_number;
        return 1;
    }
    int opened = -1;

private:
    CUserServices* m_previous;
};

TEST(TextCommands, TheListDialogOnANumberedSelectionStartsAtItsFirstParagraphsNumber)
{
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "Un\rdeux\rtrois\r");
    EditFrame(s, frame);
    // The end at 12 lies in "trois", so the selection touches the three paragraphs and they are
    // numbered 1, 2 and 3.
    SelectFrameChars(frame, 0, 12);
    Command(s, ID_TEXT_NUMBERING);
    const CIndent& second = frame->GetBlock()->m_paragraphs[1]->m_parAttr.GetIndent();
    // A guard for the rest of the test: without a 2 on the second paragraph, the number the dialog
    // opens on would prove nothing.
    ASSERT_EQ(dynamic_cast<const CNumberIndent&>(second).m_number, 2);
    // Declared after the scene, so it is destroyed first and gives back the earlier services while
    // the scene's application still exists.
    AcceptingLabels labels(s.app);
    SelectFrameChars(frame, 4, 6); // in "deux"
    Command(s, ID_TEXT_BULLETS_DIALOG);
    EXPECT_EQ(labels.opened, 2);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
}

TEST(TextCommands, IndentsStepToTheNextMultiple)
{
    // The step goes to the next multiple strictly beyond the current indent: up from 200 or 250
    // gives 300, down from 250 gives 200 and down from 100 gives 0. At 0 there is no lower
    // multiple, and the answer is -1.
    const struct {
        int left, step;
        bool up;
        int result;
    } cases[] = {{200, 100, true, 300}, {250, 100, true, 300}, {250, 100, false, 200},
                 {0, 100, false, -1},   {0, 100, true, 100},   {100, 100, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SteppedIndent(c.left, c.step, c.up), c.result) << c.left << (c.up ? " up" : " down");

    // A numbered list: the indent and the list restarting at 1, one task.
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "Un\rdeux\r");
    EditFrame(s, frame);
    Command(s, ID_TEXT_NUMBERING);
    s.view.UpdateContextBars();
    ASSERT_TRUE(Update(s, ID_INDENT_INCREASE).m_bEnabled);
    // The list's own label indent is the step. It is read before the command, because the command
    // changes the paragraph it comes from.
    const int step = frame->GetSelectionParAttr().GetIndent().GetLabelIndent();
    Command(s, ID_INDENT_INCREASE);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    const CParAttr& par = frame->GetBlock()->m_paragraphs[0]->m_parAttr;
    // A list whose label indent is not above 0 gives no usable step, and the paragraph's default
    // tab is used instead.
    EXPECT_EQ(par.m_leftIndent, step > 0 ? step : par.m_defaultTab);
    EXPECT_EQ(dynamic_cast<const CNumberIndent&>(par.GetIndent()).m_number, 1);
}

TEST(TextCommands, TheTabStripIsClampedToTheWindow)
{
    const CRect window(0, 0, 800, 600);
    // In the second case the text runs past both sides of an 800 wide window: the strip keeps 6
    // from each edge, so 6 to 794, and its top is brought down from 10 to 64. The clamped amount
    // is the shift of the left edge, from -50 to 6, which is 56. Text that starts beyond the right
    // edge or below the bottom opens no strip.
    const struct {
        CRect text;
        BOOL opens;
        CRect strip;
        int clamped;
    } cases[] = {
        {CRect(100, 100, 400, 200), TRUE, CRect(100, 100, 400, 200), 0},
        {CRect(-50, 10, 900, 200), TRUE, CRect(6, 64, 794, 200), 56},
        {CRect(900, 10, 1000, 200), FALSE, CRect(), 0},
        {CRect(100, 650, 400, 700), FALSE, CRect(), 0},
    };
    for (const auto& c : cases) {
        CRect strip;
        // Starts at -1 so that the 0 expected for an unclamped strip must have been written by the
        // call.
        int clamped = -1;
        ASSERT_EQ(TabStripRect(c.text, window, strip, clamped), c.opens);
        if (c.opens) {
            EXPECT_EQ(strip, c.strip);
            EXPECT_EQ(clamped, c.clamped);
        }
    }
}

TEST(TextCommands, FindWrapsOnceThenBeepsAndReplaceFindsFirst)
{
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "abc abc\r");
    EditFrame(s, frame);
    CParagraphCommands& commands = s.view.Commands<CParagraphCommands>();
    CNewBlock& story = *frame->GetBlock();
    // In "abc abc" the second word begins at 4, so from 5 no match lies ahead and the search has
    // to go round to the one at 0.
    story.m_caret = story.MakeTextPos(5);
    ASSERT_TRUE(commands.FindNextText("ABC", TRUE)) << "the search ignores case when told and wraps";
    EXPECT_EQ(story.m_selectionAnchor.GetAbsoluteOffset(), 0u);
    // The counter runs on for the whole process, so the test compares it with its value just
    // before the failing search.
    const int beeps = MessageBeepCount();
    EXPECT_FALSE(commands.FindNextText("xyz"));
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_TRUE(frame->HasSelection()) << "the selection stays";
    EXPECT_EQ(story.m_selectionAnchor.GetAbsoluteOffset(), 0u);

    story.ClearSelection();
    // From 1 the first "abc" has already begun, so the next match is the one at 4, and the first
    // word stays as it was.
    story.m_caret = story.MakeTextPos(1);
    EXPECT_TRUE(commands.ReplaceNextText("abc", "x"));
    EXPECT_STREQ(story.GetText(), "abc x\r");
    story.ClearSelection();
    commands.ReplaceAll("ABC", "yy", TRUE);
    EXPECT_STREQ(story.GetText(), "yy x\r");
    EXPECT_EQ(s.Tasks().GetCount(), 2) << "replace next, then replace all as one step";
    // "\n" typed in either text is a paragraph end.
    commands.ReplaceAll("yy ", "a\\nb", TRUE);
    EXPECT_STREQ(story.GetText(), "a\rbx\r");
    // The sought text spans a paragraph end, so replacing it by nothing joins the two paragraphs
    // into one.
    commands.ReplaceAll("a\\n", "", TRUE);
    EXPECT_STREQ(story.GetText(), "bx\r");
}

TEST(TextCommands, EverySearchHonoursIgnoreCaseAndWholeWord)
{
    TextScene s;
    // "maisonnette" at 0, "Maison" at 12, "maison" at 19.
    CTextRect* frame = PlaceTextFrame(s, "maisonnette Maison maison\r");
    EditFrame(s, frame);
    CParagraphCommands& commands = s.view.Commands<CParagraphCommands>();
    CNewBlock& story = *frame->GetBlock();
    // From offset 0, "maison" matches the start of "maisonnette". Whole words rule that one out
    // and give 19, or 12 when case is ignored as well. "nette" ends a word but does not begin one,
    // so as a whole word it is not found.
    const struct {
        const char* sought;
        BOOL ignoreCase, wholeWord;
        int at; // -1: none
    } finds[] = {{"maison", FALSE, FALSE, 0}, {"maison", FALSE, TRUE, 19}, {"maison", TRUE, TRUE, 12},
                 {"MAISON", FALSE, FALSE, -1}, {"MAISON", TRUE, FALSE, 0}, {"nette", FALSE, TRUE, -1}};
    for (const auto& f : finds) {
        story.ClearSelection();
        // Back to the start for each case, since a successful search leaves its match selected and
        // the next one would go on from there.
        story.m_caret = story.MakeTextPos(0);
        ASSERT_EQ(commands.FindNextText(f.sought, f.ignoreCase, f.wholeWord), f.at >= 0) << f.sought << f.wholeWord;
        if (f.at >= 0) {
            EXPECT_EQ(story.m_selectionAnchor.GetAbsoluteOffset(), unsigned(f.at)) << f.sought << f.wholeWord;
        }
    }
    // Replace next finds with the same options, then replaces what it found.
    story.ClearSelection();
    story.m_caret = story.MakeTextPos(0);
    // Case is ignored and whole words are asked for, so the first match is "Maison" at 12 and not
    // the beginning of "maisonnette".
    ASSERT_TRUE(commands.ReplaceNextText("maison", "villa", TRUE, TRUE));
    EXPECT_STREQ(story.GetText(), "maisonnette villa maison\r");
    story.ClearSelection(); // else replace-all keeps to the replacement left selected
    commands.ReplaceAll("MAISON", "villa", FALSE, TRUE);
    EXPECT_STREQ(story.GetText(), "maisonnette villa maison\r") << "case kept significant";
    story.ClearSelection();
    commands.ReplaceAll("MAISON", "villa", TRUE, TRUE);
    EXPECT_STREQ(story.GetText(), "maisonnette villa villa\r");

    // The escapes: a tab, and a paragraph end for either line escape; any other backslash stays.
    const struct {
        // What the user types in the dialog, with real backslashes, against the characters
        // searched for. An unknown escape such as \x and a lone backslash at the end both come
        // through unchanged.
        const char* typed;
        const char* meant;
    } escapes[] = {{"a\\tb", "a\tb"}, {"a\\nb\\rc", "a\rb\rc"}, {"a\\xb\\", "a\\xb\\"}};
    for (const auto& e : escapes)
        EXPECT_STREQ(CDlgFindReplace::TranslateEscapes(e.typed).GetString(), e.meant) << e.typed;
}

TEST(TextCommands, FindAndReplaceDialogOffersNextOnlyWhileEditingAndDisablesItOnceNothingIsFound)
{
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "maison maisonnette\r");
    s.Page()->SelectObject(frame, FALSE); // selected, not edited
    // Starts at the value that would fail, so a dialog that never opened cannot pass the check.
    // The two variables of the second half do the same.
    bool nextEnabled = true;
    WhenModal([&nextEnabled] {
        nextEnabled = ModalControl(CDlgFindReplace::IDC_FIND_NEXT)->isEnabled() ||
                      ModalControl(CDlgFindReplace::IDC_REPLACE_NEXT)->isEnabled();
        TypeInModal(CDlgFindReplace::IDC_FIND, "maison");
        TypeInModal(CDlgFindReplace::IDC_REPLACE, "villa");
        // Whole words are asked for so that "maisonnette" survives the replacement.
        TickInModal(CDlgFindReplace::IDC_WHOLE_WORD);
        // OK is the dialog's replace-all button. It works on a frame that is merely selected,
        // unlike the two next buttons.
        ClickModal(IDOK);
    });
    Command(s, ID_FIND_REPLACE);
    EXPECT_FALSE(nextEnabled);
    EXPECT_STREQ(frame->GetBlock()->GetText(), "villa maisonnette\r") << "Remplacer tout, whole words only";
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    s.Tasks().Undo();
    EXPECT_STREQ(frame->GetBlock()->GetText(), "maison maisonnette\r");

    // The same frame is now edited, which is what makes the next buttons available.
    EditFrame(s, frame);
    const int beeps = MessageBeepCount();
    bool enabledBefore = false, enabledAfter = true;
    WhenModal([&] {
        enabledBefore = ModalControl(CDlgFindReplace::IDC_FIND_NEXT)->isEnabled();
        TypeInModal(CDlgFindReplace::IDC_FIND, "villa");
        // This button does not close the dialog, so its effect on the buttons can be read right
        // after the click.
        ClickModal(CDlgFindReplace::IDC_FIND_NEXT);
        enabledAfter = ModalControl(CDlgFindReplace::IDC_FIND_NEXT)->isEnabled() ||
                       ModalControl(CDlgFindReplace::IDC_REPLACE_NEXT)->isEnabled();
        ClickModal(IDCANCEL);
    });
    Command(s, ID_FIND_REPLACE);
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(frame->GetEditState(), 1) << "editing resumes";
}

TEST(TextCommands, ThePlaceholderTogglesWithoutATaskTextAndFrameFitAndTheOutlinesSwitch)
{
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s);
    s.Page()->SelectObject(frame, FALSE);
    Command(s, ID_TYPE_TEXT_HERE);
    // The command selects the whole text. The document gets no undo step for it, although using it
    // a second time marks the document as modified.
    EXPECT_TRUE(frame->GetBlock()->IsAllSelected());
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    Command(s, ID_TYPE_TEXT_HERE);
    EXPECT_TRUE(s.doc.IsModified());
    // The text fitted to its frame point by point, as one step; undo puts the sizes back.
    TextSettings ten;
    ten.mask = CChangeStaticTextSettingsTask::kSize;
    ten.size = 10;
    // A known starting size, given as its own task; it is the second undo further down that takes
    // this one back.
    s.doc.m_taskStack.AddTask(new CChangeStaticTextSettingsTask(&s.doc, frame, ten));
    Command(s, ID_FIT_TEXT_TO_FRAME);
    EXPECT_GT(FrameAttrAt(frame, 0).m_logFont.lfHeight, 10) << "a short text grows";
    EXPECT_FALSE(frame->HasOverflow());
    s.Tasks().Undo();
    EXPECT_EQ(FrameAttrAt(frame, 0).m_logFont.lfHeight, 10);
    s.Tasks().Undo();
    // Fitting the frame to spread text is left to the next command target.
    frame->SetVerticalJustification(3);
    // The handler answers FALSE, which passes the command on. With the ordinary justification
    // restored, the same command is handled here.
    EXPECT_FALSE(s.view.OnCmdMsg(ID_FIT_FRAME_TO_TEXT, CN_COMMAND, 0));
    frame->SetVerticalJustification(0);
    EXPECT_TRUE(s.view.OnCmdMsg(ID_FIT_FRAME_TO_TEXT, CN_COMMAND, 0));
    // The outline switch is held in the application's defaults, not in the document, and the menu
    // tick must follow it.
    const int bb = s.app.m_defaults.m_displayBB;
    Command(s, ID_DISPLAY_BB);
    EXPECT_NE(s.app.m_defaults.m_displayBB, bb);
    EXPECT_EQ(Update(s, ID_DISPLAY_BB).m_nCheck, bb ? 0 : 1);
}

TEST(TextCommands, InsertionsEnterTextEditingAndTypeTheirCharacterOrField)
{
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "ab\r");
    s.Page()->SelectObject(frame, FALSE);
    // Confirms that the first insertion is what brings about the change of mode, the frame having
    // only been selected.
    ASSERT_EQ(s.app.m_mode, EditMode::Selection);
    Command(s, ID_INSERT_LINE_BREAK);
    EXPECT_EQ(s.app.m_mode, EditMode::TextBlock);
    EXPECT_EQ(s.view.GetMouseState(), MS_TEXT_EDITING);
    const struct {
        UINT id;
        char ch;
    } characters[] = {{ID_INSERT_BLOCK_BREAK, 10}, {ID_INSERT_NBSP, char(160)}, {ID_INSERT_OPTIONAL_HYPHEN, 31}};
    // The first command left the frame in text editing, so these go on typing at the same caret.
    for (const auto& c : characters)
        Command(s, c.id);
    const CString all = frame->GetBlock()->GetText();
    // These are the codes the story stores: 11 for a line break, 10 for a block break, 160 for the
    // no-break space and 31 for the optional hyphen. Only their presence is checked, not their
    // place.
    for (char ch : {char(11), char(10), char(160), char(31)})
        EXPECT_GE(all.Find(ch), 0) << int(BYTE(ch));

    // The page field commands have consecutive ids, and the distance from the first one is the
    // kind of field. The loop relies on this order, so the ids cannot be shuffled freely.
    for (UINT id = ID_INSERT_PAGE_NUMBER; id <= ID_INSERT_PAGE_FIELD_LAST; ++id) {
        // The caret's place before the insertion is where the field will stand, so it must be
        // noted first.
        const unsigned at = frame->GetBlock()->m_caret.GetAbsoluteOffset();
        Command(s, id);
        const CCharAttr& field = FrameAttrAt(frame, at);
        EXPECT_EQ(field.m_extra, int(id - ID_INSERT_PAGE_NUMBER));
        // Whatever its kind, a field is a single character of code 29 in the text; the kind is in
        // the character's attributes.
        EXPECT_EQ(BYTE(frame->GetBlock()->GetText()[int(at)]), 29);
    }
}

TEST(TextCommands, CountersAndSumsRefuseWhatTheirFieldCannotHold)
{
    // A letter is stored as minus the code of its capital, so "A" and "a" both give -65, while a
    // number is stored as it is. The sign thus tells the two kinds apart, which is why 0 and
    // negative numbers are refused, and so is an accented letter.
    const struct {
        const char* text;
        BOOL letters, accepted;
        int value;
    } counters[] = {{"5", FALSE, TRUE, 5},   {"A", TRUE, TRUE, -65}, {"a", TRUE, TRUE, -65},
                    {"\xE9", TRUE, FALSE, 0}, {"0", FALSE, FALSE, 0}, {"-2", FALSE, FALSE, 0}};
    for (const auto& c : counters) {
        int value = 0;
        EXPECT_EQ(CounterStart(c.text, c.letters, value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A sum from row 1, column 2 to row 3, column 4: one byte each, from the low byte up.
    int packed = 0;
    CComputedField sum;
    sum.row = 1, sum.column = 2, sum.row2 = 3, sum.column2 = 4;
    ASSERT_TRUE(PackComputedField(sum, packed));
    // Row 1 is in the lowest byte, then column 2, row 3 and column 4 at the top, hence 0x04030201.
    EXPECT_EQ(packed, 0x04030201);
    // A byte ends at 255, so a column of 300 cannot be packed and the call must refuse it.
    sum.column = 300;
    EXPECT_FALSE(PackComputedField(sum, packed));

    // The counter dialog keeps a refused value and inserts nothing.
    TextScene s;
    CTextRect* frame = PlaceTextFrame(s, "ab\r");
    EditFrame(s, frame);
    {
        // Answers the message box raised by the refusal and counts it. The inner block limits it
        // to this dialog.
        CMessageBoxScript boxes{IDOK};
        WhenModal([] {
            TypeInModal(CDlgCompteur::IDC_FIRST, "0");
            ClickModal(IDOK);
            // The refused value leaves the dialog open, so it takes a cancel to close it and let
            // the command return.
            ClickModal(IDCANCEL);
        });
        Command(s, ID_INSERT_COUNTER);
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    WhenModal([] {
        TickInModal(CDlgCompteur::IDC_CHARACTER);
        TypeInModal(CDlgCompteur::IDC_FIRST, "a");
        ClickModal(IDOK);
    });
    Command(s, ID_INSERT_COUNTER);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    // A lower-case "a" is stored as its capital, 65, with the minus sign of a letter counter.
    EXPECT_EQ(FrameAttrAt(frame, 0).m_extra, -65);

    // Switching kinds puts back "A" and "1"; two characters are refused by their length.
    std::string onCharacter, onNumber;
    {
        CMessageBoxScript boxes{IDOK};
        WhenModal([&] {
            // A number typed before the change of kind, so that the "A" read next cannot be what
            // was there already.
            TypeInModal(CDlgCompteur::IDC_FIRST, "42");
            TickInModal(CDlgCompteur::IDC_CHARACTER);
            onCharacter = qobject_cast<QLineEdit*>(ModalControl(CDlgCompteur::IDC_FIRST))->text().toStdString();
            TickInModal(CDlgCompteur::IDC_NUMBER);
            onNumber = qobject_cast<QLineEdit*>(ModalControl(CDlgCompteur::IDC_FIRST))->text().toStdString();
            TickInModal(CDlgCompteur::IDC_CHARACTER);
            // Both are letters the counter accepts one by one; together they make two characters,
            // and the length alone gets them refused.
            TypeInModal(CDlgCompteur::IDC_FIRST, "BC");
            ClickModal(IDOK);
            ClickModal(IDCANCEL);
        });
        Command(s, ID_INSERT_COUNTER);
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(onCharacter, "A");
    EXPECT_EQ(onNumber, "1");
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

TEST(TextCommands, TagValueDialogGrowsOneEditHeightPerLineBreak)
{
    TextScene s;
    // What is measured while the dialog is open, together with the value it leaves once accepted.
    struct Opened {
        int dialogHeight = 0, editHeight = 0, lines = 0;
        CString value;
    };
    // Opens the dialog on a value, measures it and accepts it. Without a typed text the value goes
    // through unchanged, which tests the way in and out; with one, the way out alone sees the new
    // text.
    const auto open = [](const char* value, const char* typed = nullptr) {
        Opened o;
        CDlgEditTag dlg;
        dlg.m_strValue = value;
        // The result is captured by reference, which works because DoModal returns, and the
        // callback has run, before the result goes out of scope.
        WhenModal([&o, typed] {
            auto* edit = qobject_cast<QPlainTextEdit*>(ModalControl(CDlgEditTag::IDC_VALUE));
            ASSERT_TRUE(edit);
            EXPECT_EQ(QApplication::activeModalWidget()->focusWidget(), edit);
            o.dialogHeight = QApplication::activeModalWidget()->height();
            o.editHeight = edit->height();
            o.lines = edit->blockCount();
            if (typed)
                edit->setPlainText(QString::fromUtf8(typed));
            ClickModal(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        o.value = dlg.m_strValue;
        return o;
    };
    const Opened one = open("Bonjour");
    // The value mixes a CR LF pair with a lone CR. Both count as one break, so the edit shows
    // three lines and not four.
    const Opened three = open("Joyeux\r\nanniversaire\rMarie", "Joyeux\nNoël");
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(three.lines, 3);
    EXPECT_EQ(three.editHeight, 3 * one.editHeight);
    // The first line is already in the basic height, so three lines add two edit heights to the
    // dialog.
    EXPECT_EQ(three.dialogHeight - one.dialogHeight, 2 * one.editHeight);
    EXPECT_STREQ(one.value, "Bonjour");
    // Line breaks come back as CR LF pairs.
    EXPECT_STREQ(three.value, CString(Utf8("Joyeux\r\nNoël")));
}

TEST(TextCommands, WordArtTextIsEditedInItsDialogAndTheTagTakenOff)
{
    TextScene s;
    std::unique_ptr<CTag> made(CTag::CreateFromStyle(0));
    ASSERT_TRUE(made);
    STagStyle record;
    CTag::GetStyleDefaults(0, record);
    // Only the face is replaced; the rest of the record stays as style 0 defines it.
    std::strcpy(record.faceName, "Liberation Sans");
    // The block is lent for this statement alone: get() leaves its ownership with the temporary,
    // which is destroyed at the end of the line.
    made->SetParams(graphictext_test::MakeBlock("Fete", 1, 36.0).get(), record);
    CTag* tag = view_test::Put(s, made.release(), 1000000, 1000000);
    s.Page()->SelectObject(tag, FALSE);
    const auto tagText = [&] {
        CString text;
        tag->GetTagText(text);
        return text;
    };
    const CString before = tagText();
    EXPECT_TRUE(Update(s, ID_EDIT_TEXT).m_bEnabled);
    EXPECT_TRUE(Update(s, ID_REMOVE_TAG).m_bEnabled);

    // Cancel changes nothing; OK gives the edited text in one step, which undo takes back.
    std::string shown;
    WhenModal([&] {
        shown = qobject_cast<QPlainTextEdit*>(ModalControl(CDlgEditTag::IDC_VALUE))->toPlainText().toStdString();
        ClickModal(IDCANCEL);
    });
    Command(s, ID_EDIT_TEXT);
    EXPECT_EQ(CString(shown.c_str()), before);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    WhenModal([] {
        // The new text has an accented letter and a line break, the two things that change form
        // between the dialog and the tag.
        qobject_cast<QPlainTextEdit*>(ModalControl(CDlgEditTag::IDC_VALUE))->setPlainText("Noël\n2026");
        ClickModal(IDOK);
    });
    // The double click opens the same dialog.
    s.view.Commands<CPropertyCommands>().OpenSelectedObject(CPoint(10, 10));
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(tagText(), Utf8("Noël\r2026")); // the pair makes one break
    s.Tasks().Undo();
    EXPECT_EQ(tagText(), before);

    // Taking the tag off leaves its plain graphic text in its place.
    Command(s, ID_REMOVE_TAG);
    // The block that replaces the tag is also selected in its stead, so it can be reached through
    // the selection. The old tag pointer is no longer used from here.
    CDraw* front = s.view.GetSingleSelection();
    ASSERT_TRUE(front && !front->IsTag() && dynamic_cast<CTTBlock*>(front));
    CString plain;
    static_cast<CTTBlock*>(front)->GetText(plain, 1);
    EXPECT_EQ(plain, before);
    s.Tasks().Undo();
    // Undo brings back the tag and its selection with it.
    EXPECT_TRUE(s.view.GetSingleSelection() && s.view.GetSingleSelection()->IsTag());
}

TEST(TextCommands, HyperlinksAreCompletedRememberedOnceAndRefusedOutsideTheWeb)
{
    TextScene s;
    s.app.SetRegistryKey("Tavix");
    // A null key and a null value delete the whole section, so links left by an earlier run cannot
    // count among the ten.
    s.app.Profile().WriteProfileString("Recent Link List", nullptr, nullptr);
    CTextRect* frame = PlaceTextFrame(s);
    s.Page()->SelectObject(frame, FALSE);
    // Runs the hyperlink command once with a given address typed in its box and accepted.
    const auto enter = [&](const char* link) {
        WhenModal([link] {
            TypeInModal(411, link);
            ClickModal(IDOK);
        });
        Command(s, ID_HYPERLINK);
    };
    enter("www.exemple.fr");
    // The link is kept in the frame's internal name behind "LINK:", with the scheme added because
    // the typed address had none.
    EXPECT_STREQ(frame->GetInternalName(), "LINK:http://www.exemple.fr");
    const auto link = [&](int n) {
        CString key;
        key.Format("link%d", n);
        return s.app.Profile().GetProfileString("Recent Link List", key);
    };
    EXPECT_STREQ(link(0), "http://www.exemple.fr");
    // Ten more addresses after the first make eleven. The newest goes to the front, so site10 is
    // at 0, site1 at 9, and the first address drops off the end.
    for (int i = 1; i <= 10; ++i) {
        CString address;
        address.Format("https://site%d.fr", i);
        enter(address);
    }
    EXPECT_STREQ(link(0), "https://site10.fr");
    EXPECT_STREQ(link(9), "https://site1.fr");
    EXPECT_TRUE(link(10).IsEmpty()) << "ten are kept";
    // An address that is already in the list moves to the front instead of being entered twice;
    // the loop below counts its copies.
    enter("https://site5.fr");
    EXPECT_STREQ(link(0), "https://site5.fr");
    int copies = 0;
    for (int n = 0; n < 10; ++n)
        copies += link(n) == "https://site5.fr";
    EXPECT_EQ(copies, 1);

    // The count is taken here because the links entered above have made tasks of their own.
    const int tasks = s.Tasks().GetCount();
    CMessageBoxScript boxes{IDOK};
    // The refusal shows one message and changes neither the frame nor the list. Unlike in the
    // counter dialog, no cancel is needed for the command to return.
    enter("javascript:alert(1)");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    EXPECT_STREQ(link(0), "https://site5.fr");
}

TEST(TextCommands, HyperlinkDialogOffersTheRecentLinksUpToTheFirstEmptyOne)
{
    TextScene s;
    s.app.SetRegistryKey("Tavix");
    CTextRect* frame = PlaceTextFrame(s);
    // The frame already has a link, and the dialog must show it without its prefix.
    frame->SetInternalName("LINK:http://actuel.fr");
    s.Page()->SelectObject(frame, FALSE);
    // Rewrites the stored list with just the given positions, opens the dialog and cancels it,
    // then returns the links offered, each followed by a space. It also checks that the edit line
    // shows the frame's own link, whatever the list holds.
    const auto offered = [&](const std::vector<int>& filled) {
        s.app.Profile().WriteProfileString("Recent Link List", nullptr, nullptr);
        for (int n : filled) {
            CString key, value;
            key.Format("link%d", n);
            value.Format("http://l%d.fr", n);
            s.app.Profile().WriteProfileString("Recent Link List", key, value);
        }
        std::string items, edit;
        WhenModal([&] {
            if (auto* combo = qobject_cast<QComboBox*>(ModalControl(411))) {
                for (int i = 0; i < combo->count(); ++i)
                    items += combo->itemText(i).toStdString() + " ";
                edit = combo->currentText().toStdString();
            }
            ClickModal(IDCANCEL);
        });
        Command(s, ID_HYPERLINK);
        EXPECT_EQ(edit, "http://actuel.fr");
        return items;
    };
    // Twelve stored links, 0 to 11, are two more than the dialog offers.
    std::vector<int> twelve(12);
    std::iota(twelve.begin(), twelve.end(), 0);
    std::string ten;
    for (int n = 0; n < 10; ++n)
        ten += "http://l" + std::to_string(n) + ".fr ";
    EXPECT_EQ(offered(twelve), ten) << "at most ten";
    // Position 2 is empty, so the reading stops after 0 and 1, and the links at 3 and 4 are not
    // offered.
    EXPECT_EQ(offered({0, 1, 3, 4}), "http://l0.fr http://l1.fr ") << "up to the first empty one";
    EXPECT_EQ(offered({}), "");
}

TEST(TextCommands, ChangeCaseOfSelectedGraphicTextIsOneUndoStep)
{
    TextScene s;
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("jean-pierre dupont. ok").release(), 1000000, 1000000);
    s.Page()->SelectObject(text, FALSE);
    const auto shown = [&] {
        CString t;
        text->GetText(t, 1);
        return std::string(t.GetString());
    };
    // The hyphen begins a new word for this command, so "pierre" gets its capital as well.
    Command(s, ID_CASE_WORDS);
    EXPECT_EQ(shown(), "Jean-Pierre Dupont. Ok");
    // Works on the result of the previous command: capitals inside a sentence go, including the
    // one after the hyphen, while the word after the full stop keeps its own.
    Command(s, ID_CASE_FIRST_WORD);
    EXPECT_EQ(shown(), "Jean-pierre dupont. Ok");
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    s.Tasks().Undo();
    EXPECT_EQ(shown(), "Jean-Pierre Dupont. Ok");
}

TEST(TextCommands, HorizontalAlignmentOfFramesAndGraphicTextIsOneStepAndWithoutSelectionOnlyTheDefault)
{
    TextScene s;
    TextAttributes& t = s.view.m_curTextAttrs;
    // Nothing selected: only the default for new text, ticked in the menu.
    Command(s, ID_PARA_CENTRE);
    EXPECT_EQ(t.just[1], int(CParAttr::kCentred));
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    // The menu tick follows the default when nothing is selected, and one alignment is ticked at a
    // time.
    EXPECT_EQ(Update(s, ID_PARA_CENTRE).m_nCheck, 1);
    EXPECT_EQ(Update(s, ID_PARA_ALIGN_LEFT).m_nCheck, 0);

    CTextRect* frame = PlaceTextFrame(s);
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("Pavonel").release(), 1000000, 9000000);
    s.Page()->SelectObject(frame, FALSE);
    // Added to the selection, not put in its place, so the next command meets a frame and a
    // graphic text together.
    s.Page()->AddToSelection(text, 1);
    const auto frameAlignment = [&] { return frame->GetSelectionParAttr().m_alignment; };
    Command(s, ID_PARA_ALIGN_RIGHT);
    EXPECT_EQ(s.Tasks().GetCount(), 1) << "both objects in one step";
    EXPECT_EQ(text->m_nAlignment, int(CParAttr::kRight));
    EXPECT_EQ(frameAlignment(), int(CParAttr::kRight));
    EXPECT_EQ(t.just[1], int(CParAttr::kRight)) << "whole objects: new text follows";
    EXPECT_TRUE(Update(s, ID_PARA_ALIGN_RIGHT).m_bEnabled);
    EXPECT_EQ(Update(s, ID_PARA_ALIGN_RIGHT).m_nCheck, 1);
    s.Tasks().Undo();
    // One undo puts both objects back on the left. The default for new text is not checked here.
    EXPECT_EQ(text->m_nAlignment, int(CParAttr::kLeft));
    EXPECT_EQ(frameAlignment(), int(CParAttr::kLeft));
}

TEST(TextCommands, VerticalTextTogglesOneLineOfGraphicTextAndBackToTheCurrentAlignment)
{
    TextScene s;
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("Pavonel").release(), 1000000, 1000000);
    s.Page()->SelectObject(text, FALSE);
    // The current alignment is made centred while the block itself is on the left, so leaving
    // vertical text can be seen to take the current one and not the block's earlier one.
    s.view.m_curTextAttrs.just[0] = CParAttr::kCentred;
    EXPECT_TRUE(Update(s, ID_TEXT_VERTICAL).m_bEnabled);
    EXPECT_EQ(Update(s, ID_TEXT_VERTICAL).m_nCheck, 0);
    Command(s, ID_TEXT_VERTICAL);
    // Vertical text is held as one more value of the block's alignment, 4, so it replaces the
    // horizontal alignment instead of adding to it.
    EXPECT_EQ(text->m_nAlignment, 4);
    EXPECT_EQ(Update(s, ID_TEXT_VERTICAL).m_nCheck, 1);
    Command(s, ID_TEXT_VERTICAL);
    EXPECT_EQ(text->m_nAlignment, int(CParAttr::kCentred));
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    // The first undo returns to vertical and the second to the left alignment the block had at the
    // start, not to the centred one.
    s.Tasks().Undo();
    s.Tasks().Undo();
    EXPECT_EQ(text->m_nAlignment, int(CParAttr::kLeft));

    // The last line is an index from 0, so 1 stands for two lines. It is set directly, without new
    // text, which is enough for the command to become unavailable.
    text->m_nLastLine = 1; // two lines
    EXPECT_FALSE(Update(s, ID_TEXT_VERTICAL).m_bEnabled);
}
