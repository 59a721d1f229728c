// Applying a style of the libraries to the selection, and saving the
// selection's look as a new style.
#include "view/commands/CTextCommands.h"

#include "view/CViewServices.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/dialogs/text/CDlgTextStyle.h"
#include "view/dialogs/text/CDlgTextStylesApply.h"
#include "text/styles/CTextStyle.h"
#include "undo/CChangeSettingsDrawTask.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CDynamicTextTaskChangeTextSettings.h"
#include "undo/CExtrusionTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTableauTasks.h"
#include "undo/CTaskStack.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "view/CTavixView.h"
#include "view/commands/SelectionMembers.h"
#include "view/commands/SettingCodes.h"
#include "view/input/MouseStates.h"

#include <memory>
#include <set>

namespace {

using StaticMask = CChangeStaticTextSettingsTask;

// A face that is empty or begins with '0' counts as not set. The emptiness test comes first, so
// character 0 is read only when there is one.
bool StyleSetsFont(const CTextStyle& s) { return !s.m_font.m_strFace.IsEmpty() && s.m_font.m_strFace[0] != '0'; }

// The character attributes a style sets, as the text tasks' mask.
int StyleTextMask(const CTextStyle& s)
{
    // Unset is marked per field: a negative number for the weights and the highlight, 0 or less
    // for the size. A bold value of 0 is therefore a real setting, "not bold": a style with bold
    // 0, size 12 and nothing else set gives kBold and kSize.
    int mask = 0;
    if (StyleSetsFont(s))
        mask |= StaticMask::kFace;
    if (s.m_nBold >= 0)
        mask |= StaticMask::kBold;
    if (s.m_nItalic >= 0)
        mask |= StaticMask::kItalic;
    if (s.m_nUnderline >= 0)
        mask |= StaticMask::kUnderline;
    if (s.m_nHighlight >= 0)
        mask |= StaticMask::kHighlight;
    if (s.m_nSize > 0)
        mask |= StaticMask::kSize;
    // No colour bit is raised here. The callers add them: ApplyStyle raises both for text frames
    // and kColor for table cells.
    return mask;
}

// A frame's change for the style. A colour the style leaves unset keeps
// the frame's own, so that the pair of colour bits never writes "no colour".
TextSettings StyleFrameSettings(const CTextStyle& s, int mask, CTextRect* frame, int hyphenation)
{
    TextSettings t;
    t.mask = mask;
    t.font = s.m_font;
    // An unset -1 and an explicit 0 both become FALSE here; only the mask still tells the two
    // apart.
    t.bold = s.m_nBold > 0;
    t.italic = s.m_nItalic > 0;
    t.underline = s.m_nUnderline > 0;
    t.size = s.m_nSize;
    t.highlight = s.m_nHighlight > 0;
    t.flag2 = hyphenation;
    // GetTypingColors fills three colours; the third is taken only because the call needs a place
    // for it.
    COLORREF text = 0, highlight = 0, third = 0;
    frame->GetTypingColors(text, highlight, third);
    // A style with a red text colour and no highlight colour gives red text and writes the frame's
    // own highlight colour back unchanged.
    t.color = s.m_textColor != kStyleNoColor ? s.m_textColor : text;
    t.highlightColor = s.m_highlightColor != kStyleNoColor ? s.m_highlightColor : highlight;
    return t;
}

// The paragraphs of the frame (its selection's, or all with bAll) aligned.
CTask* StyleAlignTask(CTavixDoc* doc, CTextRect* frame, int alignment, BOOL bAll)
{
    // The task wants all nine paragraph values, but the kAlignment mask names only the alignment
    // as changed. The other eight are filled from the selection's own attributes.
    const CParAttr& par = frame->GetSelectionParAttr();
    const int values[9] = {par.m_firstLineIndent, par.m_leftIndent, par.m_rightIndent, par.m_spaceBefore,
                           par.m_spaceAfter,      par.m_lineSpacing, alignment,        int(par.m_tabCount),
                           par.m_defaultTab};
    return new CChangeParagAttribStaticTextTask(doc, frame, values, frame->GetBlock()->m_typingParAttr.m_tabs,
                                                nullptr, CParagraph::kAlignment, bAll);
}

// The shadow or extrusion a style sets, for one object; nothing when the
// style leaves it alone, or removes a shadow the object does not have.
void AddStyleExtrusion(CMultiTask& multi, CTavixDoc* doc, CDraw* object, const CTextStyle& s, CTTBlock* block)
{
    // Type -2 means that the style says nothing about the shadow, so its shadow colour is passed
    // over as well. Type -1 asks for removal, and other types are given to the object as they are.
    if (s.m_extrusion.type == -2)
        return;
    // The values read into this record are not used; the call's result alone decides whether there
    // is a shadow to remove.
    CExtrusionParams own(0.0, 0.0, 1.0, 4, 1);
    const BOOL has = object->GetExtrusionParams(&own);
    if (s.m_extrusion.type != -1)
        multi.AddAndDo(new CExtrusionTask(doc, object, s.m_extrusion));
    else if (has)
        multi.AddAndDo(new CExtrusionTask(doc, object, CExtrusionParams(0.0, 0.0, 1.0, 4, -1)));
    if (s.m_settings.m_shadowColor == kStyleNoColor)
        return;
    // Graphic text takes its settings through its own task class. Callers pass a null block for
    // text frames, which go through the general drawing task.
    if (block)
        multi.AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, s.m_settings, kCodeShadow, 0));
    else
        multi.AddAndDo(new CChangeSettingsDrawTask(doc, object, s.m_settings, kCodeShadow, FALSE));
}

