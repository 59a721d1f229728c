// The undoable edits of graphic text: typing, deleting, pasting, dragging,
// and the attribute tasks. Each round trip compares the page records, the
// characters' codes, formats and styles, the selection, insertion point and
// typing format, and the glyph pool's reference counts.
#include "data/CMergeDataSource.h"
#include "document/CAppClipboard.h"
#include "graphictext/CTTField.h"
#include "undo/CInsertFieldDynamicTextTask.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/undo/UndoHarness.h"
#include "text/CGlyphPool.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "undo/CDynamicTextTaskChangeTextSettings.h"
#include "undo/CDynamicTextTaskPaste.h"
#include "undo/CDynamicTextTaskSpacing.h"
#include "undo/CDynamicTextTaskType.h"
#include "view/input/MouseStates.h"

#include <gtest/gtest.h>

namespace {

using undo_test::Snapshot;

// Tests the undoable edits of graphic text by carrying a task out, undoing it and redoing it, and
// comparing the document at each stop. A test places a block, puts it in edit mode or just selects
// it, sets the selection and caret, and only then makes the task, since the tasks take their old
// values from that state. RoundTrip drives the stack and leaves the task done, so a test that
// wants the original text calls Undo once more. Tests that loop over rows build a new scene for
// each, so no row sees another's edits.
class GraphicTextTasks : public undo_test::UndoHarness {
public:
    // The face must be in the font list before text is typed or pasted: with an empty list a paste
    // inserts nothing.
    GraphicTextTasks() { m_app.app.m_fontList.Add("Liberation Sans", 0); }

    // The 1 is the alignment and 36 the type size; later tests expect exactly these values back
    // after an undo. Placing the block on the page lets the tasks and snapshots find it.
    CTTBlock* AddBlock(const CString& text, BYTE charset = 0)
    {
        CTTBlock* block = graphictext_test::MakeBlock(text, 1, 36.0, charset).release();
        document_test::Place(*Page(1), block, 2000, 2000);
        return block;
    }
    // The block selected and being edited, as the view leaves it.
    CTTBlock* Edit(CTTBlock* block)
    {
        SetMode(EditMode::GraphicText);
        Select({block});
        block->SetEditState(1);
        m_view.SetMouseState(MS_TEXT_EDITING);
        return block;
    }
    // A merge field inside the block adds nothing to this string, although it takes up one child
    // position. Child indexes and string indexes differ once a field is present.
    static std::string Text(CTTBlock* block)
    {
        CString text;
        block->GetText(text, 1);
        return text.GetString();
    }
    // The task made (make may read the block), then done, undone and
    // redone twice: the states and the pool's counts before and after.
    // exactRecords false: the characters' codes, formats and styles, the
    // selection and typing format compared, not the page records (a size
    // changed and back leaves the glyph outlines rounded differently).
    template <class Make>
    Snapshot RoundTrip(Make make, bool exactRecords = true)
    {
        // The task is made before the first snapshot, so whatever its constructor does belongs to
        // the starting state and is not mistaken for an effect of the edit.
        CTask* task = make();
        const Snapshot before = Snap();
        // The counts show what the snapshots cannot: a glyph reference kept or released once too
        // often while the text itself looks right.
        const auto poolBefore = GlyphPool().CountReferences();
        m_stack.AddTask(task);
        const Snapshot after = Snap();
        const auto poolAfter = GlyphPool().CountReferences();
        // The second Undo works on characters that Redo created, not on those of the first run, so
        // a task that holds on to pointers from its first run fails here.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            m_stack.Undo();
            const Snapshot now = Snap();
            if (exactRecords)
                EXPECT_EQ(now, before) << "after Undo";
            else
                EXPECT_EQ(now.stories, before.stories) << "after Undo";
            EXPECT_EQ(GlyphPool().CountReferences(), poolBefore) << "pool after Undo";
            m_stack.Redo();
            if (exactRecords)
                EXPECT_EQ(Snap(), after) << "after Redo";
            else
                EXPECT_EQ(Snap().stories, after.stories) << "after Redo";
            EXPECT_EQ(GlyphPool().CountReferences(), poolAfter) << "pool after Redo";
        }
        // This is the state after the first run, and the block is left redone, not undone.
        return after;
    }
};

