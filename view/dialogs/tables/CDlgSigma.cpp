/*
 * Lets the user choose the block of cells a sum adds, and keeps that block selected in the table
 * meanwhile. The members hold 0-based positions and the controls show them plus one. OnInitDialog
 * proposes a block; each later edit runs OnRangeChange, which clears the old selection, reads the
 * new block, resets the spins and selects again. Both ways of closing clear the selection, and
 * after OK the caller gets the result from GetField.
 */
#include "view/dialogs/tables/CDlgSigma.h"

#include "platform/win/CDialogTemplate.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"

#include <QGridLayout>
#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgSigma, CDialog)
    ON_EN_CHANGE(IDC_FROM_ROW, OnRangeChange)
    ON_EN_CHANGE(IDC_FROM_COLUMN, OnRangeChange)
    ON_EN_CHANGE(IDC_TO_ROW, OnRangeChange)
    ON_EN_CHANGE(IDC_TO_COLUMN, OnRangeChange)
END_MESSAGE_MAP()

namespace {

// Edits and spins in the order of the members: first row, first column, last row, last column.
constexpr int kSigmaEdits[4] = {CDlgSigma::IDC_FROM_ROW, CDlgSigma::IDC_FROM_COLUMN, CDlgSigma::IDC_TO_ROW,
                                CDlgSigma::IDC_TO_COLUMN};
constexpr int kSigmaSpins[4] = {CDlgSigma::IDC_FROM_ROW_SPIN, CDlgSigma::IDC_FROM_COLUMN_SPIN,
                                CDlgSigma::IDC_TO_ROW_SPIN, CDlgSigma::IDC_TO_COLUMN_SPIN};

const bool registeredSigma = CDialogTemplate::Register(IDD_SUM, [](CDialogTemplate& t) {
    t.SetCaption("Somme");
    auto* column = new QVBoxLayout;
    column->addWidget(t.Static(-1, "Indiquez la plage de cellules dont\nvous voulez additionner le contenu:"));
    const LPCTSTR groups[2] = {"A partir de :", "Jusque : "};
    for (int g = 0; g < 2; ++g) {
        auto* box = t.GroupBox(-1, groups[g]);
        auto* grid = new QGridLayout(box);
        const LPCTSTR labels[2] = {"ligne :", "colonne :"};
        for (int i = 0; i < 2; ++i) {
            grid->addWidget(t.Static(-1, labels[i]), i, 0);
            // Group and line give the index into the arrays: the row of the second group is 1 * 2
            // + 0 = 2, the last row.
            QLineEdit* edit = t.Edit(kSigmaEdits[g * 2 + i], ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
            t.SetSizeDU(edit, 30, 12);
            grid->addWidget(edit, i, 1);
            grid->addWidget(t.UpDown(kSigmaSpins[g * 2 + i], UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), i,
                            2);
        }
        grid->setColumnStretch(0, 1);
        column->addWidget(box);
    }
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

CDlgSigma::CDlgSigma(CTableau* pTable, int row, int column, std::function<void()> repaint, CWnd* pParent)
    : CDialog(IDD_SUM, pParent), m_nRow(row), m_nColumn(column), m_pTable(pTable), m_repaint(std::move(repaint))
{
}

CComputedField CDlgSigma::GetField() const
{
    CComputedField f;
    f.kind = kFieldComputedFirst;
    f.row = m_nFirstRow;
    f.column = m_nFirstColumn;
    f.row2 = m_nLastRow;
    f.column2 = m_nLastColumn;
    return f;
}

// The last row is tested first, so the bottom right cell sums the column above it. In a table of 5
// rows, a receiving cell at row 4, column 2 proposes rows 0 to 3 of column 2, shown as rows 1 to 4
// of column 3. A cell at (2, 3) in neither the last row nor the last column proposes rows 0 to 1
// and columns 0 to 2.
BOOL CDlgSigma::OnInitDialog()
{
    // Keeps OnRangeChange from acting while the controls are being filled, when the edits do not
    // yet hold a full block.
    m_bInitialised = 0;
    CDialog::OnInitDialog();
    const int rows = m_pTable ? m_pTable->CountCellsInColumn(-1) : 0;
    const int columns = m_pTable ? m_pTable->CountCellsInRow(-1) : 0;
    if (m_nRow == rows - 1) {
        m_nFirstRow = 0;
        m_nLastRow = m_nRow - 1;
        m_nFirstColumn = m_nLastColumn = m_nColumn;
    } else if (m_nColumn == columns - 1) {
        m_nFirstRow = m_nLastRow = m_nRow;
        m_nFirstColumn = 0;
        m_nLastColumn = m_nColumn - 1;
    } else {
        m_nFirstRow = m_nFirstColumn = 0;
        m_nLastRow = std::max(m_nRow - 1, 0);
        m_nLastColumn = std::max(m_nColumn - 1, 0);
    }
    for (int i = 0; i < 4; ++i) {
        m_edits[i].SubclassDlgItem(kSigmaEdits[i], this);
        m_edits[i].SetRange(1, 256);
        m_spins[i].SubclassDlgItem(kSigmaSpins[i], this);
        m_spins[i].SetBuddy(&m_edits[i]);
    }
    SetSpins(true);
    SelectRange(1);
    m_bInitialised = 1;
    return TRUE;
}

// Keeps the block in order and within reach of the receiving cell: a first position goes up to the
// last one, and a last position runs from the first one to the receiving cell. With rows 1 to 3
// chosen and the receiver in row 4, the spins run from 1 to 4 and from 2 to 5.
void CDlgSigma::SetSpins(bool bWriteEdits)
{
    const int values[4] = {m_nFirstRow, m_nFirstColumn, m_nLastRow, m_nLastColumn};
    const int lows[4] = {1, 1, m_nFirstRow + 1, m_nFirstColumn + 1};
    const int highs[4] = {m_nLastRow + 1, m_nLastColumn + 1, m_nRow + 1, m_nColumn + 1};
    const int initialised = m_bInitialised;
    m_bInitialised = 0; // the edits' own change notifications
    for (int i = 0; i < 4; ++i) {
        // A typed first row may lie past the receiving one; the range then shrinks to its lower
        // end instead of being reversed.
        m_spins[i].SetRange32(lows[i], std::max(lows[i], highs[i]));
        m_spins[i].SetPos(values[i] + 1);
        if (bWriteEdits)
            m_edits[i].SetValue(values[i] + 1);
    }
    // Restored rather than set to 1, because OnInitDialog calls this before the dialog is ready.
    m_bInitialised = initialised;
}

// State 1 selects the block and 0 clears it. The block comes from the members, so the old one must
// be cleared before they change.
void CDlgSigma::SelectRange(int state)
{
    if (!m_pTable)
        return;
    // The block may name rows or columns the table does not have: only its cells are touched.
    const int lastRow = std::min(m_nLastRow, m_pTable->GetRowCount() - 1);
    const int lastColumn = std::min(m_nLastColumn, m_pTable->GetColumnCount() - 1);
    for (int r = std::max(m_nFirstRow, 0); r <= lastRow; ++r) {
        for (int c = std::max(m_nFirstColumn, 0); c <= lastColumn; ++c) {
            if (CCell* pCell = m_pTable->FindCell(r, c))
                pCell->SetSelected(state);
        }
    }
    if (m_repaint)
        m_repaint();
}

void CDlgSigma::OnRangeChange()
{
    if (!m_bInitialised)
        return;
    SelectRange(0);
    int* members[4] = {&m_nFirstRow, &m_nFirstColumn, &m_nLastRow, &m_nLastColumn};
    for (int i = 0; i < 4; ++i)
        *members[i] = m_edits[i].GetValue() - 1;
    SetSpins(false); // the text being typed stays
    SelectRange(1);
}

void CDlgSigma::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Each position has one byte of the field's value.
    int* members[4] = {&m_nFirstRow, &m_nFirstColumn, &m_nLastRow, &m_nLastColumn};
    // Shown values 1 to 256 become 0 to 255, which just fits a byte. Nothing is written in the
    // other direction, as SetSpins fills the edits.
    for (int i = 0; i < 4; ++i) {
        int shown = 0;
        DDX_Text(pDX, kSigmaEdits[i], shown);
        DDV_MinMaxInt(pDX, shown, 1, 256);
        *members[i] = shown - 1;
    }
}

void CDlgSigma::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    SelectRange(0);
    // Closes directly, since the base OnOK would run the data exchange a second time.
    EndDialog(IDOK);
}

void CDlgSigma::OnCancel()
{
    SelectRange(0);
    CDialog::OnCancel();
}
