// The style commands against the libraries of the scratch data folder:
// "&Sauver le style actuel" then "&Appliquer un style" for each kind, the
// rewrite of a same name, an unwritable library, and how a style's records
// become tasks.
#include "app/CTavixApp.h"
#include "document/AppFolders.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/dialogs/text/CDlgTextStyle.h"
#include "view/dialogs/text/CDlgTextStylesApply.h"
#include "text/styles/CTextStyle.h"
#include "undo/CTableauTasks.h"
#include "undo/CTaskStack.h"
#include "view/commands/CTextCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::Put;
using view_test::ViewScene;

namespace {

// The name is joined to the folder as it is, so the folder's path has to end with its separator.
QString LibraryFile(const char* name) { return (GetAppDataFolder(FALSE) + name).ToQString(); }

// A library that cannot be opened reads as empty, so a missing file shows up as a failed content
// check.
QByteArray ReadLibrary(const char* name)
{
    QFile f(LibraryFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A scene whose libraries start empty in the scratch data folder.
struct StyleScene : ViewScene {
    // The files go first and the libraries are loaded after, so no style saved by an earlier test
    // is read in. The backups go too, because two tests check whether a ".bak" exists or what it
    // holds.
    StyleScene()
    {
        // The names stand in the order of the style kinds used below: 0 graphic text, 1 text
        // frames, 2 characters, 3 tables.
        for (const char* name : {"TTStyle", "BlockStyle", "ParaStyle", "TableStyle"}) {
            QFile::remove(LibraryFile(name) + ".ini");
            QFile::remove(LibraryFile(name) + ".bak");
        }
        app.LoadStyleLibraries();
    }
    // Runs before the base scene is destroyed, while the application that holds the libraries is
    // still there.
    ~StyleScene() { app.DeleteStyleLibraries(); }
    CTextCommands& Text() { return view.Commands<CTextCommands>(); }
};

// Places a frame and fills it but does not select it. Tests with a second frame pass another y to
// keep the two apart.
CTextRect* Frame(ViewScene& s, const char* text, int y = 3000000)
{
    auto* frame = Put(s, new CTextRect, 3000000, y);
    frame->SetText(text);
    return frame;
}

// Builds a grid whose cells are 1000000 units each way, the row height the table tests start from,
// and places it without selecting it.
CTableau* Table(ViewScene& s, int rows, int columns, int y)
{
    auto* t = new CTableau(rows, columns, 0);
    LOGFONT font{};
    font.lfHeight = 10;
    t->InitGrid(CRect(0, 0, 1000000 * columns, 1000000 * rows), 0, 0x0200FFFF, font, 1, 0, 0);
    // GetNextChild moves the position on and the loop ends when it becomes null. Each cell gets a
    // character, so that its font can be read later.
    for (POSITION pos = t->GetFirstChildPosition(nullptr); pos;)
        AsTextFrame(t->GetNextChild(&pos))->SetText("x");
    return Put(s, t, 1000000, y);
}

// Gives the font of the character at an offset into the frame's story, the first one by default.
const LOGFONT& FontAt(CTextRect* frame, unsigned offset = 0)
{
    CNewBlock& story = *frame->GetBlock();
    return story.GetCharAttrAt(story.MakeTextPos(offset)).m_logFont;
}

// "&Sauver le style actuel" on the selection, under a name, with the boxes
// of `unticked` cleared.
void SaveStyle(ViewScene& s, const char* name, std::initializer_list<int> unticked = {})
{
    // The answers are set up before the command that blocks. They run inside it, so the list of
    // boxes, which a capture does not copy element by element, still exists when it is read.
    WhenModal([name, unticked] {
        // A control that is absent or is no button is skipped.
        for (int id : unticked)
            if (auto* box = qobject_cast<QAbstractButton*>(ModalControl(id)))
                box->setChecked(false);
        QTest::keyClicks(qobject_cast<QLineEdit*>(ModalControl(CDlgTextStyle::IDC_NAME)), name);
        ClickModal(IDOK);
    });
    // A failed ASSERT leaves this helper only, not the test that called it, so callers look the
    // style up afterwards.
    ASSERT_TRUE(view_test::Update(s, ID_SAVE_TEXT_STYLE).m_bEnabled);
    Command(s, ID_SAVE_TEXT_STYLE);
}

// Finds the first style of a name in the library of its kind, or gives -1. Callers turn the result
// into an unsigned index, so they check it first.
int StyleIndex(CTavixApp& app, int kind, const char* name)
{
    // A table style is a group of records and carries its name in the first, so no group may be
    // empty.
    if (kind == 3) {
        for (size_t i = 0; i < app.m_tableStyles.size(); ++i)
            if (app.m_tableStyles[i]->front()->m_strName == name)
                return int(i);
        return -1;
    }
    const auto& styles = app.m_textStyles[size_t(kind)];
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i]->m_strName == name)
            return int(i);
    return -1;
}

} // namespace