// A fresh fixture for each row of a table.
class FreshScene : public GraphicTextTasks {
    // GoogleTest declares TestBody pure virtual, so a fixture needs one before it can be created
    // as a local variable. The body is never what is tested; the rows use the object for its
    // document, page and stack.
    void TestBody() override {}
};

// SetSelection takes a start and a count: 2, 2 is "vo". Typing x replaces both characters with
// one, giving "Paxnel", and undo must bring back the text and the selection, not the text alone.
TEST_F(GraphicTextTasks, TypingOverASelectionGivesTheSelectionBackSelected)
{
    CTTBlock* block = Edit(AddBlock("Pavonel"));
    ASSERT_TRUE(block->SetSelection(2, 2));
    block->GetPositionAt(4, TRUE); // the caret at the selection's end
    RoundTrip([&] { return new CDynamicTextTaskType(&m_doc, block, 'x', 0, 0, 0, 0); });
    EXPECT_EQ(Text(block), "Paxnel");
    m_stack.Undo();
    EXPECT_EQ(Text(block), "Pavonel");
    int sel[2] = {};
    block->GetSelectedChars(sel, nullptr);
    EXPECT_EQ(sel[0], 2);
    EXPECT_EQ(sel[1], 2);
}

TEST_F(GraphicTextTasks, BackspaceAndDeleteGiveTheChildBackWithTheInsertionPointWhereItWas)
{
    // With the caret at 3 in "Pavonel", backspace takes the v at index 2 and delete takes the o at
    // index 3. Carets 0 and 7 cover the two ends of the text.
    struct Row {
        int caret, backspace;
        const char* after;
    };
    for (const Row& row : {Row{3, 1, "Paonel"}, Row{3, 0, "Pavnel"}, Row{0, 0, "avonel"}, Row{7, 1, "Pavone"}}) {
        SCOPED_TRACE(std::to_string(row.caret) + (row.backspace ? " backspace" : " delete"));
        FreshScene t;
        CTTBlock* block = t.Edit(t.AddBlock("Pavonel"));
        block->GetPositionAt(row.caret, TRUE);
        // The character to remove is recorded here, in the constructor, so the caret has to be in
        // place before this line.
        auto* task = new CDynamicTextTaskDelete(&t.m_doc, block, row.backspace);
        ASSERT_EQ(task->GetRecords().size(), 1u);
        t.RoundTrip([&] { return task; });
        EXPECT_EQ(Text(block), row.after);
        t.m_stack.Undo();
        // After a backspace at 3, the caret must return to 3, behind the restored character, and
        // not stay at 2, where the deletion left it.
        EXPECT_EQ(block->GetIndexOf(block->m_posCaret), row.caret);
    }
}