// The application's batch-update flag, set while the style's tasks run and
// cleared on every way out.
class StyleBatchUpdate {
public:
    // The previous value is kept and put back, not simply zeroed, so a batch already running
    // outside this one still has its flag afterwards. A null application makes both ends do
    // nothing.
    explicit StyleBatchUpdate(CViewServices* app) : m_app(app)
    {
        if (m_app) {
            m_previous = m_app->BatchUpdate();
            m_app->BatchUpdate() = 1;
        }
    }
    ~StyleBatchUpdate()
    {
        if (m_app)
            m_app->BatchUpdate() = m_previous;
    }
    // A copy would put the old value back at its own end, while the first object's batch could
    // still be running.
    StyleBatchUpdate(const StyleBatchUpdate&) = delete;
    StyleBatchUpdate& operator=(const StyleBatchUpdate&) = delete;

private:
    CViewServices* m_app;
    int m_previous = 0;
};

// Row and column records describe a size, held in m_nSpacing, and not a look. The first of them
// ends the run of cell records in a table style.
bool IsRowRecord(const CTextStyle* s) { return s->m_nCellKind == kStyleRowLine; }
bool IsColumnRecord(const CTextStyle* s) { return s->m_nCellKind == kStyleColumnLine; }

// The cells a cell record names, each once (a merged block counts once).
std::vector<CTextRect*> StyleRecordCells(CTableau& table, const CTextStyle& record)
{
    const int rows = table.CountCellsInColumn(-1);
    const int columns = table.CountCellsInRow(-1);
    // The range starts as the whole table and each kind narrows it; kind -1 keeps it whole.
    int firstRow = 0, endRow = rows, firstColumn = 0, endColumn = columns;
    switch (record.m_nCellKind) {
    case -1: break;
    // Kind 1 is a stretch of one row, with two column numbers packed in m_nColumn: the low byte is
    // the first column, the next byte the column after the last, 0xFF standing for the table's
    // end. In a table of 5 columns, 0x0301 gives columns 1 and 2, and 0xFF01 gives columns 1 to 4.
    case 1: {
        firstRow = record.m_nRow;
        endRow = record.m_nRow + 1;
        firstColumn = record.m_nColumn & 0xFF;
        const int end = (record.m_nColumn >> 8) & 0xFF;
        endColumn = end == 0xFF ? columns : std::min(end, columns);
        break;
    }
    // Kind 0 is a single column, from the record's row down to the last row.
    case 0:
        firstColumn = record.m_nColumn;
        endColumn = record.m_nColumn + 1;
        firstRow = record.m_nRow;
        break;
    // Other kinds take the block from the record's cell to the bottom right corner. Row 1, column
    // 1 in a table of 3 rows and 4 columns covers rows 1 and 2 of columns 1 to 3, six positions.
    default:
        firstRow = record.m_nRow;
        firstColumn = record.m_nColumn;
        break;
    }
    std::vector<CTextRect*> cells;
    // The set only answers whether a cell was already taken. The vector keeps the cells in row
    // order, which a set sorted by pointer would lose.
    std::set<CTextRect*> seen;
    // A style may come from a table of another size, so both ends are clamped: a record whose row
    // or column lies beyond this table simply yields no cells.
    for (int r = std::max(firstRow, 0); r < std::min(endRow, rows); ++r)
        for (int c = std::max(firstColumn, 0); c < std::min(endColumn, columns); ++c)
            if (CTextRect* cell = table.FindCell(r, c))
                if (cell->GetBlock() && seen.insert(cell).second)
                    cells.push_back(cell);
    return cells;
}

