/*
 * Shows a document's records in editable grids, one record as a name and value list or all records
 * as a table, and prints them. CGridCtrl handles keys, clipboard and cell editing and reports each
 * change by a signal: endEdit when an editor closes, cellWritten when a cell is set by delete, cut
 * or paste. The views turn these into a CFieldHint for the document's ApplyHint, and changes come
 * back to them through OnUpdate. The current record is shared state: the document holds
 * m_nRecordIndex and the table view mirrors it in m_nRow. OnInitialUpdate must run before a view
 * has a grid.
 */
#include "vodevisetool/CGridView.h"

#include "vodevisetool/CPavobaseDoc.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Fixed cells: red 255, green 255, blue 15.
const QColor kGvFixedBk(255, 255, 15);
const QColor kGvTableBk(0xF0, 0xF0, 0xF0);

// Clipboard text as lines of pieces: lines end at line feeds (a final empty
// line is no line; another empty line is one blank piece), pieces at tabs,
// empty pieces are skipped and every piece is trimmed.
std::vector<QStringList> GvSplitPaste(const QString& text)
{
    QString clean = text;
    clean.remove('\r');
    QStringList lines = clean.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // For example "a<tab><tab>b", an empty line and "c" give the rows (a, b), (one blank) and (c):
    // b moves up to the second column. A line of tabs alone gives a row without pieces, which
    // still takes up a grid row when pasted.
    std::vector<QStringList> result;
    for (const QString& line : lines) {
        QStringList pieces;
        if (line.isEmpty()) {
            pieces << QString();
        } else {
            for (const QString& piece : line.split('\t', Qt::SkipEmptyParts))
                pieces << piece.trimmed();
        }
        result.push_back(pieces);
    }
    return result;
}

} // namespace

// --- CGridCtrl --------------------------------------------------------------------

CGridCtrl::CGridCtrl(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The row is -1 when the grid loses its current cell, as when it is emptied; such a change is
    // not reported.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!m_silent && row >= 0)
            emit focusCell(row, column);
    });
    // This fires even when the current cell does not change, so a click on a row's fixed cell is
    // reported where focusCell stays quiet.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column < m_fixedColumns && row >= m_fixedRows)
            emit fixedColumnClick(row);
    });
}

QString CGridCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

// An existing item gets only new text; flags and background are decided when the item is made. So
// the read-only state and the fixed counts must be set before a grid is filled, or ApplyCellStates
// called afterwards.
void CGridCtrl::SetItemText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* it = item(row, column)) {
        it->setText(text);
        return;
    }
    auto* it = new QTableWidgetItem(text);
    if (!IsEditable(row, column))
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (row < m_fixedRows || column < m_fixedColumns)
        it->setBackground(m_fixedBk.isValid() ? m_fixedBk : palette().button().color());
    setItem(row, column, it);
}

bool CGridCtrl::IsEditable(int row, int column) const
{
    return !m_readOnly && row >= m_fixedRows && column >= m_fixedColumns;
}

void CGridCtrl::ApplyCellStates()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            // Qt treats a cell without an item as editable, so empty cells get an item that can
            // carry the flags.
            QTableWidgetItem* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            it->setFlags(IsEditable(r, c) ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
            if (r < m_fixedRows || c < m_fixedColumns)
                it->setBackground(m_fixedBk);
        }
}

void CGridCtrl::SetReadOnly(bool readOnly)
{
    // Items already in the grid keep their edit flags until ApplyCellStates runs; the triggers and
    // IsEditable change at once.
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void CGridCtrl::SetFocusCellSilently(int row, int column)
{
    // The old value is put back instead of false, so a call made within a silent stretch does not
    // end it early.
    const bool was = m_silent;
    m_silent = true;
    setCurrentCell(row, column);
    m_silent = was;
}

void CGridCtrl::EditCell(int row, int column)
{
    if (!IsEditable(row, column) || row >= rowCount() || column >= columnCount())
        return;
    // The item must exist before the editor opens, so that it has the flags and colour SetItemText
    // gives.
    if (!item(row, column))
        SetItemText(row, column, QString());
    // Adding a record on Enter can already have opened the cell that MoveOn goes to next.
    // Returning here leaves that editor and its text selection alone.
    if (state() == QAbstractItemView::EditingState && currentIndex() == model()->index(row, column))
        return; // already open there
    SetFocusCellSilently(row, column);
    edit(model()->index(row, column));
    // With the whole text selected, typing replaces the old value.
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(model()->index(row, column))))
        line->selectAll();
}