// A merge field inserted over a selection and a deleted one: each comes back
// as a field with its index, and the document's field count follows.
TEST_F(GraphicTextTasks, MergeFieldsAreInsertedAndComeBackAsFieldsOnUndo)
{
    // The source has to exist before the field is inserted, because the field shows its text at
    // once. Field 1 finds "Lyon" in slot 21, that is 20 + 1.
    m_doc.m_pMergeSource = new CMergeDataSource;
    m_doc.m_pMergeSource->m_nFields = 2;
    m_doc.m_pMergeSource->m_arrDisplay.SetSize(22);
    m_doc.m_pMergeSource->m_arrDisplay[21] = "Lyon";
    CTTBlock* block = Edit(AddBlock("Pavonel"));
    ASSERT_TRUE(block->SetSelection(2, 2));
    block->GetPositionAt(4, TRUE);
    const int fields = m_doc.m_nMergeFields;
    RoundTrip([&] { return new CInsertFieldDynamicTextTask(&m_doc, block, 1); });
    EXPECT_EQ(m_doc.m_nMergeFields, fields + 1);
    POSITION at = block->GetPositionAt(2);
    auto* field = dynamic_cast<CTTField*>(block->GetChildAtPos(at));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->m_nFieldIndex, 1);
    EXPECT_EQ(Text(field), "Lyon");
    // Code 15 marks a field among the block's characters; the index tells which field it is, so a
    // record needs both to restore it.
    EXPECT_EQ(block->GetCodeAt(at), 15);
    EXPECT_EQ(Text(block), "Panel") << "the field stands for one character";
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_nMergeFields, fields);
    EXPECT_EQ(Text(block), "Pavonel");
    // Puts the field back in the text, since the next part deletes it.
    m_stack.Redo();

    // Delete on the field, then its undo: code 15 with index 1 again.
    block->ClearSelection();
    // The field stands at index 2, where "vo" was, so a forward delete with the caret there hits
    // exactly the field.
    block->GetPositionAt(2, TRUE);
    auto* remove = new CDynamicTextTaskDelete(&m_doc, block, 0);
    ASSERT_EQ(remove->GetRecords().size(), 1u);
    EXPECT_EQ(remove->GetRecords()[0].code, 15);
    EXPECT_EQ(remove->GetRecords()[0].fieldIndex, 1);
    RoundTrip([&] { return remove; });
    m_stack.Undo();
    field = dynamic_cast<CTTField*>(block->GetChildAtPos(block->GetPositionAt(2)));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->m_nFieldIndex, 1);
    EXPECT_EQ(Text(field), "Lyon");
}

// A deletion record keeps a list of chosen style values, not a whole CSettings. The colour returns
// from the record, while a value outside the list, such as the line join, comes back as a default.
TEST_F(GraphicTextTasks, ADeletedCharacterGetsBackItsStyleValuesTheRestDefaulted)
{
    CTTBlock* block = Edit(AddBlock("ab"));
    CSettings red;
    // Fill and line get the same colour.
    red.m_fillColor = red.m_lineColor = RGB(200, 0, 0);
    red.m_dashStyle = 5;
    red.m_lineJoin = 2; // not one of the recorded values
    block->SetSelection(1, 1);
    block->ApplySettings(red, 0, TRUE);
    block->ClearSelection();
    block->GetPositionAt(1, TRUE);
    auto* task = new CDynamicTextTaskDelete(&m_doc, block, 0);
    ASSERT_EQ(task->GetRecords().size(), 1u);
    EXPECT_EQ(task->GetRecords()[0].code, 'b');
    EXPECT_EQ(task->GetRecords()[0].style[2], int(RGB(200, 0, 0)));
    m_stack.AddTask(task);
    m_stack.Undo();
    CSettings back;
    block->GetChildAtPos(block->GetPositionAt(1))->GetSettings(&back);
    EXPECT_EQ(back.m_fillColor, RGB(200, 0, 0));
    EXPECT_NE(back.m_lineJoin, 2); // not recorded: a fresh record's
}

TEST_F(GraphicTextTasks, PastedTextInsertsItsBreaksAndUndoRemovesOnlyWhatWentIn)
{
    CTTBlock* block = Edit(AddBlock("Pa"));
    block->GetPositionAt(2, TRUE);
    RoundTrip([&] { return new CDynamicTextTaskPaste(&m_doc, block, "A\r\nB"); });
    EXPECT_EQ(block->GetChildCount(), 2 + 4 + 1); // CR and LF: two breaks, and the end marker

    // A face the font list lacks: nothing goes in, and nothing comes out on undo.
    m_app.app.m_fontList.RemoveAll();
    block->ClearSelection();
    block->GetPositionAt(1, TRUE);
    const std::string text = Text(block);
    // The two counts differ here: 3 characters were offered and 0 went in. Undo has to go by the
    // second, or it would delete three characters that were in the text before.
    auto* task = new CDynamicTextTaskPaste(&m_doc, block, "xyz");
    RoundTrip([&] { return task; });
    EXPECT_EQ(task->GetPastedCount(), 3);
    EXPECT_EQ(task->GetInsertedCount(), 0);
    EXPECT_EQ(Text(block), text);
}

