// Round trips of the text-frame editing tasks on a frame being edited: the
// page, selection, mode and mouse state come back exactly, and with them the
// story's characters, runs, paragraph attributes, caret, selection and
// typing attributes.
#include "tests/undo/UndoHarness.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CConnectTextBlockTask.h"
#include "undo/CDisconnectTextBlockTask.h"
#include "undo/CDragDropStaticTextTask.h"
#include "undo/CInsertFieldStaticTextTask.h"
#include "undo/CInsertSymbolStaticTextTask.h"
#include "undo/CPasteInStaticTextTask.h"
#include "undo/CReplaceStaticTextTask.h"
#include "undo/CStaticTextTaskVide.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "text/labels/CNumberIndent.h"
#include "undo/CTypeStaticTextTask.h"

#include <gtest/gtest.h>

#include <cstring>

namespace undo_test {

// Not in the anonymous namespace: the test classes that derive from it are not.
class TextTask : public UndoHarness {
public:
    // A frame on page 1 being edited, holding text; paragraphs split at
    // '\r'. The characters between '<' and '>' are typed in bold, so that
    // the story has runs; the caret ends at the end of the text.
    CTextRect* EditedFrame(const char* text, CRect rc = CRect(0, 0, 8000000, 4000000))
    {
        DeselectAllOnCurrentPage(&m_doc);
        auto* frame = new CTextRect;
        LOGFONT lf{};
        lf.lfHeight = 12;
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        frame->Create(nullptr, rc.left, rc.top, rc.right, rc.bottom, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
        document_test::Place(*Page(1), frame, 1000, 1000);
        // The editing tasks run on a selected frame in text mode with the mouse editing. All three
        // are set before the text goes in, so that a round trip starts from a real editing state.
        Select({frame});
        SetMode(EditMode::TextBlock);
        m_view.SetMouseState(CTavixView::kMouseEditingText);
        CNewBlock& story = *frame->GetBlock();
        // Taken from the fresh story, so '>' returns to the attributes the frame was created with.
        const CCharAttr plain = story.m_typingCharAttr;
        CCharAttr bold = plain;
        bold.m_logFont.lfWeight = 700;
        // Markers take no offset but a break takes one: in "abc<de>f\rghi", 'd' is at 3, 'f' at 5,
        // the break at 6 and 'g' at 7. The offsets used in the tests below are counted this way.
        for (const char* p = text; *p; ++p) {
            if (*p == '<' || *p == '>')
                story.SetPendingCharAttr(*p == '<' ? bold : plain);
            else if (*p == '\r')
                story.SplitParagraph(TRUE);
            else
                story.InsertChar(BYTE(*p), TRUE);
        }
        story.UpdateCaret();
        return frame;
    }
    static CString Text(CTextRect* frame)
    {
        // Paragraph breaks come back as '\r', each counting as one character, so an index into
        // this string is also an offset in the story.
        CString text;
        frame->GetText(text, 1);
        return text;
    }
    // Selects the characters from `from` up to but not including `to`. In "ab\rcd", 1 and 4 select
    // "b\rc". This overload would hide the harness's Select, which the using declaration at the
    // end of the class brings back.
    static void Select(CTextRect* frame, unsigned from, unsigned to)
    {
        CNewBlock& story = *frame->GetBlock();
        story.SetSelection(story.MakeTextPos(from), story.MakeTextPos(to));
        story.UpdateCaret(); // as a selection made with the mouse
    }
    static void Caret(CTextRect* frame, unsigned at)
    {
        CNewBlock& story = *frame->GetBlock();
        // An active selection must go first, since a task given a selection works on that rather
        // than at the caret.
        story.ClearSelection();
        story.m_caret = story.MakeTextPos(at);
        story.UpdateCaret();
    }
    // The drop point of the character boundary at offset `at`, in the
    // frame's parent coordinates; the story's caret and selection stay.
    static CPoint DropPoint(CTextRect* frame, unsigned at)
    {
        CNewBlock& story = *frame->GetBlock();
        // The caret is moved only to be measured, so everything that moving it may disturb is kept
        // here and put back. A drag needs this: its source selection has to survive when it is
        // dropped in its own frame.
        const CTextPos caret = story.m_caret, anchor = story.m_selectionAnchor, end = story.m_selectionEnd;
        const BOOL active = story.m_bSelectionActive;
        story.m_caret = story.MakeTextPos(at);
        story.UpdateCaret();
        // UpdateCaret works out this point from m_caret, so it is read right after the update and
        // before the old caret returns.
        const CPoint p = story.m_caretPoint;
        story.m_caret = caret;
        story.m_selectionAnchor = anchor;
        story.m_selectionEnd = end;
        story.m_bSelectionActive = active;
        // Run again so that the caret point matches the restored caret and not the measured one.
        story.UpdateCaret();
        CRect rc;
        frame->GetFrameRect(rc);
        // The caret point is relative to the frame, so the frame's corner is added.
        return CPoint(rc.left + p.x, rc.top + p.y - 1);
    }
    static int Weight(CTextRect* frame, unsigned at)
    {
        CNewBlock& story = *frame->GetBlock();
        // `at` names the character itself: with "abc<de>f", 3 gives the weight of 'd', which is
        // bold.
        return story.GetCharAttrAt(story.MakeTextPos(at)).m_logFont.lfWeight;
    }
    // The frame's rectangle in its page.
    CRect OnPage(CTextRect* frame)
    {
        // A frame can change by its offset, by its rectangle or by both. Adding the two gives
        // edges that can be compared before and after it grows.
        POINT at{};
        Page(1)->GetChildOffset(&at, frame);
        return frame->Rect() + CPoint(at);
    }
    using UndoHarness::Select;
};

TEST_F(TextTask, TypingDeletingAndCuttingRoundTrip)
{
    struct Row {
        const char* name;
        unsigned from, to; // a selection, or the caret when equal
        std::function<CTask*(TextTask&, CTextRect*)> make;
        // Written with the same bold markers as the source text for reading; they are removed
        // before the comparison, so this column checks characters and breaks but not weights.
        const char* after;
    };
    // Offsets refer to "abcdef\rghi\rjkl". Typing over 2 to 9 removes "cdef\rgh" and leaves "ab",
    // "XX", "i\rjkl". Backspacing twice from 7 takes the break at 6 and the 'f' at 5, joining two
    // paragraphs. In the pasted "1\r\n2\n3", the pair "\r\n" makes one break and the lone "\n"
    // another.
    const Row rows[] = {
        {"type over a selection", 2, 9,
         [](TextTask& t, CTextRect* f) { return new CTypeStaticTextTask(&t.m_doc, f, 'X', 2); }, "abXXi\rjkl"},
        {"type a break", 3, 3,
         [](TextTask& t, CTextRect* f) { return new CTypeStaticTextTask(&t.m_doc, f, 13, 1); }, "abc\r<de>f\rghi\rjkl"},
        {"backspace over a break", 7, 7,
         [](TextTask& t, CTextRect* f) { return new CTypeDeleteStaticTextTask(&t.m_doc, f, 0, 2, TRUE); },
         "abc<de>ghi\rjkl"},
        {"delete", 1, 1,
         [](TextTask& t, CTextRect* f) { return new CTypeDeleteStaticTextTask(&t.m_doc, f, 1, 3, TRUE); },
         "a<e>f\rghi\rjkl"},
        {"cut a selection", 4, 11,
         [](TextTask& t, CTextRect* f) { return new CCutInStaticTextTask(&t.m_doc, f); }, "abc<d>jkl"},
        {"cut nothing", 4, 4, [](TextTask& t, CTextRect* f) { return new CCutInStaticTextTask(&t.m_doc, f); },
         "abc<de>f\rghi\rjkl"},
        {"paste breaks at the caret", 2, 2,
         [](TextTask& t, CTextRect* f) { return new CPasteInStaticTextTask(&t.m_doc, f, "1\r\n2\n3"); },
         "ab1\r2\r3c<de>f\rghi\rjkl"},
        {"paste over a selection", 0, 4,
         [](TextTask& t, CTextRect* f) { return new CPasteInStaticTextTask(&t.m_doc, f, "Z"); }, "Z<e>f\rghi\rjkl"},
        {"empty the frame", 5, 5,
         [](TextTask& t, CTextRect* f) { return new CStaticTextTaskVide(&t.m_doc, f); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextTask& t = *this;
        // Each row gets its own frame, so the text one row leaves behind does not shift the
        // offsets of the next.
        CTextRect* frame = EditedFrame("abc<de>f\rghi\rjkl");
        if (row.from == row.to)
            Caret(frame, row.from);
        else
            Select(frame, row.from, row.to);
        // The round trip ends with the task done, so the text read after it is the task's result.
        // The Undo further down goes back to look at the state before it.
        ExpectRoundTrip([&] { return row.make(t, frame); });
        CString expected(row.after);
        expected.Remove('<');
        expected.Remove('>');
        EXPECT_STREQ(Text(frame).GetString(), expected.GetString());
        m_stack.Undo();
        if (row.from != row.to) { // the selection comes back selected
            EXPECT_TRUE(frame->HasSelection());
        }
        m_stack.Redo();
    }
}

TEST_F(TextTask, PastedTextObjectsKeepTheirLooksAndFields)
{
    // Graphic-text characters as the clipboard copies them: a bold "x", a
    // merge field, a break handing on a centred paragraph, then "y".
    CTextRect* frame = EditedFrame("ab\rcd");
    // The paste changes this story in place, so the reference stays good through the undo and redo
    // below.
    CNewBlock& story = *frame->GetBlock();
    PastedTextObjects objects;
    CCharAttr bold = story.m_typingCharAttr, field = story.m_typingCharAttr;
    bold.m_logFont.lfWeight = 700;
    field.m_extra = 3;
    CParAttr centred = story.m_paragraphs[0]->m_parAttr;
    centred.m_alignment = CParAttr::kCentred;
    // Each character carries its own attributes. The character 13 is a break and takes its
    // paragraph attributes from `paragraphs`, so one break goes with one entry there.
    objects.chars = {{'x', bold}, {15, field}, {13, bold}, {'y', story.m_typingCharAttr}};
    objects.paragraphs = {centred};
    Select(frame, 1, 4); // "b\rc"
    // Replacing "b\rc" in "ab\rcd" leaves 'a', 'x', the field, the break, 'y' and 'd' at offsets 0
    // to 5. The bold is therefore looked for at 1 and the field at 2.
    ExpectRoundTrip([&] { return new CPasteInStaticTextTask(&m_doc, frame, objects); });
    EXPECT_EQ(BYTE(story.GetText()[2]), 15) << "the field stays a field";
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(2)).m_extra, 3);
    EXPECT_EQ(Weight(frame, 1), 700);
    // The pasted break gives its centring to the paragraph it ends, which is the one that began
    // with 'a'.
    EXPECT_EQ(story.m_paragraphs[0]->m_parAttr.m_alignment, CParAttr::kCentred);
    // One break was replaced and one pasted, so the story still has two paragraphs.
    EXPECT_EQ(story.m_paragraphCount, 2u);
    m_stack.Undo();
    EXPECT_TRUE(frame->HasSelection()) << "the replaced selection comes back selected";
}

TEST_F(TextTask, FieldAndSymbolInsertion)
{
    CTextRect* frame = EditedFrame("ab");
    // The document keeps a count of its merge fields apart from the text, so undo has to bring it
    // down as well.
    const int fields = m_doc.m_nMergeFields;
    ExpectRoundTrip([&] { return new CInsertFieldStaticTextTask(&m_doc, frame, 3, 15); });
    // The round trip has inserted the field several times by now, yet it must be counted once.
    EXPECT_EQ(m_doc.m_nMergeFields, fields + 1);
    EXPECT_EQ(BYTE(frame->GetBlock()->GetText()[2]), 15);
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_nMergeFields, fields);
    // The field is put back at offset 2, so that the symbol inserted next lands at 3.
    m_stack.Redo();