bool CGridCtrl::IsLastCell(int row, int column) const
{
    return row == rowCount() - 1 && column == columnCount() - 1;
}

// Opens the cell to the right, or the first unfixed cell of the next row. With 3 columns, one of
// them fixed, (2, 2) leads to (3, 1); from the grid's last cell there is no next one and the same
// cell is opened again.
void CGridCtrl::MoveOn(int row, int column)
{
    int r = row, c = column + 1;
    if (c >= columnCount()) {
        c = m_fixedColumns;
        ++r;
    }
    if (r >= rowCount()) {
        r = row;
        c = column;
    }
    // The target may have no item yet, since EditCell makes it on the next line; the starting cell
    // is then scrolled to instead.
    scrollToItem(item(r, c) ? item(r, c) : item(row, column));
    EditCell(r, c);
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Read before the base call, which can move the current cell itself, as it does for a step
    // back to the previous item; endEdit has to name the cell that was left.
    const QModelIndex index = currentIndex();
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache;
    // The base class would make its own move for EditNextItem, so it gets NoHint and MoveOn does
    // the step. The editor must be closed here first, or the next one could not open.
    QTableWidget::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    if (!index.isValid())
        return;
    // Sent for a cancelled edit too; the receiver then reads the unchanged text from the cell.
    emit endEdit(index.row(), index.column());
    if (!moveOn)
        return;
    // Called before MoveOn, because the callback may append a row and so give MoveOn a next cell
    // to go to.
    if (IsLastCell(index.row(), index.column()) && onLastCellEnter)
        onLastCellEnter();
    MoveOn(index.row(), index.column());
}

void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
    // Enter in an open editor reaches the grid too: the delegate then closes
    // the editor, and closeEditor moves on.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() == QAbstractItemView::EditingState) {
        event->accept();
        return;
    }
    // No editor is open here: Enter or Tab goes straight to the next cell and opens it. With Shift
    // or Alt, or in a read-only grid, the key falls through to Qt's own navigation.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && plain && currentRow() >= 0 &&
        !m_readOnly) {
        const int row = currentRow(), column = currentColumn();
        if (IsLastCell(row, column) && onLastCellEnter)
            onLastCellEnter();
        MoveOn(row, column);
        return;
    }
    if (key == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const int row = currentRow(), column = currentColumn();
        if (row >= 0 && IsEditable(row, column)) {
            SetItemText(row, column, QString());
            // No editor closes here, so endEdit does not come; cellWritten is what carries the
            // change to the view.
            emit cellWritten(row, column);
        }
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool CGridCtrl::CanCopy() const { return !selectedRanges().isEmpty() || currentRow() >= 0; }

bool CGridCtrl::CanCut() const { return !m_readOnly && CanCopy(); }

bool CGridCtrl::CanPaste() const
{
    // Besides a non-empty clipboard text, a paste needs at least one row and one column outside
    // the fixed ones.
    return !m_readOnly && rowCount() > m_fixedRows && columnCount() > m_fixedColumns &&
           !QApplication::clipboard()->text().isEmpty();
}

void CGridCtrl::Copy()
{
    QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // With nothing selected the current cell is copied as a range of one.
    if (ranges.isEmpty() && currentRow() >= 0)
        ranges << QTableWidgetSelectionRange(currentRow(), currentColumn(), currentRow(), currentColumn());
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange& range = ranges.first();
    QString text;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            if (c > range.leftColumn())
                text += '\t';
            text += GetItemText(r, c);
        }
        // Each row ends in a line feed, the last one too: two rows of two cells give "a<tab>b",
        // "c<tab>d" and an empty last line, which GvSplitPaste drops, so pasting adds no blank
        // row.
        text += '\n';
    }
    QApplication::clipboard()->setText(text);
}