TEST_F(GraphicTextTasks, PastedTextObjectsKeepTheirFormats)
{
    // This block is never placed on a page, so the test owns it and deletes it.
    CTTBlock* source = graphictext_test::MakeBlock("Ok").release();
    source->SetSelectionCharFormat(TRUE, 0, 0, nullptr, 36.0, 0.0, 1); // not edited: every character bold
    source->SetEditState(1);
    source->SelectAll();
    std::vector<CDraw*> selected;
    int sel[2] = {};
    source->GetSelectedChars(sel, &selected);
    std::vector<CDraw*> clones;
    // The selected pointers lead to the source's own children, so they must be cloned before the
    // source is deleted.
    for (CDraw* p : selected)
        clones.push_back(p->Clone());
    delete source;
    AppClipboard().ClaimText("Ok", clones);

    CTTBlock* block = Edit(AddBlock("ab"));
    block->GetPositionAt(1, TRUE);
    // Made without a string, the task takes the objects from the clipboard, which is why ClaimText
    // has to come first.
    auto* task = new CDynamicTextTaskPaste(&m_doc, block);
    ASSERT_EQ(task->GetPastedCount(), 2);
    RoundTrip([&] { return task; });
    EXPECT_EQ(Text(block), "aOkb");
    BOOL bold = FALSE;
    // Index 1 is the pasted O. The block's own characters are not bold, so the weight can only
    // have come with the clone.
    CTTChar::AsTTChar(block->GetChildAtPos(block->GetPositionAt(1)))
        ->GetCharFormat(nullptr, nullptr, &bold, nullptr, nullptr, nullptr);
    EXPECT_TRUE(bold);
    // The clipboard is shared by the whole program; left filled, it would carry these clones into
    // later tests.
    AppClipboard().Clear();
}

// The selection is "av" at 1 and 2, the drop point is before index 5. A move first takes out two
// characters in front of that point, so the drop index falls to 5 - 2 = 3 and "Ponel" becomes
// "Ponavel". A copy removes nothing, keeps index 5 and gives "Pavonavel".
TEST_F(GraphicTextTasks, DraggingAfterTheSelectionLandsWhereDroppedACopyLeavesTheSource)
{
    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        FreshScene t;
        CTTBlock* block = t.Edit(t.AddBlock("Pavonel"));
        ASSERT_TRUE(block->SetSelection(1, 2)); // "av"
        const CPoint at = block->GetOffsetAt(block->GetPositionAt(5)); // before "e"
        POINT origin{};
        // The character's offset is relative to the block, while the task expects a point on the
        // page, so the block's own offset is added.
        t.Page(1)->GetChildOffset(&origin, block);
        auto* task = new CDynamicTextTaskDragDrop(&t.m_doc, block, block, origin.x + at.x, origin.y + at.y, copy);
        EXPECT_EQ(task->GetDropIndex(), copy ? 5 : 3);
        t.m_stack.AddTask(task);
        EXPECT_EQ(Text(block), copy ? "Pavonavel" : "Ponavel");
        t.m_stack.Undo();
        EXPECT_EQ(Text(block), "Pavonel");
        t.m_stack.Redo();
        EXPECT_EQ(Text(block), copy ? "Pavonavel" : "Ponavel");
    }
}