// Row (bRows) or column records from `from` to the first record of another
// kind: each band that exists takes its size (0 sets none); a last size that
// is not 0 goes on to the bands after it.
size_t AddStyleBands(CMultiTask& multi, CTavixDoc* doc, CTableau* table, const std::vector<CTextStyle*>& style,
                     size_t from, bool bRows)
{
    // With rows 0 and 1 recorded at sizes 20 and 30 and a table of four rows, row 0 gets 20, row 1
    // gets 30, and the loop after the records gives 30 to rows 2 and 3.
    const int count = bRows ? table->GetRowCount() : table->GetColumnCount();
    const CTextStyle* last = nullptr;
    size_t i = from;
    for (; i < style.size() && (bRows ? IsRowRecord(style[i]) : IsColumnRecord(style[i])); ++i) {
        // The record is remembered even when its band does not exist or its size is 0, since the
        // last record alone decides whether a size is carried on and from which band.
        last = style[i];
        const int band = bRows ? last->m_nRow : last->m_nColumn;
        if (band >= 0 && band < count && last->m_nSpacing > 0)
            multi.AddAndDo(new CTableauTaskChangeWidthRowCol(doc, table, bRows, band, last->m_nSpacing, FALSE, FALSE));
    }
    // When the last record names a band at or past the table's end, this loop has nothing to do.
    // The lower limit of 0 guards against a negative band number.
    if (last && last->m_nSpacing > 0)
        for (int band = std::max((bRows ? last->m_nRow : last->m_nColumn) + 1, 0); band < count; ++band)
            multi.AddAndDo(new CTableauTaskChangeWidthRowCol(doc, table, bRows, band, last->m_nSpacing, FALSE, FALSE));
    // The caller starts the column pass at this index, just after the last row record.
    return i;
}

} // namespace

// The first test that matches decides. Graphic text anywhere in the selection comes before text
// frames, and a frame being edited is recognised before the general text-frame test, so that its
// characters get library 2 and not 1.
int CTextCommands::StyleLibraryForSelection()
{
    CTmpGroup* group = m_view.CurrentSelection();
    if (!group || m_view.NothingSelected())
        return -1;
    const std::vector<CDraw*> members = SelectionMembers(group);
    if (group->ContainsText(2))
        return 0;
    // The count is tested before front() is used, and the presence of a mouse state before the
    // state is read.
    if (members.size() == 1 && AsTextFrame(members.front()) && m_view.HasMouseState() &&
        m_view.GetMouseState() == CTavixView::kMouseEditingText)
        return 2;
    if (group->ContainsText(1))
        return 1;
    if (group->AreAllTables())
        return 3;
    return -1;
}