TEST(StyleLibraryCommands, TextFrameStylesRoundTripAndASameNameReplacesWithABackup)
{
    StyleScene s;
    CTextRect* bold = Frame(s, "Gras");
    s.Page()->SelectObject(bold, FALSE);
    // The save takes its look from the view's current attributes. The frame's own characters are
    // never made bold here.
    s.view.m_curTextAttrs.bold = 1;
    s.view.m_curTextAttrs.italic = 0;
    SaveStyle(s, "Titre");
    const int index = StyleIndex(s.app, 1, "Titre");
    // Above 0 although the library file was removed: the list already has an entry before the
    // saved one.
    ASSERT_GT(index, 0);
    // Kept byte for byte, to be compared with the backup after the second save.
    const QByteArray first = ReadLibrary("BlockStyle.ini");
    EXPECT_TRUE(first.contains("|Titre|"));

    // Read back from the file, the entry gives another frame its look.
    s.app.LoadStyleLibraries();
    CTextRect* other = Frame(s, "Autre", 6000000);
    s.Page()->SelectObject(other, FALSE);
    EXPECT_LT(FontAt(other).lfWeight, 700);
    // The index is looked up again, as the list has been reloaded since the first lookup.
    ASSERT_TRUE(s.Text().ApplyStyle(StyleIndex(s.app, 1, "Titre"), 1));
    EXPECT_EQ(FontAt(other).lfWeight, 700);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // The same name again: one entry, the old file kept as ".bak".
    s.Page()->SelectObject(bold, FALSE);
    s.view.m_curTextAttrs.italic = 1;
    SaveStyle(s, "Titre");
    int count = 0;
    // Counts through the whole list, because StyleIndex stops at the first match and would not
    // notice a duplicate.
    for (const CTextStyle* style : s.app.m_textStyles[1])
        count += style->m_strName == "Titre";
    EXPECT_EQ(count, 1);
    // The backup is the file as it stood before the second save, unchanged.
    EXPECT_EQ(ReadLibrary("BlockStyle.bak"), first);
    EXPECT_EQ(ReadLibrary("BlockStyle.ini").count("|Titre|"), 1);
    EXPECT_EQ(s.app.m_textStyles[1][size_t(StyleIndex(s.app, 1, "Titre"))]->m_nItalic, 1);
}

TEST(StyleLibraryCommands, CharacterAndGraphicTextStylesRoundTrip)
{
    StyleScene s;
    // Characters of an edited frame with a selection (kind 2).
    CTextRect* frame = Frame(s, "Bonjour");
    s.Page()->SelectObject(frame, FALSE);
    // The editing state together with a range of characters makes the save a character style. The
    // same frame merely selected would give a frame style.
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    CNewBlock& story = *frame->GetBlock();
    // Positions 0 to 3 cover "Bon", so offset 0 lies inside the selection and offset 5 outside.
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(3));
    s.view.m_curTextAttrs.underline = 1;
    SaveStyle(s, "Souligne");
    EXPECT_TRUE(ReadLibrary("ParaStyle.ini").contains("|Souligne|"));
    ASSERT_TRUE(s.Text().ApplyStyle(StyleIndex(s.app, 2, "Souligne"), 2));
    EXPECT_TRUE(FontAt(frame, 0).lfUnderline);
    EXPECT_FALSE(FontAt(frame, 5).lfUnderline) << "only the selected characters";
    // Typing has to end before the graphic text is selected, or the view would still be editing
    // the frame.
    s.view.SetMouseState(CTavixView::kMouseIdle);

    // Graphic text (kind 0): the save keeps the ticked groups only.
    CTTBlock* block = view_test::InsertAt(s, graphictext_test::MakeBlock("Logo", 1, 24.0).release(), 3000000,
                                          9000000);
    s.Page()->SelectObject(block, FALSE);
    s.view.m_curTextAttrs.bold = 1;
    // Five groups are cleared, so the font with its bold is saved while colour, border, fill,
    // shadow and justification stay unset.
    SaveStyle(s, "Logo", {CDlgTextStyle::IDC_TEXT_COLOR, CDlgTextStyle::IDC_BORDER, CDlgTextStyle::IDC_FILL,
                          CDlgTextStyle::IDC_SHADOW, CDlgTextStyle::IDC_JUST});
    const int index = StyleIndex(s.app, 0, "Logo");
    ASSERT_GT(index, 0);
    EXPECT_TRUE(ReadLibrary("TTStyle.ini").contains("|Logo|"));
    const CTextStyle& saved = *s.app.m_textStyles[0][size_t(index)];
    EXPECT_EQ(saved.m_nBold, 1);
    // An unticked group is stored as a value meaning not set, here no colour and below an
    // extrusion type of -2, so that applying the style leaves that part alone.
    EXPECT_EQ(saved.m_settings.m_fillColor, kStyleNoColor);
    EXPECT_EQ(saved.m_extrusion.type, -2);
    const int before = s.Tasks().GetDoneCount();
    EXPECT_TRUE(s.Text().ApplyStyle(index, 0));
    EXPECT_EQ(s.Tasks().GetDoneCount(), before + 1);

    // A graphic-text style that sets nothing pushes nothing.
    auto* nothing = new CTextStyle;
    // Only the name is filled in, and every other field keeps the unset value of a new style.
    nothing->m_strName = "Rien";
    s.app.m_textStyles[0].push_back(nothing);
    EXPECT_FALSE(s.Text().ApplyStyle(int(s.app.m_textStyles[0].size()) - 1, 0));
    EXPECT_EQ(s.Tasks().GetDoneCount(), before + 1);
    // The batch counter is back to 0 on the refused path as well, so no batch is left open.
    EXPECT_EQ(s.app.m_nBatchUpdate, 0);
}