    CFontCaract symbolFont;
    symbolFont.m_strFace = "Symbol";
    // Copied as a string before the insertion, to compare with the typing font afterwards: the
    // symbol has its own font, but what is typed after it must not.
    const CString face = frame->GetBlock()->m_typingCharAttr.m_logFont.lfFaceName;
    ExpectRoundTrip([&] { return new CInsertSymbolStaticTextTask(&m_doc, frame, 'q', symbolFont); });
    CNewBlock& story = *frame->GetBlock();
    EXPECT_STREQ(story.GetCharAttrAt(story.MakeTextPos(3)).m_logFont.lfFaceName, "Symbol");
    EXPECT_STREQ(story.m_typingCharAttr.m_logFont.lfFaceName, face.GetString()) << "the typing font is kept";
}

TEST_F(TextTask, FindReplaceUndoesTheOccurrenceItReplaced)
{
    // Undo once searched the replacement again from the start and turned
    // back an older "dog" that was never replaced.
    CTextRect* frame = EditedFrame("dog cat");
    // The search starts before both words and finds "cat" at offset 4. The "dog" at 0 looks just
    // like the replacement, so undo has to rely on the place replaced and not on the text.
    Caret(frame, 0);
    ExpectRoundTrip([&] { return new CFindReplaceStaticTextTask(&m_doc, frame, "cat", "dog"); });
    EXPECT_STREQ(Text(frame).GetString(), "dog dog");
    m_stack.Undo();
    EXPECT_STREQ(Text(frame).GetString(), "dog cat");
    m_stack.Redo();
    EXPECT_STREQ(Text(frame).GetString(), "dog dog");

    // A search that finds nothing still goes on the stack as a task. Its undo must be harmless,
    // including for the "dog" that the previous task put in.
    auto* missing = new CFindReplaceStaticTextTask(&m_doc, frame, "cow", "dog");
    m_stack.AddTask(missing);
    EXPECT_FALSE(missing->Found());
    m_stack.Undo();
    EXPECT_STREQ(Text(frame).GetString(), "dog dog");
}

TEST_F(TextTask, ReplaceAllOnASelectionSelectsTheNewExtent)
{
    // Offsets: 'x' 0, 'e' 1, space 2, "ee" 3 and 4, break 5, bold 'e' 6. Selecting 1 to 6 takes
    // the break but stops before the bold 'e'.
    CTextRect* frame = EditedFrame("xe ee\r<e>x e");
    // "e ee\r" selected: its three e's change, the one after does not.
    Select(frame, 1, 6);
    // Filled in by the lambda so that the count can be asked for later; the stack owns the task.
    CReplaceStaticTextTask* task = nullptr;
    ExpectRoundTrip([&] { return task = new CReplaceStaticTextTask(&m_doc, frame, "e", "EE", TRUE); });
    EXPECT_EQ(task->GetCount(), 3);
    EXPECT_STREQ(Text(frame).GetString(), "xEE EEEE\rex e");
    CNewBlock& story = *frame->GetBlock();
    EXPECT_EQ(story.m_selectionAnchor.GetAbsoluteOffset(), 1u);
    // Each of the three replacements adds one character to the five selected, so the new extent is
    // 8 long and runs from 1 to 9.
    EXPECT_EQ(story.m_selectionEnd.GetAbsoluteOffset(), 9u);
    // The bold "e" keeps its run through a replace-all of the whole text.
    Caret(frame, 0);
    ExpectRoundTrip([&] { return new CReplaceStaticTextTask(&m_doc, frame, "x", "", TRUE); });
    EXPECT_STREQ(Text(frame).GetString(), "EE EEEE\re e");
    // Both x's are gone: the first, at 0, moved the bold 'e' from 9 to 8, while the second stood
    // behind it.
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(8)).m_logFont.lfWeight, 700);
}