void CTextCommands::ApplyCellStyle(CMultiTask& tasks, CTavixDoc* doc, CTextRect* cell, const CTextStyle& style,
                                   int mask)
{
    // Unlike ApplyStyle's text-frame branch, which passes the view's current hyphenation, cells
    // are given 0. StyleTextMask raises no bit for it in either case.
    if (mask != 0)
        tasks.AddAndDo(new CChangeStaticTextSettingsTask(doc, cell, StyleFrameSettings(style, mask, cell, 0)));
    // TRUE aligns all paragraphs of the cell, whatever is selected in it. An alignment of 0 is a
    // real value (right), so only negative numbers mean unset.
    if (style.m_nJust >= 0)
        tasks.AddAndDo(StyleAlignTask(doc, cell, style.m_nJust, TRUE));
    if (style.m_nVJust >= 0)
        tasks.AddAndDo(new CJustificationVerticaleStaticTextTask(doc, cell, style.m_nVJust));
    // Each settings task carries one code, so a fill needs three: the fill style, the fill colour
    // and the second colour.
    if (style.m_settings.m_fillKind >= 0)
        for (int code : {kCodeFillStyle, kCodeFill, kCodeSecond})
            tasks.AddAndDo(new CChangeSettingsDrawTask(doc, cell, style.m_settings, code, FALSE));
    if (style.m_settings.m_dashStyle >= 0)
        tasks.AddAndDo(new CChangeSettingsDrawTask(doc, cell, style.m_settings, kCodeOutline, FALSE));
    // The inner margin stands apart from the border here, because OnSaveCurrentStyle stores it for
    // uniform tables under the spacing tick. For text frames it is stored and applied together
    // with the border.
    if (style.m_nInset >= 0)
        tasks.AddAndDo(new CStaticTextTaskChangePadding(doc, cell, style.m_nInset));
}