TEST(StyleLibraryCommands, AnUnwritableLibraryIsToldAndChangesNothing)
{
    StyleScene s;
    // A folder where the library should be: no rename replaces it, even for
    // the super-user, whom folder permissions do not stop.
    ASSERT_TRUE(QDir().mkpath(LibraryFile("BlockStyle.ini") + "/keep"));
    // The frame is needed because the save command is enabled and picks its kind from the
    // selection.
    CTextRect* frame = Frame(s, "Gras");
    s.Page()->SelectObject(frame, FALSE);
    const size_t before = s.app.m_textStyles[1].size();
    // In place before the save, so that it catches the message instead of a real box stopping the
    // test.
    CMessageBoxScript boxes;
    SaveStyle(s, "Titre");
    // The test stops here unless there is exactly one box, since the next line reads the first.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Boxes()[0].text.Find("BlockStyle.ini"), -1);
    // The style is not kept in memory either, so the list and the file still agree.
    EXPECT_EQ(s.app.m_textStyles[1].size(), before);
    EXPECT_TRUE(QFileInfo(LibraryFile("BlockStyle.ini") + "/keep").isDir());
    // The obstacle was not moved aside as a backup.
    EXPECT_FALSE(QFileInfo::exists(LibraryFile("BlockStyle.bak")));
    // Removed by hand, because the file removal in the scene's constructor does not delete folders
    // and later tests would trip over this one.
    QDir(LibraryFile("BlockStyle.ini")).removeRecursively();
}

