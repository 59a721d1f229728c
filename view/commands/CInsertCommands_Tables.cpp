// The insertions of tables and lists that fill themselves: a month
// calendar, a table of a data file's records, a file list, an audio list
// and a tree diagram.
#include "view/dialogs/merge/CDlgSelectTable.h"
#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tables/CArborescenceCpx.h"
#include "tables/CArborescenceTxt.h"
#include "tables/CTableMP3.h"
#include "tables/CCalende.h"
#include "tables/CTableBD.h"
#include "view/dialogs/tables/CDlgCalende.h"
#include "document/CTavixDoc.h"
#include "undo/CCalendeTasks.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/tables/CDlgCoupeArbre.h"
#include "view/dialogs/tables/CDlgImportBackup.h"
#include "platform/win/AfxMessageBox.h"
#include "undo/CReplaceObjectTask.h"
#include "graphictext/CTTCell.h"
#include "text/CFontCaract.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CHideExtTask.h"
#include "undo/CMultiTask.h"
#include "view/commands/SelectionMembers.h"
#include "view/CTavixView.h"
#include "view/commands/CInsertCommands.h"
#include "view/tools/CPlacementTool.h"
#include "view/tools/NewText.h"
#include "resources/StringIds.h"

#include <climits>
#include <memory>
#include <vector>

// Every cell starts in the view's present text attributes; the fitting that
// follows sizes the table to its texts.
void CInsertCommands::InitNewTableGrid(CTavixView& view, CTableau& table)
{
    constexpr int kSide = 21474836;
    // A reference, not a copy: the resets below change the view's own attributes, and the change
    // stays after the table is made.
    TextAttributes& attrs = view.m_curTextAttrs;
    attrs.size = attrs.defaultSize;
    ResetNewTextAttributes(view, attrs.just[1]);
    // The font comes from the view alone, so the size and the other attributes have to be reset
    // before this point; a font built earlier would carry the previous size.
    LOGFONT font;
    BuildNewTextFont(view, &font);
    table.InitGrid(CRect(0, 0, kSide, kSide), view.m_textColors[0], view.m_textColors[1], font, attrs.just[0],
                   attrs.defaultLanguage, attrs.defaultHyphenation);
}

void CInsertCommands::OnInsertCalendar()
{
    // Any edit in progress ends before the dialog opens, so it stays ended even when the dialog is
    // cancelled.
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CDlgCalende dialog(&m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // Twelve months do not go through the placement tool: a task on the document's stack makes
    // them at once, which is why a document and a current page are needed here but not for a
    // single month.
    if (dialog.m_bTwelveMonths) {
        CTavixDoc* doc = m_view.GetTavixDocument();
        if (!doc || !m_view.m_pCurrentPage)
            return;
        // The day-name kind is split into a flag and an index from zero: kind 0 gives 0 and 0,
        // kind 1 gives 1 and 0, kind 3 gives 1 and 2.
        const int dayNames = dialog.GetDayNameKind();
        doc->m_taskStack.AddTask(new CCalendrierAnnuelTask(doc, dialog.GetYear(), dayNames ? 1 : 0,
                                                           dayNames ? dayNames - 1 : 0, dialog.m_bTitle ? 1 : 0,
                                                           [this](CTableau& table) { InitNewTableGrid(m_view, table); }));
        return;
    }
    auto calendar =
        std::make_unique<CCalende>(dialog.m_nMonthIndex, dialog.GetYear(), dialog.GetDayNameKind(), dialog.m_bTitle);
    // The order matters: the cells must exist before they receive the text attributes, and must
    // have those attributes before the texts go in, since the fitting measures the texts.
    calendar->BuildGrid();
    InitNewTableGrid(m_view, *calendar);
    calendar->FillCells();
    // Up to here the unique_ptr frees the calendar on an early exit; release() passes the bare
    // pointer on, so calendar is null afterwards.
    m_view.Tool<CPlacementTool>().StartPlacingObject(calendar.release());
}

void CInsertCommands::OnInsertDatabaseTable()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CString file;
    if (!UserServices().ChooseDataSourceFile(file))
        return;
    CDlgSelectTable dialog(&m_view);
    // The dialog needs the path before it runs. The table is later opened with the dialog's
    // m_strPath, not with the local file.
    dialog.m_strPath = file;
    if (dialog.DoModal() != IDOK)
        return;
    CString table, connect;
    CUIntArray positions;
    dialog.GetChoice(table, connect, positions);
    // The chosen field positions are copied one by one, in the dialog's order, into the vector
    // type that the table's constructor takes. An empty choice gives an empty vector.
    std::vector<unsigned> fields;
    for (INT_PTR i = 0; i < positions.GetSize(); ++i)
        fields.push_back(positions[i]);
    // The source says why it cannot open; the table then goes.
    auto records = std::make_unique<CTableBD>(dialog.m_strPath, table, connect, fields, dialog.m_bFieldNames,
                                              dialog.m_bNumbering);
    if (!records->GetSource())
        return;
    InitNewTableGrid(m_view, *records);
    records->FillFromRecords();
    // Too many records for a table a document can hold: it would save
    // and never open again.
    if (!records->CellsCanBeStored()) {
        // The table is already filled at this point; returning lets the unique_ptr destroy it, and
        // nothing has reached the document.
        AfxMessageBox(IDS_RECORDS_TABLE_TOO_LARGE, MB_ICONEXCLAMATION);
        return;
    }
    m_view.Tool<CPlacementTool>().StartPlacingObject(records.release());
}