BOOL CTextCommands::ApplyStyle(int nIndex, int nKind)
{
    CViewServices* app = ViewServices();
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* group = m_view.CurrentSelection();
    CPage* page = m_view.GetCurrentPage();
    // Everything that can refuse the style is checked before the first repaint or task, so a FALSE
    // from these checks leaves the document untouched.
    if (!app || !doc || !group || !page || nKind < 0 || nKind > 3 || nIndex < 0)
        return FALSE;
    // Table styles have a list of their own; the text styles are indexed by kind, 0 to 2. The
    // negative indexes are already excluded, so the casts cannot turn one into a huge number.
    if (nKind == 3 ? size_t(nIndex) >= app->TableStyles().size()
                   : size_t(nIndex) >= app->TextStyles()[size_t(nKind)].size())
        return FALSE;
    std::vector<CDraw*> members = SelectionMembers(group);

    if (nKind == 3) {
        // A table style needs its table record and at least one cell record.
        const std::vector<CTextStyle*>& style = *app->TableStyles()[size_t(nIndex)];
        if (style.size() < 2 || IsRowRecord(style[1]) || IsColumnRecord(style[1]))
            return FALSE;
    }

    CWaitCursor wait;
    // This object lives until the function returns, so the flag is still up while the finished
    // step is added and the bounds are recomputed.
    StyleBatchUpdate batch(app);
    const CRect before = page->GetSelectionRect();
    // The old area is invalidated before the tasks run, because they can change the objects'
    // extent; the new area is invalidated after them.
    m_view.InvalidateDocRect(before, FALSE, 1);
    auto multi = std::make_unique<CMultiTask>(doc);

    if (nKind == 3) {
        const std::vector<CTextStyle*>& style = *app->TableStyles()[size_t(nIndex)];
        const CTextStyle& head = *style.front();
        // These two tasks name no object, so they are added once, before the loop over the tables
        // and not inside it.
        if (head.m_extrusion.type != -2) {
            multi->AddAndDo(head.m_extrusion.type == -1 ? new CExtrusionTask(doc, -1)
                                                        : new CExtrusionTask(doc, head.m_extrusion));
            if (head.m_settings.m_shadowColor != kStyleNoColor)
                multi->AddAndDo(new CChangeSettingsTask(doc, head.m_settings, kCodeShadow));
        }
        // A single selected object that is not a table is opened as a group and its direct
        // children take its place. Children that are not tables are skipped in the loop below, and
        // an object that is not a group leaves the list empty.
        if (members.size() == 1 && members.front()->GetTableKind() == 0) {
            CComplexDraw* parent = CComplexDraw::AsComplex(members.front());
            members.clear();
            for (POSITION pos = parent ? parent->GetFirstChildPosition(nullptr) : nullptr; pos;)
                members.push_back(parent->GetNextChild(&pos));
        }
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            auto* table = dynamic_cast<CTableau*>(*it);
            if (!table)
                continue;
            // A cell spacing of 0 is a real setting; only a negative one leaves the table's
            // spacing alone.
            if (head.m_nSpacing >= 0)
                multi->AddAndDo(new CTableauTaskChangeCellSpacing(doc, table, head.m_nSpacing, -1));
            int mask = StyleTextMask(*style[1]);
            size_t i = 1;
            // Records are applied in their stored order, so where two name the same cell the later
            // one wins: a record for the whole table can be followed by one for its first row. The
            // index outlives the loop because the band records begin where it stops.
            for (; i < style.size() && !IsRowRecord(style[i]) && !IsColumnRecord(style[i]); ++i) {
                if (style[i]->m_textColor != kStyleNoColor)
                    mask |= StaticMask::kColor;
                for (CTextRect* cell : StyleRecordCells(*table, *style[i]))
                    ApplyCellStyle(*multi, doc, cell, *style[i], mask);
            }
            // Row records must come before column records, which is the order OnSaveCurrentStyle
            // writes. If a column record came first, the row pass would stop at once and rows
            // after the columns would not be reached.
            i = AddStyleBands(*multi, doc, table, style, i, true);
            AddStyleBands(*multi, doc, table, style, i, false);
        }
    } else {
        const CTextStyle& style = *app->TextStyles()[size_t(nKind)][size_t(nIndex)];
        const int styleMask = StyleTextMask(style);
        for (CDraw* object : members) {
            if (nKind == 0) {
                auto* block = dynamic_cast<CTTBlock*>(object);
                if (!block)
                    continue;
                // The graphic-text task takes only a face, three weights and a size, so the bits
                // above the low five, such as the highlight's, are cut off.
                const int mask = styleMask & 0x1F;
                if (mask != 0)
                    multi->AddAndDo(new CDynamicTextTaskChangeTextSettings(doc, block, &style.m_font, style.m_nBold,
                                                                           style.m_nItalic, style.m_nUnderline,
                                                                           style.m_nSize, mask));
                const CSettings& st = style.m_settings;
                // Each colour has its own unset mark and its own task, so a style can change the
                // line colour and leave the fill alone.
                if (st.m_fillColor != kStyleNoColor)
                    multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, st, kCodeFill, 0));
                if (st.m_lineColor != kStyleNoColor)
                    multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, st, kCodeLine, 0));
                if (st.m_secondColor != kStyleNoColor)
                    multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, st, kCodeSecond, 0));
                if (st.m_fillKind >= 0)
                    multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, st, kCodeFillStyle, 0));
                // The line width has no unset mark tested here; it goes with the dash style, as
                // FillSavedStyle stores the two together.
                if (st.m_dashStyle >= 0) {
                    multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, st, kCodeDash, 0));
                    multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, st, kCodeLineWidth, 0));
                }
                if (style.m_nJust >= 0)
                    multi->AddAndDo(new CDynamicTextTaskJustifie(doc, block, style.m_nJust));
                AddStyleExtrusion(*multi, doc, object, style, block);
                continue;
            }
            // Kinds 1 and 2 act on text frames that have a text block; other members of a mixed
            // selection are passed over.
            CTextRect* frame = AsTextFrame(object);
            if (!frame || !frame->GetBlock())
                continue;
            int mask = styleMask;
            // The text colour answers for both colours because FillSavedStyle saves them as a
            // pair. If the highlight colour is unset, StyleFrameSettings supplies the frame's own.
            if (style.m_textColor != kStyleNoColor)
                mask |= StaticMask::kColor | StaticMask::kHighlightColor;
            if (mask != 0)
                multi->AddAndDo(new CChangeStaticTextSettingsTask(
                    doc, frame, StyleFrameSettings(style, mask, frame, m_view.m_curTextAttrs.hyphenation)));
            // A text-frame style (kind 1) aligns all paragraphs of the frame, a character style
            // (kind 2) only those of the selection.
            if (style.m_nJust >= 0)
                multi->AddAndDo(StyleAlignTask(doc, frame, style.m_nJust, nKind == 1));
            if (style.m_nVJust >= 0)
                multi->AddAndDo(new CJustificationVerticaleStaticTextTask(doc, frame, style.m_nVJust));
            // No task is needed for the second colour, which FillSavedStyle stores with the fill
            // only for tables and graphic text.
            if (style.m_settings.m_fillKind >= 0) {
                multi->AddAndDo(new CChangeSettingsDrawTask(doc, frame, style.m_settings, kCodeFillStyle, FALSE));
                multi->AddAndDo(new CChangeSettingsDrawTask(doc, frame, style.m_settings, kCodeFill, FALSE));
            }
            // The inner margin is applied only with a border, matching FillSavedStyle, which saves
            // it under the same tick.
            if (style.m_settings.m_dashStyle >= 0) {
                multi->AddAndDo(new CChangeSettingsDrawTask(doc, frame, style.m_settings, kCodeOutline, FALSE));
                if (style.m_nInset >= 0)
                    multi->AddAndDo(new CStaticTextTaskChangePadding(doc, frame, style.m_nInset));
            }
            AddStyleExtrusion(*multi, doc, object, style, nullptr);
        }
    }

    // A style that sets nothing on the selection leaves no empty step.
    const bool added = AddIfAnyTask(doc, std::move(multi));
    // The group's bounds are brought up to date first, so that the rectangle read next covers the
    // objects at their new size.
    group->RecalcBounds(0, 0, 0);
    CRect rc = page->GetSelectionRect();
    rc.InflateRect(5, 5);
    m_view.InvalidateDocRect(rc, FALSE, 1);
    m_view.Invalidate(TRUE);
    return added ? TRUE : FALSE;
}