TEST_F(TextTask, TypingIntoAnOverflowingFrameKeepsEditing)
{
    // The frame's growth is a transformation task of its own, undone first;
    // editing goes on through it.
    CTextRect* frame = EditedFrame("a", CRect(0, 0, 3000000, 600000));
    // Six breaks make seven lines, more than a frame 600000 high can show, which is what sets off
    // the growth.
    ExpectRoundTrip([&] { return new CTypeStaticTextTask(&m_doc, frame, 13, 6); });
    EXPECT_EQ(m_view.GetMouseState(), CTavixView::kMouseEditingText);
    // A single undo has to take back both the growth and the six breaks.
    m_stack.Undo();
    EXPECT_STREQ(Text(frame).GetString(), "a");
}

TEST_F(TextTask, AnOverflowingFrameGrowsAwayFromTheEdgeItsJustificationHolds)
{
    // Grown by (text height + 2 x margin) x 1.01 / layout height, the top
    // edge staying for a top-justified frame, the bottom edge for a
    // bottom-justified one; undo gives the first size back.
    for (int justification : {0, 2}) {
        SCOPED_TRACE(justification);
        CTextRect* frame = EditedFrame("a", CRect(0, 0, 3000000, 600000));
        frame->SetVerticalJustification(justification);
        CNewBlock& story = *frame->GetBlock();
        const CRect before = OnPage(frame);
        // Read before typing, because the growth changes the layout height while the expected
        // factor is built on the old one.
        const int layoutHeight = story.m_frames[0]->m_height;
        ExpectRoundTrip([&] { return new CTypeStaticTextTask(&m_doc, frame, 13, 6); });
        const CRect after = OnPage(frame);
        // With a height and layout height of 600000, no margin and a text 1000000 high, this would
        // give 600000 x 1000000 x 1.01 / 600000 = 1010000.
        const double expected = before.Height() * (story.m_frames[0]->GetTextHeight() + 2.0 * frame->GetMargin()) *
                                1.01 / layoutHeight;
        // The tolerance of 2 units leaves room for rounding to whole coordinates.
        EXPECT_NEAR(after.Height(), expected, 2.0);
        EXPECT_GT(after.Height(), before.Height());
        if (justification == 0) {
            EXPECT_EQ(after.top, before.top);
        } else {
            EXPECT_EQ(after.bottom, before.bottom);
        }
        m_stack.Undo();
        // Compared as a whole rectangle in the page, so a frame that got its height back at
        // another place would fail.
        EXPECT_EQ(OnPage(frame), before);
        EXPECT_STREQ(Text(frame).GetString(), "a");
    }
}