// --- File and audio lists -----------------------------------------------------------------------------------------

void CInsertCommands::OnInsertFileList()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    const POINT origin = m_view.GetScrollOrigin();
    // The list is made before the dialog because it is the dialog's target. On cancel it is
    // destroyed with whatever it has gathered.
    auto list = std::make_unique<CArborescenceTxt>(0, 0, m_view.GetZoom(), origin.x, origin.y);
    CDlgImportBackup dialog(&m_view);
    dialog.SetTarget(list.get());
    if (dialog.DoModal() != IDOK)
        return;
    m_view.PrepareTextFrameForList(list.get(), INT_MAX, INT_MAX);
    // The level is stored one lower than the dialog gives it, so 1 becomes 0 and 3 becomes 2. It
    // has to be set before Rebuild, which makes the text from the list's present state.
    list->m_nLevel = int(dialog.m_nLevel) - 1;
    list->Rebuild();
    m_view.Tool<CPlacementTool>().StartPlacingObject(list.release());
}

void CInsertCommands::OnInsertAudioListId3()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    // The collector only gathers the tag values and dies with this call; the table placed on the
    // page is a separate plain CTableau.
    CTableMP3 collector;
    CDlgImportBackup dialog(&m_view);
    dialog.SetTarget(&collector);
    if (dialog.DoModal() != IDOK)
        return;
    // Entries are single cell values, not files: two files with three checked columns count as 6.
    const int entries = collector.GetCount();
    const int columns = CTableMP3::CountColumns(dialog.GetColumns());
    // No checked column gathers no entry either: nothing to divide.
    if (entries == 0 || columns == 0) {
        AfxMessageBox(IDS_NO_FILE_SELECTED, MB_ICONEXCLAMATION);
        return;
    }
    std::vector<CString> texts;
    collector.GetNames(texts);
    // The rows follow from the division, which the test above keeps from dividing by zero: 12
    // entries in 3 columns make 4 rows.
    auto table = std::make_unique<CTableau>(entries / columns, columns, 0);
    InitNewTableGrid(m_view, *table);
    table->SetCellTexts(texts);
    m_view.Tool<CPlacementTool>().StartPlacingObject(table.release());
}

// --- Tree diagrams ------------------------------------------------------------------------------------------------

namespace {

// A new diagram takes the old one's style and its first label's character
// format.
void GiveTreeTheLookOf(CArborescenceCpx& tree, CArborescenceCpx& old)
{
    CSettings style;
    old.GetSettings(&style);
    tree.SetSettingsKeepPoint(style);
    // A diagram without a first label passes on its style only, and the new labels keep their own
    // character format.
    if (CTTCell* first = old.GetNodeCellAt(0)) {
        CString face;
        double size = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        BYTE charSet = 0;
        first->GetCaretCharFormat(face, size, bold, italic, underline, charSet);
        const CFontCaract font(face, charSet);
        tree.SetNodesCharFormat(&font, size, bold, BYTE(italic), BYTE(underline), 127);
    }
}

} // namespace

// Tests for a null selection first, then the object's own tree flag, then the cast, so callers can
// use the result after a single null check.
CArborescenceCpx* CInsertCommands::SelectedTree() const
{
    CDraw* single = m_view.GetSingleSelection();
    return single && single->IsTreeDiagram() ? dynamic_cast<CArborescenceCpx*>(single) : nullptr;
}

