#include "undo/CTableauTaskPaste.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "platform/win/CWinApp.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"

namespace {

CCell* PasteSelectedCell(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTmpGroup* pGroup = pPage ? pPage->GetSelectionGroup() : nullptr;
    if (!pGroup || pGroup->GetChildCount() != 1)
        return nullptr;
    POSITION pos = pGroup->GetFirstChildPosition(nullptr);
    return dynamic_cast<CCell*>(pGroup->GetNextChild(&pos));
}

// A line end at i (CR LF, LF or CR): its length, else 0.
int PasteLineEnd(const CString& text, int i)
{
    const int n = text.GetLength();
    if (i >= n)
        return 0;
    if (text[i] == '\r')
        return i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
    return text[i] == '\n' ? 1 : 0;
}

} // namespace

CTableauTaskPaste::CTableauTaskPaste(CTavixDoc* pDoc, const CString& text) : CTaskTmpGroup(pDoc), m_strText(text)
{
    if (CCell* pCell = PasteSelectedCell(pDoc))
        pCell->GetRowCol(m_nRow, m_nColumn);
}

char CTableauTaskPaste::Separator()
{
    CString value = ";";
    if (CWinApp* app = AfxGetApp())
        value = app->GetProfileString("Defaults", "ListSeparator", ";");
    const int n = value.GetLength();
    return n >= 1 && n <= 3 ? value[0] : ';';
}

std::vector<std::vector<CString>> CTableauTaskPaste::Split(const CString& text, char separator)
{
    std::vector<std::vector<CString>> lines;
    const int n = text.GetLength(), lastQuote = text.ReverseFind('"');
    int i = 0;
    while (i < n) {
        std::vector<CString> fields;
        for (;;) {
            CString field;
            if (i < n && text[i] == '"') {
                // A quoted field: line ends inside it stay in the cell, when
                // the quote closes; an open quote ends with its line.
                int j = i + 1;
                for (;;) {
                    if (j >= n)
                        break;
                    if (text[j] == '"') {
                        if (j + 1 < n && text[j + 1] == '"') {
                            field += '"';
                            j += 2;
                            continue;
                        }
                        ++j;
                        break;
                    }
                    if (const int e = PasteLineEnd(text, j); e && lastQuote < j + e)
                        break;
                    if (text[j] == '\n' && (j == 0 || text[j - 1] != '\r'))
                        field += '\r';
                    field += text[j++];
                }
                // Text after the closing quote up to the separator is kept.
                while (j < n && text[j] != separator && !PasteLineEnd(text, j))
                    field += text[j++];
                i = j;
            } else {
                while (i < n && text[i] != separator && !PasteLineEnd(text, i))
                    field += text[i++];
            }
            fields.push_back(field);
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        lines.push_back(std::move(fields));
        i += PasteLineEnd(text, i);
    }
    return lines;
}

void CTableauTaskPaste::Do(CTavixDoc* pDoc) { Run(pDoc, false); }

void CTableauTaskPaste::Undo(CTavixDoc* pDoc) { Run(pDoc, true); }

void CTableauTaskPaste::Run(CTavixDoc* pDoc, bool bUndo)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    RestoreSelectionPoints(pDoc);
    RestoreSelection(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    CCell* pStart = PasteSelectedCell(pDoc);
    CTableau* pTable = pStart ? pStart->GetTable() : nullptr;
    if (pTable && bUndo) {
        // Last written first: a line whose fields ran on into the next row
        // wrote cells the next line wrote again.
        for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it)
            if (CCell* pCell = pTable->FindCell(it->row, it->column))
                pCell->SetText(it->text);
        m_replaced.clear();
    } else if (pTable && m_nRow >= 0) {
        const char separator = Separator();
        const int rows = pTable->GetRowCount();
        int row = m_nRow;
        CCell* pCell = pTable->FindCell(m_nRow, m_nColumn);
        m_replaced.clear();
        for (const std::vector<CString>& fields : Split(m_strText, separator)) {
            if (!pCell)
                break;
            // Fields beyond the row's end run on into the next cells in row
            // order; the paste never goes past the table's last cell.
            for (size_t f = 0; f < fields.size() && pCell; ++f) {
                OldText old{pCell->GetRow(), pCell->GetColumn(), CString()};
                pCell->GetText(old.text, 1);
                m_replaced.push_back(old);
                pCell->SetText(fields[f]);
                pCell = pCell->GetNextCell(0);
            }
            ++row;
            pCell = row < rows ? pTable->FindCell(row, m_nColumn) : nullptr;
        }
    }
    RestoreSelection(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    RepaintViewAndMarkModified(pDoc);
    RefreshContextBars(pDoc);
}

const char* CTableauTaskPaste::GetName() { return LoadName(IDS_PASTE); }