TEST_F(TextTask, CellsAndLinkedFramesNeverGrow)
{
    auto* table = new CTableau;
    auto* cell = new CCell(0, 0, CSize(3000000, 600000));
    cell->SetText("ab");
    const POINT origin{0, 0};
    // The offset and the child go to the same end of their lists, so that they keep the same rank.
    // The cell then gets its parent, and the bounds are worked out last, once the table has its
    // content.
    table->AddOffsetsTail(&origin);
    table->AddChildTail(0, 0, cell);
    cell->SetParent(table);
    table->RecalcBounds(0, 0, 0);
    document_test::Place(*Page(1), table, 1000, 1000);
    CTextRect* first = EditedFrame("a", CRect(0, 0, 3000000, 600000));
    CTextRect* second = EditedFrame("", CRect(0, 0, 3000000, 600000));
    // The link makes `first` part of a chain of two frames, so its surplus text can run on into
    // `second`.
    m_stack.AddTask(new CConnectTextBlockTask(&m_doc, first, second));
    for (CTextRect* frame : {static_cast<CTextRect*>(cell), first}) {
        SCOPED_TRACE(frame == first ? "linked" : "cell");
        DeselectAllOnCurrentPage(&m_doc);
        m_doc.SelectObject(frame);
        Caret(frame, 1);
        const CRect before = frame->Rect();
        ExpectRoundTrip([&] { return new CTypeStaticTextTask(&m_doc, frame, 13, 8); });
        // This guards the test itself: a text that fitted would leave the rectangle unchanged for
        // the wrong reason. A cell overflows, while a linked frame hands its text on and so is
        // recognised by its chain.
        EXPECT_TRUE(frame->HasOverflow() || frame->GetChainFrameCount() > 1) << "the text does not fit";
        EXPECT_EQ(frame->Rect(), before);
    }
    // Emptying the selected cell, as Suppr on selected cells does.
    DeselectAllOnCurrentPage(&m_doc);
    m_doc.SelectObject(cell);
    ExpectRoundTrip([&] { return new CStaticTextTaskVide(&m_doc, cell); });
    EXPECT_STREQ(Text(cell).GetString(), "");
    m_stack.Undo();
    // The eight breaks typed at caret 1 are still in the cell, since the loop left its task done;
    // undoing the emptying brings them back between 'a' and 'b'.
    EXPECT_STREQ(Text(cell).GetString(), "a\r\r\r\r\r\r\r\rb");
}