void CTextCommands::OnApplyStyle()
{
    // The library is settled before the dialog opens; a selection with no library of its own opens
    // nothing.
    const int kind = StyleLibraryForSelection();
    if (kind < 0)
        return;
    CDlgTextStylesApply dialog(&m_view);
    dialog.m_nKind = kind;
    // Both conditions matter. After OK the style stays as a step, and when no style was tried the
    // last entry on the stack is an earlier edit that must not be undone.
    if (dialog.DoModal() != IDOK && dialog.IsApplied()) {
        // The style tried and left is no step: nothing is left to redo.
        if (CTavixDoc* doc = m_view.GetTavixDocument())
            doc->m_taskStack.UndoAndDiscardLast();
        m_view.Invalidate(TRUE);
    }
}

void CTextCommands::OnUpdateApplyStyle(CCmdUI* pCmdUI) { pCmdUI->Enable(StyleLibraryForSelection() >= 0); }

int CTextCommands::SaveStyleKind()
{
    CDraw* object = m_view.GetSingleSelection();
    if (!object || m_view.NothingSelected())
        return -1;
    // A text frame with a table kind of its own is not treated as plain text here and goes on to
    // the tests below.
    if (AsTextFrame(object) && object->GetTableKind() == 0) {
        CViewServices* app = ViewServices();
        // Either sign of editing is enough: the application's text mode or the view's mouse state.
        const bool editing = (app && app->Mode() == EditMode::TextBlock) ||
                             (m_view.HasMouseState() && m_view.GetMouseState() == CTavixView::kMouseEditingText);
        return editing ? 2 : 1;
    }
    if (object->GetTextKind() != 0)
        return 0;
    if (object->GetTableKind() != 0)
        return 3;
    return -1;
}

void CTextCommands::OnUpdateSaveCurrentStyle(CCmdUI* pCmdUI)
{
    CDraw* object = m_view.GetSingleSelection();
    BOOL enable = FALSE;
    // The object is not null in cases 0 to 3, since SaveStyleKind answers -1 without one, and it
    // returns 1 or 2 only after AsTextFrame succeeded. That is why those cases use the frame
    // unchecked.
    switch (SaveStyleKind()) {
    case 0:
        // One record holds a single value per attribute, so graphic text of mixed looks cannot be
        // saved; the text-frame case asks the same of its text.
        if (CComplexDraw* text = CComplexDraw::AsComplex(object))
            enable = text->HasUniformStyle();
        break;
    case 1: {
        CNewBlock* story = AsTextFrame(object)->GetBlock();
        enable = story && story->HasUniformFormat(FALSE);
        break;
    }
    case 2: enable = AsTextFrame(object)->HasSelection(); break;
    // A table needs no uniform look, because its cells can be saved as several records.
    case 3: enable = TRUE; break;
    default: break;
    }
    pCmdUI->Enable(enable);
}