void CGridCtrl::Cut()
{
    // Checked before Copy, so a cut in a read-only grid leaves the clipboard untouched.
    if (m_readOnly)
        return;
    Copy();
    QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty() && currentRow() >= 0)
        ranges << QTableWidgetSelectionRange(currentRow(), currentColumn(), currentRow(), currentColumn());
    for (const QTableWidgetSelectionRange& range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                if (IsEditable(r, c)) {
                    // Fixed cells inside a range are skipped and keep their text. Each emptied
                    // cell is reported on its own, since the views pass changes on field by field.
                    SetItemText(r, c, QString());
                    emit cellWritten(r, c);
                }
}

void CGridCtrl::Paste() { PasteText(QApplication::clipboard()->text()); }

void CGridCtrl::PasteText(const QString& text)
{
    if (m_readOnly)
        return;
    int startRow = currentRow(), startColumn = currentColumn();
    // Without a current cell the position is (-1, -1); with one fixed row and column the paste
    // then starts at (1, 1). A start in a fixed row or column moves out of it the same way.
    if (startRow < m_fixedRows || startColumn < m_fixedColumns) {
        startRow = std::max(startRow, m_fixedRows);
        startColumn = std::max(startColumn, m_fixedColumns);
    }
    const std::vector<QStringList> lines = GvSplitPaste(text);
    for (size_t k = 0; k < lines.size(); ++k) {
        const int row = startRow + int(k);
        // Lines and pieces beyond the grid's edge are dropped; a paste adds no rows or columns.
        if (row >= rowCount())
            break;
        for (int j = 0; j < lines[k].size(); ++j) {
            const int column = startColumn + j;
            if (column >= columnCount())
                break;
            SetItemText(row, column, lines[k][j]);
            emit cellWritten(row, column);
        }
    }
    viewport()->update();
}

// --- CGridView --------------------------------------------------------------------

CGridView::CGridView(CPavobaseDoc* doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The document keeps a pointer to the view until the destructor takes it out, so the document
    // must outlive its views.
    m_doc->AddView(this);
}

CGridView::~CGridView() { m_doc->RemoveView(this); }

void CGridView::CreateGrid(const char* objectName)
{
    // A second call keeps the existing grid, so its callback and signal are not wired twice. The
    // grid is a child of the view and is destroyed with it, which keeps the captured this valid.
    if (m_pGrid)
        return;
    m_pGrid = new CGridCtrl(this);
    m_pGrid->setObjectName(objectName);
    m_pGrid->SetFixedBkColor(kGvFixedBk);
    layout()->addWidget(m_pGrid);
    m_pGrid->onLastCellEnter = [this] { OnLastCellEnter(); };
    connect(m_pGrid, &CGridCtrl::cellWritten, this, [this](int row, int column) { OnCellWritten(row, column); });
}

void CGridView::OnInitialUpdate() { CreateGrid("grid100"); }

void CGridView::OnUpdate(CGridView*, int, const CFieldHint*) {}

// The edit commands can arrive before OnInitialUpdate has made the grid, and then do nothing.
void CGridView::OnEditCut()
{
    if (m_pGrid)
        m_pGrid->Cut();
}

void CGridView::OnEditCopy()
{
    if (m_pGrid)
        m_pGrid->Copy();
}

void CGridView::OnEditPaste()
{
    if (m_pGrid)
        m_pGrid->Paste();
}