TEST_F(TextTask, CharacterAttributesLabelsAndRanges)
{
    TextSettings bold;
    // The mask tells which members of the settings are applied; the others are ignored whatever
    // they hold.
    bold.mask = CChangeStaticTextSettingsTask::kBold;
    bold.bold = TRUE;
    TextSettings both = bold;
    both.mask |= CChangeStaticTextSettingsTask::kFace;
    both.font = CFontCaract("DejaVu Serif", 0);
    CTextRect* frame = EditedFrame("abc\rdef");
    CNewBlock& story = *frame->GetBlock();
    // A single attribute gives its own label, and several together the general one. Both tasks are
    // temporaries, built for their name and not run through the stack.
    EXPECT_STREQ(CChangeStaticTextSettingsTask(&m_doc, frame, bold).GetName(), "Gras");
    EXPECT_STREQ(CChangeStaticTextSettingsTask(&m_doc, frame, both).GetName(), "Format Caract\xE8res"); // the labels are in code page 1252

    // At a bare caret only the characters about to be typed change.
    Caret(frame, 1);
    const Snapshot before = Snap();
    ExpectRoundTrip([&] { return new CChangeStaticTextSettingsTask(&m_doc, frame, bold); });
    EXPECT_EQ(story.m_typingCharAttr.m_logFont.lfWeight, 700);
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(0)).m_logFont.lfWeight, 400);
    // Only the pages are compared, because the typing attributes do change.
    EXPECT_EQ(Snap().pages, before.pages) << "the text is left alone";

    // Hyphenation at a caret takes the whole text.
    TextSettings hyphenate;
    hyphenate.mask = CChangeStaticTextSettingsTask::kHyphenation;
    hyphenate.flag2 = 1;
    // Unlike bold, this changes characters with nothing selected, so offsets from both paragraphs
    // are checked.
    ExpectRoundTrip([&] { return new CChangeStaticTextSettingsTask(&m_doc, frame, hyphenate); });
    for (unsigned at : {0u, 2u, 5u})
        EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(at)).m_flag2, 1) << at;

    // A selection over a paragraph break.
    Select(frame, 2, 5);
    ExpectRoundTrip([&] { return new CChangeStaticTextSettingsTask(&m_doc, frame, both); });
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(1)).m_logFont.lfWeight, 400);
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(4)).m_logFont.lfWeight, 700);
    EXPECT_STREQ(story.GetCharAttrAt(story.MakeTextPos(4)).m_logFont.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(5)).m_logFont.lfWeight, 400);
}