// Only the ticked groups are written. The other fields stay as the new record had them, which is
// how ApplyStyle later knows what to leave alone.
void CTextCommands::FillSavedStyle(CTextStyle& style, const CDlgTextStyle& dialog, int kind, CDraw* object)
{
    const TextAttributes& t = m_view.m_curTextAttrs;
    CTextRect* frame = AsTextFrame(object);
    // For a table the first cell stands for all. OnSaveCurrentStyle calls this for a table only
    // when HasUniformStyle holds.
    if (!frame && kind == 3) {
        const std::vector<CTextRect*> cells = ChildTextFrames(object);
        frame = cells.empty() ? nullptr : cells.front();
    }
    const CSettings& text = m_view.StyleRecord(3);  // the current graphic-text record
    const CSettings& shape = m_view.StyleRecord(1); // the current shape record
    // A face missing from the font list is saved as not set: an empty field
    // would end the library line there.
    if (dialog.m_bFont && !CurrentFace().m_strFace.IsEmpty())
        style.m_font = CurrentFace();
    if (dialog.m_bSize)
        style.m_nSize = t.size;
    if (dialog.m_bBold)
        style.m_nBold = t.bold ? 1 : 0;
    if (dialog.m_bItalic)
        style.m_nItalic = t.italic ? 1 : 0;
    if (dialog.m_bUnderline)
        style.m_nUnderline = t.underline ? 1 : 0;
    if (dialog.m_bJust)
        style.m_nJust = t.just[0];
    // The highlight is read from the frame's own typing attributes, not from the view's current
    // ones, so it stays unset when there is no frame, as with graphic text.
    if (dialog.m_bHighlight && frame && frame->GetBlock())
        style.m_nHighlight = frame->GetBlock()->m_typingCharAttr.m_highlight ? 1 : 0;
    if (dialog.m_bVJust && frame)
        style.m_nVJust = frame->GetVerticalJustification();
    if (dialog.m_bTextColor) {
        // Graphic text is drawn with fill, line and second colours, so these are its text colours;
        // other text has the pair of text and highlight colours.
        if (kind == 0) {
            style.m_settings.m_fillColor = text.m_fillColor;
            style.m_settings.m_lineColor = text.m_lineColor;
            style.m_settings.m_secondColor = text.m_secondColor;
        } else {
            style.m_textColor = m_view.m_textColors[0];
            style.m_highlightColor = m_view.m_textColors[1];
        }
    }
    if (dialog.m_bBorder) {
        const CSettings& from = kind == 0 ? text : shape;
        style.m_settings.m_dashStyle = from.m_dashStyle;
        style.m_settings.m_lineWidth = from.m_lineWidth;
        // Graphic text's line colour was already handled with its text colours, so the border tick
        // does not bring it in.
        if (kind != 0)
            style.m_settings.m_lineColor = shape.m_lineColor;
        // A table's margin is left out here because OnSaveCurrentStyle works it out from all the
        // cells.
        if (kind != 0 && kind != 3 && frame)
            style.m_nInset = frame->GetMargin();
    }
    if (dialog.m_bFill) {
        // The fill colour is missing from this branch on purpose of the grouping: for graphic text
        // it belongs to the text colours above.
        if (kind == 0) {
            style.m_settings.m_fillKind = text.m_fillKind;
            style.m_settings.m_fillStyle = text.m_fillStyle;
            style.m_settings.m_fillOpacity = text.m_fillOpacity;
            style.m_settings.m_secondOpacity = text.m_secondOpacity;
            style.m_settings.m_rop = text.m_rop;
        } else {
            style.m_settings.m_fillKind = shape.m_fillKind;
            style.m_settings.m_fillColor = shape.m_fillColor;
            // Only cells get the second colour and the fill style, which ApplyCellStyle applies
            // with its three fill tasks.
            if (kind == 3) {
                style.m_settings.m_secondColor = shape.m_secondColor;
                style.m_settings.m_fillStyle = shape.m_fillStyle;
            }
        }
    }
}