TEST(StyleLibraryCommands, ATextColourSetsBothColoursAndACancelLeavesNoRedo)
{
    StyleScene s;
    CTextRect* frame = Frame(s, "Rouge");
    s.Page()->SelectObject(frame, FALSE);
    auto* red = new CTextStyle;
    red->m_strName = "Rouge";
    // Only the text colour is set; the highlight stays unset.
    red->m_textColor = 0x0000FF;
    s.app.m_textStyles[1].push_back(red);
    const int index = int(s.app.m_textStyles[1].size()) - 1;

    COLORREF text = 0, highlight = 0, third = 0;
    // The highlight is noted before the style is applied. The other two values only complete the
    // call.
    frame->GetTypingColors(text, highlight, third);
    const COLORREF highlightBefore = highlight;
    ASSERT_TRUE(s.Text().ApplyStyle(index, 1));
    // Text and highlight colours in one change (0x180, "Format Caractères"
    // rather than "Couleur Police"); an unset highlight keeps the frame's.
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Format Caract\xE8res");
    EXPECT_EQ(frame->GetBlock()->GetCharAttrAt(frame->GetBlock()->MakeTextPos(0)).m_color, COLORREF(0x0000FF));
    frame->GetTypingColors(text, highlight, third);
    EXPECT_EQ(highlight, highlightBefore);
    // The change is undone, so the dialog below starts with nothing done on the stack.
    Command(s, ID_EDIT_UNDO);

    // The apply dialog tried a style and was cancelled: no step, no redo.
    WhenModal([index] {
        // Choosing a row is enough to try the style on the frame. The row number equals the index
        // in the library.
        qobject_cast<QListWidget*>(ModalControl(CDlgTextStylesApply::IDC_STYLES))->setCurrentRow(index);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_TABLE_STYLE);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    // Neither the style tried in the dialog nor the colour change undone before it is left on the
    // stack.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(StyleLibraryCommands, TableStylesRoundTripAndRowRecordsCarryOn)
{
    StyleScene s;
    CTableau* source = Table(s, 2, 2, 2000000);
    // Adding the task also carries it out, which the ASSERT below confirms: row 0 shrinks from
    // 1000000 to 600000.
    s.Tasks().AddTask(new CTableauTaskChangeWidthRowCol(&s.doc, source, TRUE, 0, 600000, FALSE, FALSE));
    // Forgets the step but keeps the new height, so that applying the style later is the only step
    // counted.
    s.Tasks().RemoveAll();
    ASSERT_EQ(source->GetRowHeight(0), 600000);
    s.Page()->SelectObject(source, FALSE);
    s.view.m_curTextAttrs.bold = 1;
    SaveStyle(s, "Grille");
    const int index = StyleIndex(s.app, 3, "Grille");
    ASSERT_GE(index, 0);
    const std::vector<CTextStyle*>& saved = *s.app.m_tableStyles[size_t(index)];
    // A name record and at least one cell record are needed before the second can be read.
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[1]->m_nCellKind, -1) << "uniform cells: one record for all";
    EXPECT_TRUE(ReadLibrary("TableStyle.ini").contains("|Grille|"));
    // `saved` refers to a list held before this reload and is not used after it.
    s.app.LoadStyleLibraries();
    ASSERT_EQ(StyleIndex(s.app, 3, "Grille"), index);

    CTableau* target = Table(s, 2, 2, 6000000);
    s.Page()->SelectObject(target, FALSE);
    ASSERT_TRUE(s.Text().ApplyStyle(index, 3));
    // The last cell is bold too, which shows that the one cell record reached the whole table.
    EXPECT_EQ(FontAt(target->FindCell(1, 1)).lfWeight, 700);
    EXPECT_EQ(target->GetRowHeight(0), 600000);
    // Fonts and row height change together in one step.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // Row records: a 6 mm record goes on to the later rows, 0 does not; a
    // row the table lacks is skipped.
    const auto rowStyle = [&s](std::vector<std::pair<int, int>> rows) {
        // Builds a group in the order a saved one has: the named head, one record for all cells,
        // then a record for each row given. Without the cell record the style would be refused, as
        // the last case shows.
        auto* group = new std::vector<CTextStyle*>;
        auto* head = new CTextStyle;
        head->m_strName = "Rangs";
        group->push_back(head);
        auto* cell = new CTextStyle;
        cell->m_nCellKind = -1;
        group->push_back(cell);
        for (auto [row, height] : rows) {
            auto* band = new CTextStyle;
            band->m_nCellKind = kStyleRowLine;
            band->m_nRow = row;
            // In a row record the spacing field carries the row's height in document units.
            band->m_nSpacing = height;
            group->push_back(band);
        }
        s.app.m_tableStyles.push_back(group);
        return int(s.app.m_tableStyles.size()) - 1;
    };
    // Traced on four rows of 1000000. A record for row 1 changes rows 1 to 3 and leaves row 0.
    // With a 0 for row 2 the carrying stops there, so rows 2 and 3 keep their height. Row 9 does
    // not exist and is passed over, and the record for row 0 after it still reaches all four rows.
    const struct {
        std::vector<std::pair<int, int>> rows;
        std::vector<int> heights;
    } cases[] = {
        {{{1, 600000}}, {1000000, 600000, 600000, 600000}},
        {{{1, 600000}, {2, 0}}, {1000000, 600000, 1000000, 1000000}},
        {{{9, 700000}, {0, 800000}}, {800000, 800000, 800000, 800000}},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, so heights set by one cannot hide a failure in the next.
        CTableau* table = Table(s, 4, 1, 9000000);
        s.Page()->SelectObject(table, FALSE);
        EXPECT_TRUE(s.Text().ApplyStyle(rowStyle(c.rows), 3));
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(table->GetRowHeight(row), c.heights[size_t(row)]) << row;
    }

    // A table style without a cell record is refused: no task, no batch.
    auto* bare = new std::vector<CTextStyle*>{new CTextStyle};
    // This group has its head record and nothing else.
    s.app.m_tableStyles.push_back(bare);
    const int done = s.Tasks().GetDoneCount();
    EXPECT_FALSE(s.Text().ApplyStyle(int(s.app.m_tableStyles.size()) - 1, 3));
    EXPECT_EQ(s.Tasks().GetDoneCount(), done);
    EXPECT_EQ(s.app.m_nBatchUpdate, 0);
}