TEST_F(TextTask, MergeFieldSizeInTheFrameName)
{
    // The digits are read only where they exist; a size of four digits
    // leaves the name alone rather than breaking it.
    const struct {
        // The size is the three characters before "!@", read as decimal: "012" gives 12. A name
        // that is too short, has a non-digit among the three or lacks the leading \xB5 gives -1.
        // One literal is split in two because a '1' right after \xB5 would be taken into the hex
        // escape.
        const char* name;
        int size;
    } reads[] = {{"\xB5Nom012!@", 12}, {"\xB5!@", -1}, {"\xB5" "1!@", -1}, {"\xB5N0x2!@", -1}, {"Nom012!@", -1}};
    for (const auto& r : reads)
        EXPECT_EQ(MergeNameSize(r.name), r.size) << r.name + 1;
    // 1500 does not fit in the three digits, so the name comes back whole, including the 'z' after
    // the marker.
    EXPECT_STREQ(WithMergeNameSize("\xB5Nom012!@z", 1500).GetString(), "\xB5Nom012!@z");

    m_doc.m_strMergePath = "/tmp/adresses.csv";
    CTextRect* frame = EditedFrame("Nom");
    frame->SetInternalName("\xB5Nom012!@z");
    Select(frame, 0, 3);
    TextSettings size;
    size.mask = CChangeStaticTextSettingsTask::kSize;
    size.size = 24;
    m_stack.AddTask(new CChangeStaticTextSettingsTask(&m_doc, frame, size));
    EXPECT_STREQ(frame->GetInternalName().GetString(), "\xB5Nom024!@z");
    // The name belongs to the frame and not to the story, so undoing the character change has to
    // restore it separately.
    m_stack.Undo();
    EXPECT_STREQ(frame->GetInternalName().GetString(), "\xB5Nom012!@z");
    // The text does take the size of 1500; it is the name alone that stays.
    size.size = 1500;
    m_stack.AddTask(new CChangeStaticTextSettingsTask(&m_doc, frame, size));
    EXPECT_STREQ(frame->GetInternalName().GetString(), "\xB5Nom012!@z");
}

TEST_F(TextTask, ParagraphChangesAndNumbering)
{
    CTextRect* frame = EditedFrame("un\rdeux\rtrois\rquatre");
    CNewBlock& story = *frame->GetBlock();
    // The mask given to the task picks the entries that count: here entry 1, the left indent, and
    // entry 6, the alignment. The zeros elsewhere are not applied.
    const int values[9] = {0, 500000, 0, 0, 0, 0, CParAttr::kCentred, 0, 0};
    // "deux\r" selected: the selection ends at the start of "trois".
    Select(frame, 3, 8);
    ExpectRoundTrip([&] {
        return new CChangeParagAttribStaticTextTask(&m_doc, frame, values, Vector<CTab>(), nullptr,
                                                    CParagraph::kLeftIndent | CParagraph::kAlignment, FALSE);
    });
    EXPECT_EQ(story.m_paragraphs[0]->m_parAttr.m_leftIndent, 0);
    EXPECT_EQ(story.m_paragraphs[1]->m_parAttr.m_leftIndent, 500000);
    EXPECT_EQ(story.m_paragraphs[1]->m_parAttr.m_alignment, CParAttr::kCentred);
    EXPECT_EQ(story.m_paragraphs[2]->m_parAttr.m_leftIndent, 0) << "a selection ending at its start leaves it";

    // A numbering over the whole text numbers 1 to 4.
    CNumberIndent numbering;
    // The number to start from; the task counts up from it, so paragraph p receives p + 1.
    numbering.m_number = 1;
    // Nothing is selected, yet all four paragraphs are numbered, because the task's last argument
    // is TRUE here and FALSE above.
    Caret(frame, 0);
    ExpectRoundTrip([&] {
        return new CChangeParagAttribStaticTextTask(&m_doc, frame, values, Vector<CTab>(), &numbering,
                                                    CParagraph::kLabel, TRUE);
    });
    for (unsigned p = 0; p < 4; ++p) {
        const CIndent& label = story.m_paragraphs[p]->m_parAttr.GetIndent();
        // The kind is asserted first because the static_cast on the next line is valid only for a
        // number label.
        ASSERT_EQ(label.GetKind(), CIndent::kNumber);
        EXPECT_EQ(static_cast<const CNumberIndent&>(label).m_number, int(p) + 1);
    }
}