void CTextCommands::OnSaveCurrentStyle()
{
    CViewServices* app = ViewServices();
    CDraw* object = m_view.GetSingleSelection();
    const int kind = SaveStyleKind();
    if (!app || !object || kind < 0)
        return;
    CExtrusionParams extrusion(0.0, 0.0, 1.0, 4, 1);
    object->GetExtrusionParams(&extrusion);

    std::unique_ptr<CDlgTextStyle> dialog;
    // The dialog's class follows the kind, and the cast to CDlgTableauStyle further down relies on
    // kind 3 ending in the default branch.
    switch (kind) {
    case 0: dialog = std::make_unique<CDlgTTTextStyle>(&m_view); break;
    case 1: dialog = std::make_unique<CDlgTextRectStyle>(&m_view); break;
    case 2: dialog = std::make_unique<CDlgParaStyle>(&m_view); break;
    default: dialog = std::make_unique<CDlgTableauStyle>(&m_view); break;
    }
    if (dialog->DoModal() != IDOK)
        return;

    const CSettings& shadowFrom = kind == 0 ? m_view.StyleRecord(3) : m_view.StyleRecord(1);
    const auto setShadow = [&](CTextStyle& style, const CSettings& from) {
        // The shadow and its colour are stored together or not at all. AddStyleExtrusion looks at
        // the colour only when the type is not -2, so a colour alone would have no effect.
        if (!dialog->m_bShadow)
            return;
        style.m_extrusion = extrusion;
        style.m_settings.m_shadowColor = from.m_shadowColor;
    };

    if (kind != 3) {
        auto* style = new CTextStyle;
        style->m_nValid = 1;
        // A name of 40 characters keeps its first 31.
        style->m_strName = dialog->m_strName.Left(31);
        FillSavedStyle(*style, *dialog, kind, object);
        setShadow(*style, shadowFrom);
        // The record is handed to the library and not deleted here.
        app->AddStyleToLibrary(kind, style);
        return;
    }

    auto* table = dynamic_cast<CTableau*>(object);
    if (!table)
        return;
    // The order of the records is what ApplyStyle reads by: the table record first, then the cell
    // records, the rows and last the columns.
    auto* records = new std::vector<CTextStyle*>;
    auto* head = new CTextStyle;
    head->m_nValid = 1;
    head->m_strName = dialog->m_strName.Left(31);
    if (dialog->m_bSpacing)
        head->m_nSpacing = table->GetCellSpacing();
    setShadow(*head, m_view.StyleRecord(1));
    records->push_back(head);
    // When the cells all look alike, one record of kind -1, which covers the whole table, is
    // enough.
    if (table->HasUniformStyle()) {
        auto* cell = new CTextStyle;
        cell->m_nCellKind = -1;
        FillSavedStyle(*cell, *dialog, kind, object);
        if (dialog->m_bSpacing) {
            // The cells' common inner margin, 0 when they differ.
            int margin = -1;
            // Margins 3, 3, 5 give 3, 3 and then 0. Once it is 0 it stays 0, since a later 5
            // differs from it and a later 0 equals it.
            for (CTextRect* c : ChildTextFrames(object))
                margin = margin < 0 || margin == c->GetMargin() ? c->GetMargin() : 0;
            // A table without cells leaves the starting -1, which is raised to 0 because a
            // negative margin would mean unset.
            cell->m_nInset = std::max(margin, 0);
        }
        records->push_back(cell);
    } else {
        std::vector<std::unique_ptr<CTextStyle>> list;
        table->BuildStyleList(static_cast<const CDlgTableauStyle&>(*dialog), list);
        // Each record is owned by the list until it is released into the vector of plain pointers.
        for (auto& record : list)
            records->push_back(record.release());
    }
    if (dialog->m_bSize) {
        // Every row is written, then every column. Applied to a table with more rows,
        // AddStyleBands gives the extra ones the last height: three saved rows on a table of five
        // set rows 3 and 4 to the height of row 2.
        for (int row = 0; row < table->GetRowCount(); ++row) {
            auto* band = new CTextStyle;
            band->m_nCellKind = kStyleRowLine;
            band->m_nRow = row;
            band->m_nSpacing = table->GetRowHeight(row);
            records->push_back(band);
        }
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            auto* band = new CTextStyle;
            band->m_nCellKind = kStyleColumnLine;
            band->m_nColumn = column;
            band->m_nSpacing = table->GetColumnWidth(column);
            records->push_back(band);
        }
    }
    app->AddTableStyleToLibrary(records);
}