TEST_F(GraphicTextTasks, ASymbolInAnotherFontLeavesTheTypingFontFontZeroStays)
{
    m_app.app.m_fontList.RemoveAll();
    m_app.app.m_fontList.Add("DejaVu Sans", 0);
    m_app.app.m_fontList.Add("DejaVu Serif", 0);
    m_app.app.m_fontList.Add("Liberation Sans", 0);
    CTTBlock* block = Edit(AddBlock("a"));
    block->GetPositionAt(1, TRUE);
    // The last argument picks the face: -1 means entry 1 of the list, used for this one character,
    // and the block's typing font is left alone.
    RoundTrip([&] { return new CDynamicTextTaskType(&m_doc, block, 'x', 0, 0, 0, -1); });
    const char* face = nullptr;
    CTTChar::AsTTChar(block->GetChildAtPos(block->GetPositionAt(1)))
        ->GetCharFormat(&face, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(face, "DejaVu Serif");
    EXPECT_STREQ(block->m_lfTyping.lfFaceName, "Liberation Sans");

    // With 0, entry 0 is used and also becomes the typing font, so the face changes from the third
    // entry to the first.
    m_stack.AddTask(new CDynamicTextTaskType(&m_doc, block, 'y', 0, 0, 0, 0));
    EXPECT_STREQ(block->m_lfTyping.lfFaceName, "DejaVu Sans"); // -0 is 0: the typing font
}

TEST_F(GraphicTextTasks, AStyleWithoutSelectionRecoloursEveryChildUndoGivesEachItsOwn)
{
    CTTBlock* block = AddBlock("abc");
    CSettings red;
    red.m_fillColor = red.m_lineColor = RGB(200, 0, 0);
    red.m_dashStyle = 5;
    // The edit state is switched on so that just the a can be coloured, and off again before the
    // block is selected as a whole. The three characters then start with different styles, and an
    // undo that gave them all one style would fail.
    block->SetEditState(1);
    block->SetSelection(0, 1);
    block->ApplySettings(red, 0, TRUE);
    block->ClearSelection();
    block->SetEditState(0);
    Select({block});
    CSettings blue = red;
    blue.m_fillColor = blue.m_lineColor = RGB(0, 0, 200);
    RoundTrip([&] { return new CDynamicTextTaskChangeSettings(&m_doc, block, blue, 0, 0); });
    for (int i = 0; i < 3; ++i) {
        CSettings s;
        block->GetChildAtPos(block->GetPositionAt(i))->GetSettings(&s);
        EXPECT_EQ(s.m_fillColor, RGB(0, 0, 200)) << i;
    }
}

TEST_F(GraphicTextTasks, BoldOnASelectionAndSizeAloneRoundTrip)
{
    CTTBlock* block = Edit(AddBlock("Pavonel"));
    ASSERT_TRUE(block->SetSelection(2, 2));
    block->GetPositionAt(4, TRUE);
    RoundTrip([&] {
        // The mask decides which of the arguments count. The null face and the size of 36 are
        // passed but ignored, because only kBold is set.
        return new CDynamicTextTaskChangeTextSettings(&m_doc, block, nullptr, 1, 0, 0, 36,
                                                      CDynamicTextTaskChangeTextSettings::kBold);
    });
    for (int i = 0; i < 7; ++i) {
        BOOL bold = FALSE;
        CTTChar::AsTTChar(block->GetChildAtPos(block->GetPositionAt(i)))
            ->GetCharFormat(nullptr, nullptr, &bold, nullptr, nullptr, nullptr);
        EXPECT_EQ(bold, i == 2 || i == 3) << i;
    }

    // This time "Pa" is selected and the mask is kSize, so the weights set just before are not
    // touched by the new size.
    block->SetSelection(0, 2);
    block->GetPositionAt(2, TRUE);
    RoundTrip([&] {
        return new CDynamicTextTaskChangeTextSettings(&m_doc, block, nullptr, 0, 0, 0, 60,
                                                      CDynamicTextTaskChangeTextSettings::kSize);
    }, false);
    double size = 0;
    CTTChar::AsTTChar(block->GetChildAtPos(block->GetPositionAt(1)))
        ->GetCharFormat(nullptr, &size, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(size, 60.0);
    m_stack.Undo();
    EXPECT_EQ(block->m_dTypingSize, 36.0); // the last record's
}

TEST_F(GraphicTextTasks, UndoOnADeformedBlockFitsTheDeformationAgain)
{
    CTTBlock* block = AddBlock("Pavonel");
    block->SetDeformation(32866, nullptr);
    ASSERT_NE(block->FindDeformation(), nullptr);
    block->TransformGeometry(TRUE, TRUE); // laid out as every edit leaves it
    Select({block});
    // Taken after the layout has settled; otherwise the comparison after the undo would also show
    // the difference between the first layout and a later one.
    const Snapshot plain = Snap();
    // The whole block bold: wider letters, a deformation fitted to them.
    m_stack.AddTask(new CDynamicTextTaskChangeTextSettings(&m_doc, block, nullptr, 1, 0, 0, 36,
                                                           CDynamicTextTaskChangeTextSettings::kBold));
    EXPECT_NE(Snap(), plain);
    m_stack.Undo();
    EXPECT_EQ(Snap(), plain) << "the characters and their bent outlines as before";
}

// With no characters there are no old formats to record. Undo then has nothing to take the typing
// face from and must leave it as it is.
TEST_F(GraphicTextTasks, AnEmptyBlockRecordsNothing)
{
    CTTBlock* block = AddBlock("");
    Select({block});
    auto* task = new CDynamicTextTaskChangeTextSettings(&m_doc, block, nullptr, 1, 0, 0, 36, 1);
    EXPECT_TRUE(task->GetOldFormats().empty());
    const std::string typing = block->m_lfTyping.lfFaceName;
    m_stack.AddTask(task);
    m_stack.Undo();
    EXPECT_EQ(block->m_lfTyping.lfFaceName, typing);
}

// Undo and redo swap the stored value with the block's own: the alignment goes from 1 to 3, back
// to 1 on undo and to 3 again on redo.
TEST_F(GraphicTextTasks, AlignmentAndSpacingExchangeTheirValues)
{
    CTTBlock* block = AddBlock("ab\rcd");
    Select({block});
    auto* align = new CDynamicTextTaskJustifie(&m_doc, block, 3);
    RoundTrip([&] { return align; });
    EXPECT_EQ(block->m_nAlignment, 3);
    m_stack.Undo();
    EXPECT_EQ(block->m_nAlignment, 1);
    m_stack.Redo();
    EXPECT_EQ(block->m_nAlignment, 3);

    // Alignment 4 makes the text vertical.
    CTTBlock* vertical = graphictext_test::MakeBlock("ab", 4).release();
    document_test::Place(*Page(1), vertical, 9000, 2000);
    // The first block is still selected, so it is released before the vertical one is selected on
    // its own.
    DeselectAllOnCurrentPage(&m_doc);
    Select({vertical});
    int was[4] = {};
    vertical->GetSpacing(&was[0], &was[1], &was[2], &was[3]);
    // All four numbers differ from one another, so a value landing in the wrong place would be
    // seen. Of 100, 50, 200 and 300 only the 50 is taken over.
    RoundTrip([&] { return new CDynamicTextTaskSpacing(&m_doc, vertical, 100, 50, 200, 300); });
    int v[4] = {};
    vertical->GetSpacing(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], was[0]);
    EXPECT_EQ(v[1], 50); // vertical text takes only the character spacing
    EXPECT_EQ(v[2], was[2]);
    EXPECT_EQ(v[3], was[3]);
}

// Mode 0 gives capitals, 1 a capital for each word, 2 for each sentence, 3 small letters. A hyphen
// starts a word in mode 1, giving "Deux-Mots", but no sentence in mode 2; a line break starts one
// in both. The backslash starts neither.
TEST_F(GraphicTextTasks, CaseChangesInPlaceAndUndoGivesBackEachCode)
{
    struct Row {
        int mode;
        const char* after;
    } rows[] = {
        {0, "\xC9LAN VITAL. DEUX-MOTS\\N\rX"},
        {1, "\xC9lan Vital. Deux-Mots\\n\rX"},
        {2, "\xC9lan vital. Deux-mots\\n\rX"},
        {3, "\xE9lan vital. deux-mots\\n\rx"},
    };
    // \xC9 and \xE9 are the capital and small form of the same letter in both character sets, so
    // one table of results serves for both.
    for (BYTE charset : {BYTE(0), BYTE(238)})
        for (const Row& row : rows) {
            SCOPED_TRACE("mode " + std::to_string(row.mode) + " charset " + std::to_string(charset));
            FreshScene t;
            // A typed backslash and n stay two characters; "vital" is bold.
            CTTBlock* block = t.AddBlock("\xC9lAn vital. deux-mots\\n\rx", charset);
            // Indexes 5 to 9 are the five letters of "vital", after the four letters of the first
            // word and a space.
            for (int i = 5; i < 10; ++i)
                CTTChar::AsTTChar(block->GetChildAtPos(block->GetPositionAt(i)))
                    ->SetCharFormat(TRUE, 0, 0, nullptr, 0.0);
            // The formats were set on the characters directly, so the block is laid out anew
            // before the task reads it.
            block->RecalcLayout(0);
            t.Select({block});
            const int children = block->GetChildCount();
            t.RoundTrip([&] { return new CDynamicTextTaskCasse(&t.m_doc, block, row.mode); }, false);
            EXPECT_EQ(Text(block), row.after);
            // The characters are changed where they stand: none is added or removed, and the bold
            // one at index 6 keeps its weight.
            EXPECT_EQ(block->GetChildCount(), children);
            BOOL bold = FALSE;
            CTTChar::AsTTChar(block->GetChildAtPos(block->GetPositionAt(6)))
                ->GetCharFormat(nullptr, nullptr, &bold, nullptr, nullptr, nullptr);
            EXPECT_TRUE(bold);
            t.m_stack.Undo();
            EXPECT_EQ(Text(block), "\xC9lAn vital. deux-mots\\n\rx");
        }
}

// With one bit in the mask the label names that attribute; with two, bold and italic, it falls
// back to the general "Changement Attribut". A drag that copies bears the same label as a move.
TEST_F(GraphicTextTasks, LabelsFollowTheTaskAndTheMask)
{
    CTTBlock* block = Edit(AddBlock("ab"));
    using T = CDynamicTextTaskChangeTextSettings;
    struct Row {
        CTask* task;
        const char* label;
    } rows[] = {
        {new CDynamicTextTaskType(&m_doc, block, 'x', 0, 0, 0, 0), "Frappe"},
        {new CDynamicTextTaskDelete(&m_doc, block, 0), "Effacer Texte"},
        {new CDynamicTextTaskPaste(&m_doc, block, "x"), "Coller"},
        {new CDynamicTextTaskDragDrop(&m_doc, block, block, 0, 0, 1), "D\xE9placement Texte"},
        {new CDynamicTextTaskChangeSettings(&m_doc, block, CSettings(), 0, 0), "Changement Attribut"},
        {new T(&m_doc, block, nullptr, 1, 0, 0, 0, T::kBold), "Gras"},
        {new T(&m_doc, block, nullptr, 0, 0, 0, 0, T::kFace), "Police"},
        {new T(&m_doc, block, nullptr, 0, 1, 0, 0, T::kItalic), "Italique"},
        {new T(&m_doc, block, nullptr, 0, 0, 0, 9, T::kSize), "Taille Police"},
        {new T(&m_doc, block, nullptr, 0, 0, 1, 0, T::kUnderline), "Soulign\xE9"},
        {new T(&m_doc, block, nullptr, 1, 1, 0, 0, T::kBold | T::kItalic), "Changement Attribut"},
        {new CDynamicTextTaskCasse(&m_doc, block, 0), "Format Caract\xE8res"},
        {new CDynamicTextTaskJustifie(&m_doc, block, 2), "Attribut Paragraphe"},
        {new CDynamicTextTaskSpacing(&m_doc, block, 0, 0, 0, 0), "Espacements"},
        {new CDynamicTextGroupTask(&m_doc), "Changement Attribut"},
    };
    for (Row& row : rows) {
        EXPECT_STREQ(row.task->GetName(), row.label);
        // None of these tasks went to the stack, so the test frees them itself.
        delete row.task;
    }
}

} // namespace