TEST_F(TextTask, FrameSettingsAndScalingComeBackExactly)
{
    CTextRect* frame = EditedFrame("ab<cd>\ref");
    ExpectRoundTrip([&] { return new CJustificationVerticaleStaticTextTask(&m_doc, frame, 2); });
    EXPECT_EQ(frame->GetVerticalJustification(), 2);
    ExpectRoundTrip([&] { return new CStaticTextTaskChangePadding(&m_doc, frame, 120000); });
    EXPECT_EQ(frame->GetMargin(), 120000);

    // Ten scalings by 1.1, undone and redone: each size comes back as it was.
    CNewBlock& story = *frame->GetBlock();
    // Taken after the two settings tasks above, so ten undos must end exactly here. The stack has
    // to be deep enough for all ten, as it drops its oldest tasks when full.
    const Snapshot before = Snap();
    for (int i = 0; i < 10; ++i)
        m_stack.AddTask(new CStaticTextTaskFit(&m_doc, frame, 1.1));
    // The sizes run 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 29. Each step starts from the rounded
    // size before it; the fourth is 16.5, which goes down to 16.
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(0)).m_logFont.lfHeight, 29) << "12 x 1.1, rounded halves down, ten times";
    const Snapshot scaled = Snap();
    for (int i = 0; i < 10; ++i)
        m_stack.Undo();
    EXPECT_EQ(Snap(), before);
    for (int i = 0; i < 10; ++i)
        m_stack.Redo();
    EXPECT_EQ(Snap(), scaled);
}

TEST_F(TextTask, LanguageUndoGivesTheTypingLanguageBack)
{
    // Undone at a bare caret, the language of what is typed next was left
    // changed.
    CTextRect* frame = EditedFrame("ab");
    CNewBlock& story = *frame->GetBlock();
    const int before = story.m_typingCharAttr.m_language;
    ExpectRoundTrip([&] { return new CChangeStaticTextLanguageTask(&m_doc, frame, 3); });
    // With a bare caret the language goes to the typing attributes, so it is read there and not
    // from a character.
    EXPECT_EQ(story.m_typingCharAttr.m_language, 3);
    m_stack.Undo();
    EXPECT_EQ(story.m_typingCharAttr.m_language, before);
}

TEST_F(TextTask, FitToFrameShrinksOrGrowsAndUndoesExactly)
{
    // Overflowing text shrinks until it fits; text with room grows until
    // one more point would not fit. Undo gives every size back.
    const struct {
        const char* name;
        CRect rc;
        bool shrinks;
    } rows[] = {{"overflowing", CRect(0, 0, 3000000, 700000), true}, {"with room", CRect(0, 0, 8000000, 4000000), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CTextRect* frame = EditedFrame("un deux\r<trois> quatre cinq", row.rc);
        CNewBlock& story = *frame->GetBlock();
        // Makes sure that the frame starts on the side its row claims; otherwise the direction of
        // the change would prove nothing.
        ASSERT_EQ(frame->HasOverflow(), row.shrinks);
        CAdjustTextSizeToFrameStaticTextTask* task = nullptr;
        ExpectRoundTrip([&] { return task = new CAdjustTextSizeToFrameStaticTextTask(&m_doc, frame); });
        EXPECT_STREQ(task->GetName(), "Ajuster le texte au cadre");
        // The change is in points and signed: negative when the text shrank, positive when it
        // grew.
        EXPECT_EQ(task->GetChange() < 0, row.shrinks);
        EXPECT_NE(task->GetChange(), 0);
        EXPECT_FALSE(frame->HasOverflow());
        // The size was 12 and the same change applies to the characters, so a change of -3 would
        // leave 9.
        EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(0)).m_logFont.lfHeight, 12 + task->GetChange());
        m_stack.Undo();
        // Offset 9 is the 'r' of the bold "trois", so the size is checked in a second run and
        // paragraph, not just at the start.
        EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(9)).m_logFont.lfHeight, 12);
        m_stack.Redo();
    }
}

} // namespace undo_test