void CGridView::Print(QPrinter& printer, const QString& heading) const
{
    // The whole grid becomes one HTML table, fixed cells as headings, and QTextDocument breaks it
    // into pages. Cell texts are escaped so that < and & print as typed. Without a grid the
    // heading stands above an empty table.
    QString html = "<html><body><h3>" + heading.toHtmlEscaped() + "</h3>"
                   "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
    if (m_pGrid) {
        for (int r = 0; r < m_pGrid->rowCount(); ++r) {
            html += "<tr>";
            for (int c = 0; c < m_pGrid->columnCount(); ++c) {
                const bool fixed = r < m_pGrid->GetFixedRowCount() || c < m_pGrid->GetFixedColumnCount();
                html += fixed ? "<th>" : "<td>";
                html += m_pGrid->GetItemText(r, c).toHtmlEscaped();
                html += fixed ? "</th>" : "</td>";
            }
            html += "</tr>";
        }
    }
    html += "</table></body></html>";
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

// --- CRecView ---------------------------------------------------------------------

void CRecView::OnInitialUpdate()
{
    // endEdit is connected only with a new grid; a second connection would send each edit twice.
    if (!m_pGrid) {
        CreateGrid("grid101");
        connect(m_pGrid, &CGridCtrl::endEdit, this, [this](int row, int column) { OnEndEdit(row, column); });
    }
    Build();
}

// Lays out one row per field, the name in fixed column 0 and the value in column 1. The old items
// are cleared and the read-only state and fixed column set before new items are made, as these
// take their flags from them.
void CRecView::Build()
{
    const bool silent = m_pGrid->signalsBlocked();
    // Resizing the grid can move its current cell; blocked signals keep that from being reported
    // as a user's choice. The earlier blocking state is restored at the end.
    m_pGrid->blockSignals(true);
    m_pGrid->clearContents();
    m_pGrid->SetReadOnly(m_doc->IsReadOnly());
    m_pGrid->SetFixedColumnCount(1);
    // Without an open vodevise the grid has no rows, and the loops here and in ShowRecord do
    // nothing.
    m_pGrid->setRowCount(m_doc->HasVodevise() ? m_doc->m_nFieldCount : 0);
    m_pGrid->setColumnCount(2);
    for (int f = 0; f < m_pGrid->rowCount(); ++f)
        m_pGrid->SetItemText(f, 0, m_doc->FieldName(f));
    m_pGrid->ApplyCellStates();
    m_pGrid->blockSignals(silent);
    ShowRecord();
}

void CRecView::ShowRecord()
{
    for (int f = 0; f < m_pGrid->rowCount(); ++f)
        m_pGrid->SetItemText(f, 1, m_doc->FieldText(f));
    m_pGrid->resizeColumnsToContents();
    m_pGrid->viewport()->update();
}

void CRecView::OnUpdate(CGridView*, int hint, const CFieldHint* object)
{
    if (!m_pGrid)
        return;
    switch (hint) {
    case kHintRebuild:
        Build();
        break;
    case kHintFieldEdited:
        // A negative record in the hint means the current one. An edit to another record is
        // ignored, since this view does not show it.
        if (object && (object->record < 0 || object->record == m_doc->m_nRecordIndex) &&
            object->field < m_pGrid->rowCount()) {
            m_pGrid->SetItemText(object->field, 1, object->text);
            m_pGrid->resizeColumnsToContents();
        }
        break;
    // Moving to, adding, copying or deleting a record all come down to showing the current
    // record's fields again.
    default:
        ShowRecord();
        break;
    }
}

void CRecView::OnEndEdit(int row, int column)
{
    if (column != 1)
        return;
    m_pGrid->resizeColumnToContents(1);
    // The grid has no fixed row, so the row is the field index; -1 leaves the record to be taken
    // as the current one.
    const CFieldHint hint{-1, row, m_pGrid->GetItemText(row, 1)};
    m_doc->ApplyHint(this, kHintFieldEdited, &hint);
}

void CRecView::OnCellWritten(int row, int column)
{
    if (column != 1)
        return;
    const CFieldHint hint{-1, row, m_pGrid->GetItemText(row, 1)};
    m_doc->ApplyHint(nullptr, kHintFieldEdited, &hint);
}

// Enter on the last record adds the next one only when this one holds
// something: an empty record merges as a blank label.
void CRecView::OnLastCellEnter()
{
    // With 5 records, Enter at index 2 asks for the next record, while index 4 is the last and may
    // add one.
    if (m_doc->m_nRecordIndex >= m_doc->m_nRecordCount - 1) {
        if (!m_doc->CurrentRecordIsEmpty())
            m_doc->OnNewRecord();
    } else
        m_doc->ApplyHint(nullptr, kHintNext);
}

// --- CTableView -------------------------------------------------------------------

void CTableView::OnInitialUpdate()
{
    if (!m_pGrid) {
        CreateGrid("grid102");
        QPalette palette = m_pGrid->palette();
        palette.setColor(QPalette::Base, kGvTableBk);
        m_pGrid->setPalette(palette);
        connect(m_pGrid, &CGridCtrl::endEdit, this, [this](int row, int column) { OnEndEdit(row, column); });
        // Both signals lead to OnFocusRow, which does nothing more when the document is already on
        // that record.
        connect(m_pGrid, &CGridCtrl::focusCell, this, [this](int row, int) { OnFocusRow(row); });
        connect(m_pGrid, &CGridCtrl::fixedColumnClick, this, [this](int row) { OnFocusRow(row); });
    }
    Build();
}

// Fills the table with names in row 0 and numbers in column 0, so record r and field f sit at row
// r + 1, column f + 1. Texts come from the store by record and field, without moving the current
// record. Signals and repainting are off until the end.
void CTableView::Build()
{
    const bool silent = m_pGrid->signalsBlocked();
    m_pGrid->blockSignals(true);
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->clearContents();
    m_pGrid->SetReadOnly(m_doc->IsReadOnly());
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetFixedColumnCount(1);
    const bool open = m_doc->HasVodevise();
    const int records = open ? m_doc->m_nRecordCount : 0;
    const int fields = open ? m_doc->m_nFieldCount : 0;
    m_pGrid->setRowCount(records + 1);
    m_pGrid->setColumnCount(fields + 1);
    m_pGrid->SetItemText(0, 0, QString::fromUtf8("N°"));
    for (int f = 0; f < fields; ++f)
        m_pGrid->SetItemText(0, f + 1, m_doc->FieldName(f));
    const VodeviseStore& store = m_doc->Store();
    for (int r = 0; r < records; ++r) {
        m_pGrid->SetItemText(r + 1, 0, QString::number(r + 1));
        for (int f = 0; f < fields; ++f)
            m_pGrid->SetItemText(r + 1, f + 1, store.Text(r, f));
    }
    // A rebuild moves the document itself to its first record, not just this grid; m_nRow below
    // follows, so the two agree.
    m_doc->m_nRecordIndex = 0;
    // Runs after filling, so that cells already holding items get the flags and colours of the
    // current state.
    m_pGrid->ApplyCellStates();
    m_pGrid->resizeColumnsToContents();
    m_nRow = 0;
    m_pGrid->setUpdatesEnabled(true);
    m_pGrid->blockSignals(silent);
}

void CTableView::MoveTo(int record)
{
    const int row = record + 1;
    // The column is kept from record to record, but is at least 1: column 0 holds the numbers, and
    // currentColumn is -1 when there is no current cell.
    const int column = std::max(1, m_pGrid->currentColumn());
    if (row >= m_pGrid->rowCount() || column >= m_pGrid->columnCount())
        return;
    m_pGrid->clearSelection();
    m_pGrid->setRangeSelected(QTableWidgetSelectionRange(row, column, row, column), true);
    m_pGrid->scrollToItem(m_pGrid->item(row, column));
    // Either way the cell becomes current silently, so the move does not come back through
    // OnFocusRow as a new choice of record.
    if (m_pGrid->IsReadOnly())
        m_pGrid->SetFocusCellSilently(row, column);
    else
        m_pGrid->EditCell(row, column);
}

void CTableView::OnUpdate(CGridView*, int hint, const CFieldHint* object)
{
    if (!m_pGrid)
        return;
    switch (hint) {
    case kHintRebuild:
        Build();
        break;
    case kHintFieldEdited:
        if (object) {
            // The record view sends -1, which stands for m_nRow here: with m_nRow 4, field 2 is
            // written to row 5, column 3.
            const int record = object->record < 0 ? m_nRow : object->record;
            m_pGrid->SetItemText(record + 1, object->field + 1, object->text);
            m_pGrid->resizeColumnToContents(object->field + 1);
        }
        break;
    case kHintFirst:
    case kHintPrevious:
    case kHintNext:
    case kHintLast:
        // The document must have moved its index before sending these hints, as the target is read
        // from it.
        m_nRow = m_doc->m_nRecordIndex;
        MoveTo(m_nRow);
        break;
    case kHintNewRecord:
    case kHintCopyRecord: {
        // The document must already count the new record and have it current. Going from 3 records
        // to 4, the new row is 4 with number 4, and m_nRow becomes 3.
        const int row = m_pGrid->rowCount();
        m_pGrid->setRowCount(row + 1);
        m_pGrid->SetItemText(row, 0, QString::number(m_doc->m_nRecordCount));
        for (int f = 0; f < m_doc->m_nFieldCount; ++f)
            m_pGrid->SetItemText(row, f + 1, m_doc->FieldText(f));
        m_nRow = m_doc->m_nRecordCount - 1;
        m_pGrid->SetFocusCellSilently(row, 1);
        m_pGrid->scrollToItem(m_pGrid->item(row, 1));
        // A new record opens for typing in its first field; a copied one, already filled, only
        // gets the focus.
        if (hint == kHintNewRecord)
            m_pGrid->EditCell(row, 1);
        break;
    }
    case kHintDeleteRecord: {
        const bool silent = m_pGrid->signalsBlocked();
        // Removing a row moves the current cell; unblocked, that would reach OnFocusRow and change
        // the document's record during the deletion.
        m_pGrid->blockSignals(true);
        // m_nRow still names the deleted record, so it is refreshed from the document only after
        // the row is gone. Deleting record 1 removes row 2, and the rows that move up are numbered
        // again from 2.
        m_pGrid->removeRow(m_nRow + 1);
        for (int r = m_nRow + 1; r < m_pGrid->rowCount(); ++r)
            m_pGrid->SetItemText(r, 0, QString::number(r));
        m_nRow = m_doc->m_nRecordIndex;
        m_pGrid->clearSelection();
        m_pGrid->SetFocusCellSilently(m_nRow + 1, std::max(1, m_pGrid->currentColumn()));
        m_pGrid->setRangeSelected(
            QTableWidgetSelectionRange(m_nRow + 1, 0, m_nRow + 1, m_pGrid->columnCount() - 1), true);
        m_pGrid->blockSignals(silent);
        m_pGrid->viewport()->update();
        break;
    }
    default:
        // 2: the table view chose the record itself, or the document says
        // which one is current.
        m_nRow = m_doc->m_nRecordIndex;
        break;
    }
}

void CTableView::OnEndEdit(int row, int column)
{
    if (row < 1 || column < 1)
        return;
    m_pGrid->resizeColumnToContents(column);
    // Row 3, column 2 is record 2, field 1. The record is given explicitly, so the edit does not
    // depend on which record is current.
    const CFieldHint hint{row - 1, column - 1, m_pGrid->GetItemText(row, column)};
    m_doc->ApplyHint(this, kHintFieldEdited, &hint);
}

void CTableView::OnFocusRow(int row)
{
    // The heading row is no record, and neither is a row beyond the document's count.
    if (row < 1 || row - 1 >= m_doc->m_nRecordCount)
        return;
    // Set before the hint goes out, because hints with a negative record are applied to m_nRow.
    // The comparison below stops the exchange once both sides agree.
    m_nRow = row - 1;
    if (m_doc->m_nRecordIndex == m_nRow)
        return;
    const CFieldHint hint{m_nRow, 0, QString()};
    m_doc->ApplyHint(this, kHintSelectRecord, &hint);
}

void CTableView::OnCellWritten(int row, int column)
{
    // Each pasted or emptied cell goes into its own row's record.
    if (row < 1 || column < 1)
        return;
    const CFieldHint hint{row - 1, column - 1, m_pGrid->GetItemText(row, column)};
    m_doc->ApplyHint(this, kHintFieldEdited, &hint);
}

void CTableView::OnEditPaste()
{
    CGridView::OnEditPaste();
    // Brings the document back to this view's record if the pasted cells have moved it; otherwise
    // nothing is sent.
    OnFocusRow(m_nRow + 1);
}

void CTableView::OnLastCellEnter()
{
    // The table's last cell belongs to its last record, so there is no next one to go to, as in
    // the record view; an empty record adds nothing.
    if (!m_doc->CurrentRecordIsEmpty())
        m_doc->OnNewRecord();
}