// Ends the current edits, lets the folder dialog fill a fresh diagram, then builds its labels from
// its picture. Cancelling or a failed build destroys the diagram and returns null; otherwise the
// caller owns the returned pointer and must hand it on.
CArborescenceCpx* CInsertCommands::NewTreeFromDialog()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    auto tree = std::make_unique<CArborescenceCpx>();
    CDlgImportBackup dialog(&m_view);
    dialog.SetTarget(tree.get());
    if (dialog.DoModal() != IDOK)
        return nullptr;
    // Without a picture (the root alone, or too many rows to draw) the
    // diagram would be an empty frame.
    if (!tree->BuildNodes(tree->MakePicture(), m_view.GetZoom())) {
        AfxMessageBox(IDS_TREE_TOO_LARGE, MB_ICONEXCLAMATION);
        return nullptr;
    }
    return tree.release();
}

void CInsertCommands::OnInsertTree()
{
    if (CArborescenceCpx* tree = NewTreeFromDialog())
        m_view.Tool<CPlacementTool>().StartPlacingObject(tree);
}

void CInsertCommands::OnModifyTree()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The old diagram is taken from the selection before the dialog runs, and it stays untouched
    // until the replacing task is added, so a cancelled or refused choice changes nothing.
    CArborescenceCpx* old = SelectedTree();
    if (!doc || !old)
        return;
    CArborescenceCpx* tree = NewTreeFromDialog();
    if (!tree)
        return;
    GiveTreeTheLookOf(*tree, *old);
    doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, old, tree, 3));
}

void CInsertCommands::OnUpdateTreeCommand(CCmdUI* pCmdUI)
{
    // One handler serves several tree commands: all are enabled by the same test, and only the
    // extensions item also gets a check mark.
    CArborescenceCpx* tree = SelectedTree();
    pCmdUI->Enable(tree != nullptr);
    // Checked while the extensions are hidden, as the item's name and the
    // diagram's own menu say.
    if (pCmdUI->m_nID == ID_HIDE_EXTENSIONS)
        pCmdUI->SetCheck(tree && tree->HidesExtensions() ? 1 : 0);
}

void CInsertCommands::OnHideExtensions()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The selection serves only as a condition here; the task is given the document, not the
    // diagram.
    if (doc && SelectedTree())
        doc->m_taskStack.AddTask(new CHideExtTask(doc));
}

void CInsertCommands::OnSplitTree()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CArborescenceCpx* tree = SelectedTree();
    if (!doc || !tree)
        return;
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CDlgCoupeArbre dialog(&m_view);
    dialog.SetDiagram(*tree);
    if (dialog.DoModal() != IDOK)
        return;
    std::vector<CArborescenceCpx*> parts;
    tree->Split(dialog.m_nParts, dialog.m_bLevel ? dialog.m_nLevel : 1000000000, parts, m_view.GetZoom());
    // With no parts the diagram stays as it is, because its removal only starts below.
    if (parts.empty())
        return;
    // The container and the diagram's offset in it are read while the diagram is still in place,
    // before the removal. Outside a container the offset stays at 0, 0.
    CComplexDraw* container = CComplexDraw::AsComplex(tree->GetParent());
    POINT at{0, 0};
    if (container)
        container->GetChildOffset(&at, tree);
    // The parts cascade from the diagram's place, each 20 pixels right of and
    // below the one before, in one step with the diagram's removal.
    const int step = DeviceToDoc(20, m_view.GetZoom());
    auto multi = std::make_unique<CMultiTask>(doc);
    // AddAndDo carries out the removal at once, yet the loop still copies the look from tree, so
    // it relies on the removed object staying alive.
    multi->AddAndDo(new CDeleteObjectTask(doc, 2));
    for (CArborescenceCpx* part : parts) {
        GiveTreeTheLookOf(*part, *tree);
        // The first part lands exactly on the old place, the third two steps right and down. Each
        // goes into the same container the diagram had, or into none.
        multi->AddAndDo(new CCreateObjectTask(doc, part, at.x, at.y, 0, FALSE, CCreateObjectTask::kQuiet, container));
        at.x += step;
        at.y += step;
    }
    AddIfAnyTask(doc, std::move(multi));
}