namespace undo_test {

TEST_F(TextTask, DraggingMovesOrCopiesTheTextWithItsFormats)
{
    // "<de>" is bold: it keeps its weight wherever it lands.
    const struct {
        const char* name;
        bool otherFrame;
        BOOL copy;
        // Drop offsets count in the target before anything is removed. In "abcdef\rghi", moving 3
        // to 5 to offset 8 drops "de" between 'g' and 'h', although that place becomes 6 once the
        // two characters are gone.
        unsigned from, to, drop;
        const char* source;
        const char* target;
    } rows[] = {
        {"moved within", false, FALSE, 3, 5, 8, "abcf\rgdehi", nullptr},
        {"copied within", false, TRUE, 3, 5, 0, "deabcdef\rghi", nullptr},
        {"moved between", true, FALSE, 3, 5, 1, "abcf\rghi", "xdey"},
        {"copied between", true, TRUE, 3, 5, 2, "abcdef\rghi", "xyde"},
        {"moved with a break", true, FALSE, 3, 8, 1, "abchi", "xdef\rgy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The target is made first because EditedFrame leaves its new frame selected and edited,
        // and that has to be the source.
        CTextRect* target = row.otherFrame ? EditedFrame("xy") : nullptr;
        CTextRect* source = EditedFrame("abc<de>f\rghi");
        target = target ? target : source;
        Select(source, row.from, row.to);
        ExpectRoundTrip([&] {
            // The drop point is measured when the task is made, after the selection is set;
            // DropPoint leaves that selection in place for the task to drag.
            return new CDragDropStaticTextTask(&m_doc, source, target, DropPoint(target, row.drop), row.copy);
        });
        EXPECT_STREQ(Text(source).GetString(), row.source);
        // Rows within one frame have no target text, as the source text already shows the whole
        // result.
        if (row.target) {
            EXPECT_STREQ(Text(target).GetString(), row.target);
        }
        const CString text = Text(target);
        // The first "de" is the moved or copied one in each row: in "deabcdef\rghi" the copy
        // stands at 0, before the original.
        EXPECT_EQ(Weight(target, unsigned(text.Find("de"))), 700);
        m_stack.Undo();
        EXPECT_TRUE(source->HasSelection()) << "the dragged text is selected again";
        EXPECT_EQ(Weight(source, 3), 700);
        m_stack.Redo();
    }
}

TEST_F(TextTask, LinkingFramesKeepsTheFormatsAndTheStories)
{
    CTextRect* first = EditedFrame("abc", CRect(0, 0, 3000000, 600000));
    CTextRect* second = EditedFrame("<de>f", CRect(0, 0, 3000000, 600000));
    Caret(first, 3);
    // Both stories are remembered by address. The typing task added next was made on the first
    // one, so the link and its undo must keep that very object in use rather than an equal copy.
    CNewBlock* const firstStory = first->GetBlock();
    CNewBlock* const secondStory = second->GetBlock();
    // Typing recorded on the first story, before the link and after its undo.
    m_stack.AddTask(new CTypeStaticTextTask(&m_doc, first, 'z', 1));
    ExpectRoundTrip([&] { return new CConnectTextBlockTask(&m_doc, first, second); });
    EXPECT_TRUE(second->SharesStoryWith(*first));
    EXPECT_STREQ(Text(first).GetString(), "abcz\rdef");
    // The stories are joined by a break: "abcz" fills 0 to 3, the break is 4, and 5 is the bold
    // 'd'.
    EXPECT_EQ(Weight(first, 5), 700) << "the joined text keeps its bold";
    m_stack.Undo();
    EXPECT_EQ(first->GetBlock(), firstStory) << "each frame shows its own story again";
    EXPECT_EQ(second->GetBlock(), secondStory);
    EXPECT_STREQ(Text(second).GetString(), "def");
    // This undo reaches the typing recorded before the link and takes out the 'z', which works
    // because the first frame has its old story again.
    m_stack.Undo();
    EXPECT_STREQ(Text(first).GetString(), "abc");
    // Two redos: the typing first, then the link, since the second task starts from the text with
    // the 'z'.
    m_stack.Redo();
    m_stack.Redo();
    EXPECT_STREQ(Text(first).GetString(), "abcz\rdef");

    // Cut after the first frame: the second gets an empty story of its own.
    ExpectRoundTrip([&] { return new CDisconnectTextBlockTask(&m_doc, first); });
    EXPECT_FALSE(second->SharesStoryWith(*first));
    // The address is kept while the cut is in force. The undo takes this story out of use, but the
    // task has to hold on to it for the redo, so that later tasks made on it would still find it.
    CNewBlock* const cutStory = second->GetBlock();
    m_stack.Undo();
    EXPECT_TRUE(second->SharesStoryWith(*first));
    EXPECT_EQ(first->GetBlock(), firstStory);
    m_stack.Redo();
    EXPECT_EQ(second->GetBlock(), cutStory) << "redo gives the same story back";
}

} // namespace undo_test
